#pragma once
// The one-row summary of an order wherever orders are listed: where it came from, its
// number, its payment, fulfilment and delivery state, who bought it, what it holds, what it
// came to and when. The badges and the channel mark are views of their own.

#include "data/models/order_model.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <functional>

namespace kelvra {

class Clock;

// The label of a status no table names: split at "_" and "-", first letters upper-cased,
// joined by blanks ("on_credit" -> "On Credit").
QString humanizeOrderStatus(const QString &status);
// The buyer shown in the row: the order's customer name, the customer's, the billing then
// the shipping address's person or company, the e-mail, the phone, else "Walk-in customer".
QString resolveOrderCustomerName(const OrderModel &order);
// When something happened, told against the clock: "Today 14:05", "Yesterday 09:10",
// "3d ago", else the day and month; "—" for none.
QString formatOrderRelative(const std::optional<QDateTime> &time, const Clock &clock);
// A till order when flagged so; otherwise online unless its source is "pos".
bool isOnlineOrder(const OrderModel &order);

// A short label in a colour on a light background of that colour, with an optional border.
// Painted by itself, not by a style sheet: a list builds many of them as it scrolls.
class OrderPill : public QLabel {
    Q_OBJECT
public:
    OrderPill(const QString &text, const QColor &color, bool bordered, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    bool bordered() const { return m_bordered; }
    void setLook(const QString &text, const QColor &color, bool bordered);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_bordered;
};

class OrderPaymentBadge : public OrderPill {
    Q_OBJECT
public:
    explicit OrderPaymentBadge(const QString &financialStatus, QWidget *parent = nullptr);
};

class OrderFulfillmentBadge : public OrderPill {
    Q_OBJECT
public:
    explicit OrderFulfillmentBadge(const QString &fulfillmentStatus, QWidget *parent = nullptr);
};

class OrderDeliveryProgressBadge : public OrderPill {
    Q_OBJECT
public:
    explicit OrderDeliveryProgressBadge(const QString &deliveryStatus, QWidget *parent = nullptr);
};

class OrderCancelledBadge : public OrderPill {
    Q_OBJECT
public:
    explicit OrderCancelledBadge(QWidget *parent = nullptr);
};

// A small square mark: a globe for an online order, a till for one made at the register.
class OrderChannelIcon : public QLabel {
    Q_OBJECT
public:
    explicit OrderChannelIcon(bool isOnline, QWidget *parent = nullptr);

    bool isOnline() const { return m_online; }
    void setOnline(bool isOnline);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_online = false;
    QColor m_tint;
};

class OrderListTile : public QFrame {
    Q_OBJECT
public:
    using MoneyFormat = std::function<QString(double)>;

    // `onTap` runs on a click anywhere on the row, or Enter / Space while it has focus. The
    // date is told against `clock`.
    OrderListTile(const OrderModel &order, MoneyFormat formatMoney, std::function<void()> onTap,
                  const Clock &clock, QWidget *parent = nullptr);

    // Shows another order in the same row, so a scrolling list reuses its rows instead of
    // building new ones.
    void bind(const OrderModel &order, std::function<void()> onTap);

    // The badges shown, left to right.
    QList<OrderPill *> badges() const { return m_badges; }
    OrderChannelIcon *channelIcon() const { return m_channel; }
    QLabel *numberLabel() const { return m_number; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *dateLabel() const { return m_date; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    MoneyFormat m_formatMoney;
    const Clock *m_clock;
    std::function<void()> m_onTap;
    QList<OrderPill *> m_pills; // all made so far; the first badges().size() are shown
    QList<OrderPill *> m_badges;
    QWidget *m_main = nullptr;
    QWidget *m_headline = nullptr;
    OrderChannelIcon *m_channel = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_date = nullptr;
};

} // namespace kelvra
