#include "data/repositories/restaurant/restaurant_history_repository.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {

RestaurantHistoryRepository::RestaurantHistoryRepository(std::shared_ptr<RestaurantOrderApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<RestaurantHistoryOrder> RestaurantHistoryRepository::orderDetails(QString orderId)
{
    const std::shared_ptr<RestaurantOrderApi> api = m_api;
    auto loading = api->getHistoryOrderDetails(std::move(orderId));
    const Json order = co_await std::move(loading);
    co_return RestaurantHistoryOrder::fromJson(order);
}

const Provider<std::shared_ptr<RestaurantHistoryRepository>> restaurantHistoryRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantHistoryRepository>(ref.watch(restaurantOrderApiProvider));
    },
    ProviderOptions{QStringLiteral("restaurantHistoryRepositoryProvider")});

} // namespace kelvra
