#include "features/restaurant/floor/state/floor_order_actions.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/state/provider_container.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace kelvra {

FloorOrderActions::FloorOrderActions(ProviderContainer &container)
    : m_container(container)
{}

QCoro::Task<> FloorOrderActions::presentCheck(QString orderId)
{
    // Both read before the first await: the holder they reach is the one shown now.
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const std::shared_ptr<RestaurantOrderApi> orders = m_container.read(restaurantOrderApiProvider);
    const std::optional<TableModel> presented = co_await orders->presentCheck(std::move(orderId));
    if (presented)
        floor->applyTable(*presented);
    else
        co_await floor->refresh();
}

QCoro::Task<> FloorOrderActions::releaseSettledTable(QString orderId)
{
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const std::shared_ptr<RestaurantOrderApi> orders = m_container.read(restaurantOrderApiProvider);
    const OrderMutationResult result = co_await orders->closeOrder(std::move(orderId));
    if (result.table)
        floor->applyTable(*result.table);
}

QCoro::Task<> FloorOrderActions::transferOrder(QString orderId, QString targetTableId)
{
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const std::shared_ptr<RestaurantOrderApi> orders = m_container.read(restaurantOrderApiProvider);
    const OrderMutationResult result =
        co_await orders->transferOrder(std::move(orderId), std::move(targetTableId));
    if (result.sourceTable)
        floor->applyTable(*result.sourceTable);
    if (result.table)
        floor->applyTable(*result.table);
    if (!result.sourceTable || !result.table)
        co_await floor->refresh();
}

QCoro::Task<> FloorOrderActions::cancelReservation(std::optional<QString> reservationId)
{
    if (!reservationId || reservationId->isEmpty())
        throw std::runtime_error(noReservationMessage().toStdString());
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const std::shared_ptr<ReservationApi> reservations = m_container.read(reservationApiProvider);
    co_await reservations->deleteReservation(*reservationId);
    co_await floor->refresh();
}

} // namespace kelvra
