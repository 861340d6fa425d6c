#include "features/restaurant/orders/state/restaurant_order_load_step.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_order_failure.h"

#include <exception>
#include <utility>

namespace kelvra {

CurrentOrderLoadStep::CurrentOrderLoadStep(CurrentOrderStepHost &host,
                                           std::shared_ptr<RestaurantOrderRepository> repository)
    : m_host(host)
    , m_repository(std::move(repository))
{}

QCoro::Task<>
CurrentOrderLoadStep::load(std::function<QCoro::Task<std::optional<RestaurantOrderModel>>()> read,
                           std::function<bool(const RestaurantOrderModel &)> reads)
{
    const LifeToken life = m_host.life();
    const LatestLoad::Ticket load = m_loads.begin();
    // The order held read again stays shown, its changes waiting as during a save: a blank
    // state would take every part of it off the screen only to build it again.
    const bool again = m_host.current().order && reads(*m_host.current().order);
    if (again) {
        m_host.startSaving();
    } else {
        CurrentOrderState loading;
        loading.isLoading = true;
        m_host.publish(std::move(loading));
    }
    std::optional<RestaurantOrderModel> order;
    std::exception_ptr failure;
    try {
        auto reading = read();
        order = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(load))
        co_return;
    if (failure) {
        // As a read from nothing ends: no order, the error.
        CurrentOrderState::Changes changes;
        changes.isLoading = false;
        changes.error = restaurantOrderError(failure);
        m_host.publish((again ? CurrentOrderState{} : m_host.current()).copyWith(changes));
        co_return;
    }
    CurrentOrderState loaded;
    loaded.order = std::move(order);
    m_host.publish(std::move(loaded));
}

QCoro::Task<> CurrentOrderLoadStep::forTable(QString tableId)
{
    const auto repository = m_repository;
    auto loading =
        load([repository, tableId] { return repository->getActiveOrderForTable(tableId); },
             [tableId](const RestaurantOrderModel &held) { return held.tableId() == tableId; });
    co_await std::move(loading);
}

QCoro::Task<> CurrentOrderLoadStep::byId(QString orderId, QString missing)
{
    const auto repository = m_repository;
    auto loading = load(
        [repository, orderId, missing]() -> QCoro::Task<std::optional<RestaurantOrderModel>> {
            auto reading = repository->getOrder(orderId);
            std::optional<RestaurantOrderModel> order = co_await std::move(reading);
            if (!order)
                throw RestaurantOrderStateError(missing);
            co_return order;
        },
        [orderId](const RestaurantOrderModel &held) { return held.id() == orderId; });
    co_await std::move(loading);
}

void CurrentOrderLoadStep::clear()
{
    m_loads.forget();
    m_host.publish(CurrentOrderState{});
}

QCoro::Task<std::optional<RestaurantOrderModel>> CurrentOrderLoadStep::refresh()
{
    if (!m_host.current().order)
        co_return std::nullopt;
    const LifeToken life = m_host.life();
    const QString orderId = m_host.current().order->id();
    m_host.startSaving();
    const auto repository = m_repository;
    try {
        auto refreshing = repository->refreshOrder(orderId);
        const RestaurantOrderModel order = co_await std::move(refreshing);
        if (life)
            m_host.finishSaving(order);
        co_return order;
    } catch (...) {
        if (life)
            m_host.failSaving(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace kelvra
