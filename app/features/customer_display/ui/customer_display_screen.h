#pragma once
// The customer display window's four views: a welcome screen with a clock, the cart with its
// totals, a payment in progress and a thank-you screen. They only draw the display state.

#include "services/multi_window/customer_display_app_state.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtCore/QEasingCurve>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <utility>

class QColor;
class QLabel;
class QListView;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class Clock;
class ClockTimer;

// The cart lines as the list shows them.
class CustomerDisplayCartModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { priceLineRole = Qt::UserRole + 1, totalRole };

    explicit CustomerDisplayCartModel(QObject *parent = nullptr);

    void setCart(const CustomerDisplayCartData &cart);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CustomerDisplayCartItem> m_items;
    QString m_currency;
};

class CustomerDisplayContent final : public QWidget {
    Q_OBJECT
public:
    CustomerDisplayContent(Clock &clock, QWidget *parent = nullptr);
    ~CustomerDisplayContent() override;

    void setDisplayState(const CustomerDisplayAppState &state);
    CustomerDisplayMode shownMode() const { return m_mode; }

    // A new view fades in over this long, on the display's clock.
    static constexpr std::chrono::milliseconds fadeDuration{500};

private:
    QWidget *buildIdleView();
    QWidget *buildCartView();
    QWidget *buildPaymentView();
    QWidget *buildSuccessView();
    void showClock();
    void fadeIn(QWidget *page);
    // The entrance of the payment and success marks: from `from` of their size to full.
    void growBadge(QWidget *badge, double from, std::chrono::milliseconds duration,
                   QEasingCurve::Type curve);
    // The summary's rows, in the order shown; some only while their amount is above zero.
    enum class SummaryRow { subtotal, discount, serviceCharge, tax, tip, giftCard, count };
    void addSummaryRow(SummaryRow row, const QString &label, const QColor &color);
    void fillSummary(const CustomerDisplayCartData &cart);

    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_ticker;
    std::unique_ptr<ClockTimer> m_fade;
    std::unique_ptr<ClockTimer> m_grow;
    QWidget *m_paymentBadge = nullptr;
    QWidget *m_successBadge = nullptr;
    QPointer<QWidget> m_fading;
    QDateTime m_fadeStart;
    CustomerDisplayMode m_mode = CustomerDisplayMode::idle;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_welcome = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_itemsHeader = nullptr;
    QStackedWidget *m_itemsArea = nullptr;
    QListView *m_lines = nullptr;
    CustomerDisplayCartModel *m_model = nullptr;
    QVBoxLayout *m_summaryRows = nullptr;
    std::array<std::pair<QWidget *, QLabel *>, static_cast<int>(SummaryRow::count)> m_rows{};
    QLabel *m_amountLabel = nullptr;
    QLabel *m_amount = nullptr;
    QWidget *m_changeBadge = nullptr;
    QLabel *m_change = nullptr;
    QLabel *m_thankYou = nullptr;
};

} // namespace kelvra
