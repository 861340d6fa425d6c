// The actions only the server performs (line and check actions, courses, split, transfer),
// the check print and the cancel.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "services/printing/restaurant/restaurant_document_service.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<> CurrentOrderNotifier::requireServerOrder(QString orderId, QString refusal)
{
    const bool online = m_container.read(isOnlineProvider);
    auto checking = isOfflineOrder(orderId);
    const bool offline = co_await std::move(checking);
    if (!online || offline)
        throw RestaurantOrderStateError(refusal);
}

QCoro::Task<> CurrentOrderNotifier::runOrderAction(OrderAction action)
{
    if (!state().order || state().isSaving || !modifiable())
        co_return;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();
    const auto repository = m_repository;
    try {
        auto checking = requireServerOrder(orderId, serverOnlyMessage());
        co_await std::move(checking);
        // Cleared meanwhile (a store switch, sign-out): nothing goes to the server.
        if (!life)
            co_return;
        auto acting = action(api(), orderId);
        const RestaurantOrderModel order = co_await std::move(acting);
        auto saving = repository->saveServerOrder(order);
        co_await std::move(saving);
        if (!life)
            co_return;
        finishSaving(order);
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

// The API's calls copy what they need before their first await: each action hands on the task.

QCoro::Task<> CurrentOrderNotifier::setCustomer(std::optional<QString> customerId)
{
    auto running =
        runOrderAction([customerId](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->setCustomer(std::move(orderId), customerId);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::compItem(QString itemId, int percentage, QString reason)
{
    auto running = runOrderAction(
        [itemId, percentage, reason](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->compItem(std::move(orderId), itemId, percentage, reason);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::voidItem(QString itemId, QString reason, bool restock)
{
    auto running = runOrderAction(
        [itemId, reason, restock](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->voidItem(std::move(orderId), itemId, reason, restock);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::rushItem(QString itemId)
{
    auto running =
        runOrderAction([itemId](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->rushItem(std::move(orderId), itemId);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::assignCourse(QString itemId, std::optional<QString> courseId)
{
    auto running = runOrderAction(
        [itemId, courseId](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->assignCourse(std::move(orderId), itemId, courseId);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::holdCourse(QString courseId)
{
    auto running =
        runOrderAction([courseId](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->holdCourse(std::move(orderId), courseId);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::addTip(Money amount)
{
    auto running =
        runOrderAction([amount](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->addTip(std::move(orderId), amount.toReal());
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::applyDiscount(QString name, std::optional<QString> reason,
                                                  QString type, double value)
{
    auto running = runOrderAction(
        [name, reason, type, value](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->applyDiscount(std::move(orderId), name, type, value, reason);
        });
    co_await std::move(running);
}

QCoro::Task<std::optional<QList<RestaurantOrderModel>>>
CurrentOrderNotifier::splitOrder(std::optional<int> count, QString splitType)
{
    if (!state().order)
        co_return std::nullopt;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();
    try {
        std::optional<std::int64_t> parts;
        if (count)
            parts = *count;
        auto splitting = api()->splitOrder(orderId, splitType, parts);
        QList<RestaurantOrderModel> orders = co_await std::move(splitting);
        if (life) {
            CurrentOrderState::Changes changes;
            changes.isSaving = false;
            changes.checks = orders;
            setState(state().copyWith(changes));
        }
        co_return orders;
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<> CurrentOrderNotifier::transferToTable(QString tableId)
{
    if (!state().order)
        co_return;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();
    try {
        auto checking = requireServerOrder(orderId, reconnectToTransferMessage());
        co_await std::move(checking);
        if (!life)
            co_return;
        auto moving = api()->transferOrder(orderId, tableId);
        const OrderMutationResult result = co_await std::move(moving);
        if (!life)
            co_return;
        finishSaving(result.order);
        if (result.sourceTable)
            applyTable(*result.sourceTable);
        if (result.table)
            applyTable(*result.table);
        if (!result.sourceTable || !result.table) {
            auto refreshing = m_container.notifier(floorPlanProvider)->refresh();
            co_await std::move(refreshing);
        }
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

QCoro::Task<bool> CurrentOrderNotifier::printCheck()
{
    if (!state().order || state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    const RestaurantOrderModel order = *state().order;
    startSaving();
    const std::shared_ptr<RestaurantDocumentService> documents =
        m_container.read(restaurantDocumentServiceProvider);
    try {
        auto printing = documents->print(RestaurantDocument::check, order.id(), order.orderNumber(),
                                         std::nullopt, true, false);
        const bool printed = co_await std::move(printing);
        if (life)
            finishSaving();
        co_return printed;
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
    co_return false;
}

QCoro::Task<> CurrentOrderNotifier::cancelOrder()
{
    if (!state().order)
        co_return;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    const std::optional<QString> tableId = state().order->tableId();
    startSaving();
    const auto repository = m_repository;
    try {
        auto cancelling = repository->cancelOrder(orderId);
        co_await std::move(cancelling);
        if (!life)
            co_return;
        finishWithoutOrder();
        // The floor shows the table as free as the device now holds it.
        if (tableId && !tableId->isEmpty())
            if (const std::optional<TableModel> table = floorTable(*tableId);
                table && table->currentOrderId() == orderId)
                applyTable(freedRestaurantTable(*table, TableStatus::available));
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

} // namespace kelvra
