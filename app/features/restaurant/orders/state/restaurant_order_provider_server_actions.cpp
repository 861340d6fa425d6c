// The actions only the server performs: line and check actions, courses (a fired course under
// a send intent), split and transfer. An offline draft or a device offline is refused first.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<> CurrentOrderNotifier::requireServerOrder(QString orderId, QString refusal)
{
    const bool online = m_container.read(isOnlineProvider);
    auto checking = m_origin.isOfflineOrder(orderId);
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

QCoro::Task<> CurrentOrderNotifier::fireCourse(QString courseId)
{
    const LifeToken life = lifeToken();
    const std::optional<RestaurantOrderModel> before = state().order;
    auto intent = std::make_shared<std::optional<QString>>();
    CurrentOrderSendStep *const send = &m_send;
    auto running = runOrderAction(
        [send, before, courseId, intent](std::shared_ptr<RestaurantOrderApi> api,
                                         QString orderId) -> QCoro::Task<RestaurantOrderModel> {
            if (before) {
                auto recording = send->recordCourse(*before, courseId);
                *intent = co_await std::move(recording);
            }
            auto firing = api->fireCourse(orderId, courseId);
            co_return co_await std::move(firing);
        });
    co_await std::move(running);
    if (!life || state().error)
        co_return;
    if (before && state().order) {
        CurrentOrderState::Changes saving;
        saving.isSaving = true;
        setState(state().copyWith(saving));
        auto completing = m_send.complete(*intent, *state().order);
        co_await std::move(completing);
        if (!life)
            co_return;
        finishSaving();
    }
    auto refreshing = refreshFloor();
    co_await std::move(refreshing);
}

QCoro::Task<> CurrentOrderNotifier::addTip(Money amount)
{
    auto running =
        runOrderAction([amount](std::shared_ptr<RestaurantOrderApi> api, QString orderId) {
            return api->addTip(std::move(orderId), amount);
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
            auto refreshing = refreshFloor();
            co_await std::move(refreshing);
        }
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

} // namespace kelvra
