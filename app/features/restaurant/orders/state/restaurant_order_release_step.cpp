#include "features/restaurant/orders/state/restaurant_order_release_step.h"

#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "features/restaurant/orders/state/restaurant_order_release.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace kelvra {

TableModel freedRestaurantTable(const TableModel &table, TableStatus status)
{
    TableModel::Changes changes;
    changes.status = status;
    changes.currentOrderId = std::optional<QString>();
    changes.currentOrderNumber = std::optional<QString>();
    changes.currentOrderStatus = std::optional<QString>();
    changes.currentOrderTotalCents = std::optional<std::int64_t>();
    changes.currentOrderSubtotalCents = std::optional<std::int64_t>();
    changes.unsentItemCount = std::optional<std::int64_t>();
    changes.currentServerId = std::optional<QString>();
    changes.serverName = std::optional<QString>();
    changes.guestCount = std::optional<std::int64_t>();
    changes.seatedAt = std::optional<QDateTime>();
    changes.currentTotalCents = std::optional<std::int64_t>();
    return table.copyWith(changes);
}

CurrentOrderReleaseStep::CurrentOrderReleaseStep(
    CurrentOrderStepHost &host, CurrentOrderFloor &floor,
    std::shared_ptr<RestaurantOrderRepository> repository,
    std::function<std::shared_ptr<RestaurantOrderApi>()> api, QString releaseFailedPrefix)
    : m_host(host)
    , m_floor(floor)
    , m_repository(std::move(repository))
    , m_api(std::move(api))
    , m_releaseFailedPrefix(std::move(releaseFailedPrefix))
{}

QCoro::Task<bool> CurrentOrderReleaseStep::afterServerPayment(RestaurantOrderModel order,
                                                              OrderPaymentResult recorded)
{
    const LifeToken life = m_host.life();
    const auto repository = m_repository;
    const auto orders = m_api();
    RestaurantPaymentRelease release = restaurantPaymentRelease(order, recorded);
    RestaurantOrderModel &paid = release.paid;
    const bool stillOpen = release.stillOpen;
    if (recorded.table)
        m_floor.applyTable(*recorded.table);

    // A close that failed leaves the money recorded: the order stays on screen as paid, and no
    // drawer opens for a payment the cashier may be tempted to take again.
    std::exception_ptr closeFailure;
    if (release.needsClose) {
        try {
            auto closing = orders->closeOrder(order.id());
            const OrderMutationResult closed = co_await std::move(closing);
            if (!life)
                co_return true;
            if (closed.table)
                m_floor.applyTable(*closed.table);
            paid = closed.order;
        } catch (...) {
            closeFailure = std::current_exception();
        }
    }
    auto saving = repository->saveServerOrder(paid);
    co_await std::move(saving);
    if (!life)
        co_return !closeFailure;
    if (closeFailure) {
        CurrentOrderState::Changes changes;
        changes.order = paid;
        changes.isSaving = false;
        changes.error = m_releaseFailedPrefix + restaurantOrderError(closeFailure);
        m_host.publish(m_host.current().copyWith(changes));
        co_return false;
    }
    if (stillOpen)
        m_host.finishSaving(paid);
    else
        m_host.finishWithoutOrder();
    co_return true;
}

QCoro::Task<bool> CurrentOrderReleaseStep::closePaid(QString orderId)
{
    const LifeToken life = m_host.life();
    const auto repository = m_repository;
    const auto orders = m_api();
    try {
        auto closing = orders->closeOrder(orderId);
        const OrderMutationResult closed = co_await std::move(closing);
        if (!life)
            co_return true;
        if (closed.table)
            m_floor.applyTable(*closed.table);
        auto saving = repository->saveServerOrder(closed.order);
        co_await std::move(saving);
        if (!life)
            co_return true;
        m_host.finishWithoutOrder();
    } catch (...) {
        if (life) {
            CurrentOrderState::Changes changes;
            changes.isSaving = false;
            changes.error = m_releaseFailedPrefix + restaurantOrderError(std::current_exception());
            m_host.publish(m_host.current().copyWith(changes));
        }
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> CurrentOrderReleaseStep::afterCheckPayment(QString orderId, QString checkId,
                                                             OrderPaymentResult recorded)
{
    const LifeToken life = m_host.life();
    const auto repository = m_repository;
    const auto orders = m_api();
    if (recorded.table)
        m_floor.applyTable(*recorded.table);
    QList<RestaurantOrderModel> checks = m_host.current().checks;
    for (RestaurantOrderModel &check : checks) {
        if (check.id() == checkId)
            check = restaurantPaymentRelease(check, recorded).paid;
    }
    const bool settled =
        std::none_of(checks.cbegin(), checks.cend(), [](const RestaurantOrderModel &check) {
            return restaurantCheckOwesMoney(check);
        });
    if (!settled) {
        CurrentOrderState::Changes changes;
        changes.isSaving = false;
        changes.checks = checks;
        m_host.publish(m_host.current().copyWith(changes));
        co_return true;
    }
    // The last check settles the order: read it as the server holds it now, and close it when
    // the server left it open, so its table is released.
    auto reading = orders->getOrder(orderId);
    RestaurantOrderModel order = co_await std::move(reading);
    if (!life)
        co_return true;
    const RestaurantOrderStatus status = order.status();
    if (status != RestaurantOrderStatus::completed && status != RestaurantOrderStatus::closed &&
        status != RestaurantOrderStatus::paid) {
        try {
            auto closing = orders->closeOrder(orderId);
            const OrderMutationResult closed = co_await std::move(closing);
            if (!life)
                co_return true;
            if (closed.table)
                m_floor.applyTable(*closed.table);
            order = closed.order;
        } catch (...) {
            if (!life)
                co_return true;
            CurrentOrderState::Changes changes;
            changes.order = order;
            changes.checks = checks;
            changes.isSaving = false;
            changes.error = m_releaseFailedPrefix + restaurantOrderError(std::current_exception());
            m_host.publish(m_host.current().copyWith(changes));
            co_return false;
        }
    }
    auto saving = repository->saveServerOrder(order);
    co_await std::move(saving);
    if (!life)
        co_return true;
    m_host.finishWithoutOrder();
    co_return true;
}

void CurrentOrderReleaseStep::afterOfflineCash(const RestaurantOrderModel &order)
{
    m_host.finishWithoutOrder();
    if (order.tableId() && !order.tableId()->isEmpty())
        if (const std::optional<TableModel> table = m_floor.floorTable(*order.tableId()))
            m_floor.applyTable(freedRestaurantTable(*table, TableStatus::dirty));
}

} // namespace kelvra
