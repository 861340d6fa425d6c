#pragma once
// Releasing the order once its money is in: a payment the server recorded closes the order
// when it is settled (its table freed as the server answers) or leaves it on screen with its
// balance; offline cash settled on the device frees the table as dirty. A close that failed
// leaves the money recorded and says not to pay again.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_step_host.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

// The table with `status` and nothing of an order, a server or guests left on it.
TableModel freedRestaurantTable(const TableModel &table, TableStatus status);

class CurrentOrderReleaseStep {
public:
    CurrentOrderReleaseStep(CurrentOrderStepHost &host, CurrentOrderFloor &floor,
                            std::shared_ptr<RestaurantOrderRepository> repository,
                            std::function<std::shared_ptr<RestaurantOrderApi>()> api,
                            QString releaseFailedPrefix);

    // False when the close failed: the order stays on screen as paid, with the notice.
    QCoro::Task<bool> afterServerPayment(RestaurantOrderModel order, OrderPaymentResult recorded);
    void afterOfflineCash(const RestaurantOrderModel &order);
    // After a recorded payment whose close failed: the close alone, never the payment again.
    // False when it failed again, with the same notice.
    QCoro::Task<bool> closePaid(QString orderId);
    // A split check's recorded payment: the checks follow it; once none owes money the order
    // is read as the server holds it, closed when left open, and leaves the screen. False when
    // that close failed. Other failures raise.
    QCoro::Task<bool> afterCheckPayment(QString orderId, QString checkId,
                                        OrderPaymentResult recorded);

private:
    CurrentOrderStepHost &m_host;
    CurrentOrderFloor &m_floor;
    std::shared_ptr<RestaurantOrderRepository> m_repository;
    std::function<std::shared_ptr<RestaurantOrderApi>()> m_api;
    QString m_releaseFailedPrefix;
};

} // namespace kelvra
