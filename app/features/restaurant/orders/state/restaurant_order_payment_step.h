#pragma once
// Taking a payment: an offline draft is settled in full in cash on the device; any other order
// on the server, then released. Recorded cash opens the drawer once, keyed by the payment's
// request id or the offline order's id.

#include "features/restaurant/orders/state/restaurant_order_payment.h"
#include "features/restaurant/orders/state/restaurant_order_release_step.h"
#include "features/restaurant/orders/state/restaurant_order_step_host.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

class RestaurantDrawerService;

class CurrentOrderPaymentStep {
public:
    struct Parts {
        std::function<std::shared_ptr<RestaurantOrderApi>()> api;
        std::function<std::shared_ptr<RestaurantDrawerService>()> drawer;
        QString offlineCashOnly;
    };
    CurrentOrderPaymentStep(CurrentOrderStepHost &host, const CurrentOrderOrigin &origin,
                            CurrentOrderReleaseStep &release, Parts parts);

    // True when the payment was recorded.
    QCoro::Task<bool> pay(RestaurantOrderPayment payment);
    // After a recorded payment whose table release failed: the close alone; recorded cash then
    // opens the drawer as a settled payment does. True once released.
    QCoro::Task<bool> releasePaid(RestaurantOrderPayment payment);
    // One of the order's split checks; the last one paid settles the order. True when recorded.
    QCoro::Task<bool> payCheck(QString checkId, RestaurantOrderPayment payment);

private:
    QCoro::Task<bool> payOfflineCash(RestaurantOrderModel order, RestaurantOrderPayment payment);
    QCoro::Task<bool> payOnServer(RestaurantOrderModel order, RestaurantOrderPayment payment);

    CurrentOrderStepHost &m_host;
    const CurrentOrderOrigin &m_origin;
    CurrentOrderReleaseStep &m_release;
    Parts m_parts;
};

} // namespace kelvra
