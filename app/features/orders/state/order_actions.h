#pragma once
// The server calls behind the order sheet's action bar: cancel, mark paid, post a delivery
// progress update, fulfil, mark ready for pickup or picked up. Stateless: the bar holds the
// busy flag; failures reach the caller unchanged. A write that takes a key gets the caller's,
// made once per dialog, so a retry of the same action is answered by the first result.

#include "data/repositories/order_repository.h"
#include "features/orders/state/order_action_rules.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class OrderActions {
public:
    explicit OrderActions(std::shared_ptr<OrderRepository> orders);

    // The reason is sent even when empty.
    QCoro::Task<> cancel(QString orderId, QString reason);
    QCoro::Task<> markPaid(QString orderId, MarkPaidResult payment, QString idempotencyKey);
    QCoro::Task<> postProgress(QString orderId, OrderEventInput event, QString idempotencyKey);
    QCoro::Task<> fulfill(QString orderId, FulfillmentInput input, QString idempotencyKey);
    QCoro::Task<> markReadyForPickup(QString orderId);
    QCoro::Task<> markPickedUp(QString orderId);

private:
    std::shared_ptr<OrderRepository> m_orders;
};

extern const Provider<std::shared_ptr<OrderActions>> orderActionsProvider;

} // namespace kelvra
