// The actions only the server performs (line and check actions, courses, split, transfer),
// the check print and the cancel.

#include "features/restaurant/state/restaurant_order_provider.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "features/restaurant/state/floor_plan_provider.h"
#include "features/restaurant/state/restaurant_print_services_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "services/printing/restaurant/restaurant_document_service.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<> CurrentOrderNotifier::runOrderAction(OrderAction action)
{
    if (!state().order || state().isSaving || !modifiable())
        co_return;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();
    const auto repository = m_repository;
    try {
        const bool online = m_container.read(isOnlineProvider);
        auto checking = isOfflineOrder(orderId);
        const bool offline = co_await std::move(checking);
        if (!online || offline)
            throw RestaurantOrderStateError(serverOnlyMessage());
        auto acting = action(api(), orderId);
        const RestaurantOrderModel order = co_await std::move(acting);
        auto saving = repository->saveServerOrder(order);
        co_await std::move(saving);
        if (!life)
            co_return;
        CurrentOrderState::Changes changes;
        changes.order = order;
        changes.isSaving = false;
        setState(state().copyWith(changes));
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

QCoro::Task<> CurrentOrderNotifier::setCustomer(std::optional<QString> customerId)
{
    auto running =
        runOrderAction([customerId](std::shared_ptr<RestaurantOrderApi> api,
                                    QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            auto call = api->setCustomer(orderId, customerId);
            co_return co_await std::move(call);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::compItem(QString itemId, int percentage, QString reason)
{
    auto running = runOrderAction(
        [itemId, percentage, reason](std::shared_ptr<RestaurantOrderApi> api,
                                     QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            auto call = api->compItem(orderId, itemId, percentage, reason);
            co_return co_await std::move(call);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::voidItem(QString itemId, QString reason, bool restock)
{
    auto running = runOrderAction(
        [itemId, reason, restock](std::shared_ptr<RestaurantOrderApi> api,
                                  QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            auto call = api->voidItem(orderId, itemId, reason, restock);
            co_return co_await std::move(call);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::rushItem(QString itemId)
{
    auto running = runOrderAction([itemId](std::shared_ptr<RestaurantOrderApi> api,
                                           QString orderId) -> QCoro::Task<RestaurantOrderModel> {
        auto call = api->rushItem(orderId, itemId);
        co_return co_await std::move(call);
    });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::assignCourse(QString itemId, std::optional<QString> courseId)
{
    auto running =
        runOrderAction([itemId, courseId](std::shared_ptr<RestaurantOrderApi> api,
                                          QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            auto call = api->assignCourse(orderId, itemId, courseId);
            co_return co_await std::move(call);
        });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::holdCourse(QString courseId)
{
    auto running = runOrderAction([courseId](std::shared_ptr<RestaurantOrderApi> api,
                                             QString orderId) -> QCoro::Task<RestaurantOrderModel> {
        auto call = api->holdCourse(orderId, courseId);
        co_return co_await std::move(call);
    });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::addTip(double amount)
{
    auto running = runOrderAction([amount](std::shared_ptr<RestaurantOrderApi> api,
                                           QString orderId) -> QCoro::Task<RestaurantOrderModel> {
        auto call = api->addTip(orderId, amount);
        co_return co_await std::move(call);
    });
    co_await std::move(running);
}

QCoro::Task<> CurrentOrderNotifier::applyDiscount(QString name, std::optional<QString> reason,
                                                  QString type, double value)
{
    auto running = runOrderAction(
        [name, reason, type, value](std::shared_ptr<RestaurantOrderApi> api,
                                    QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            auto call = api->applyDiscount(orderId, name, type, value, reason);
            co_return co_await std::move(call);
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
        const bool online = m_container.read(isOnlineProvider);
        auto checking = isOfflineOrder(orderId);
        const bool offline = co_await std::move(checking);
        if (!online || offline)
            throw RestaurantOrderStateError(reconnectToTransferMessage());
        auto moving = api()->transferOrder(orderId, tableId);
        const OrderMutationResult result = co_await std::move(moving);
        if (!life)
            co_return;
        CurrentOrderState::Changes changes;
        changes.order = result.order;
        changes.isSaving = false;
        setState(state().copyWith(changes));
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
        if (life) {
            CurrentOrderState::Changes changes;
            changes.isSaving = false;
            setState(state().copyWith(changes));
        }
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
        CurrentOrderState::Changes changes;
        changes.clearOrder = true;
        changes.isSaving = false;
        setState(state().copyWith(changes));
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
