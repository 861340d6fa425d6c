#pragma once
// The return requests of the order, one expandable tile each, and their workflow buttons for a
// user who may refund. Shows nothing at all while loading, on failure or without returns.

#include "data/models/return_model.h"
#include "features/orders/state/order_detail_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QSet>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class OrderSheetCard;
class ProviderContainer;

class OrderReturnTile : public QFrame {
    Q_OBJECT
public:
    OrderReturnTile(ProviderContainer &container, const QString &orderId,
                    const ReturnRequestModel &request, const OrderMoneyFormat &money,
                    bool canRefund, bool expanded, QWidget *parent = nullptr);

    const ReturnRequestModel &request() const { return m_request; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QLabel *statusChip() const { return m_chip; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QList<QPushButton *> statusButtons() const { return m_buttons; }
    bool isBusy() const { return m_busy; }
    // As pressing the button of `status`; nothing while a change of this return is in flight.
    void updateStatus(ReturnStatus status);

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCoro::Task<> runUpdate(ReturnStatus status);
    void setBusy(bool busy);

    ProviderContainer &m_container;
    QString m_orderId;
    ReturnRequestModel m_request;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_chip = nullptr;
    QLabel *m_subtitle = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_busy = false;
    TaskScope m_tasks;
};

class OrderReturnsSection : public QWidget {
    Q_OBJECT
public:
    OrderReturnsSection(ProviderContainer &container, const QString &orderId,
                        OrderMoneyFormat money, OrderPerms perms, QWidget *parent = nullptr);
    ~OrderReturnsSection() override;

    QList<OrderReturnTile *> tiles() const { return m_tiles; }

private:
    void rebuild();

    ProviderContainer &m_container;
    QString m_orderId;
    OrderMoneyFormat m_money;
    OrderPerms m_perms;
    OrderSheetCard *m_card = nullptr;
    QList<OrderReturnTile *> m_tiles;
    QSet<QString> m_expanded; // return ids, kept across reloads
    Subscription m_watch;
};

} // namespace kelvra
