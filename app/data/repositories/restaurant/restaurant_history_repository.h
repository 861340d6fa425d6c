#pragma once
// The order history's details between the order client and their holder: the finished order
// the client checked, read into its record.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/models/restaurant/restaurant_history_order.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class RestaurantHistoryRepository {
public:
    explicit RestaurantHistoryRepository(std::shared_ptr<RestaurantOrderApi> api);

    // The client's failures go on unchanged (a broken history contract included).
    QCoro::Task<RestaurantHistoryOrder> orderDetails(QString orderId);

private:
    std::shared_ptr<RestaurantOrderApi> m_api;
};

extern const Provider<std::shared_ptr<RestaurantHistoryRepository>>
    restaurantHistoryRepositoryProvider;

} // namespace kelvra
