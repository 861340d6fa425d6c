#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_lines.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

TableModel freedRestaurantTable(const TableModel &table, TableStatus status)
{
    TableModel::Changes changes;
    changes.status = status;
    changes.currentOrderId = std::optional<QString>();
    changes.currentOrderNumber = std::optional<QString>();
    changes.currentOrderStatus = std::optional<QString>();
    changes.currentOrderTotal = std::optional<double>();
    changes.currentOrderSubtotal = std::optional<double>();
    changes.unsentItemCount = std::optional<std::int64_t>();
    changes.currentServerId = std::optional<QString>();
    changes.serverName = std::optional<QString>();
    changes.guestCount = std::optional<std::int64_t>();
    changes.seatedAt = std::optional<QDateTime>();
    changes.currentTotal = std::optional<double>();
    return table.copyWith(changes);
}

// ---- state -------------------------------------------------------------------------------

CurrentOrderState CurrentOrderState::copyWith(const Changes &changes) const
{
    CurrentOrderState next = *this;
    if (changes.clearOrder)
        next.order.reset();
    else if (changes.order)
        next.order = changes.order;
    // Split checks belong to the order they were split from.
    if (!next.order || !order || next.order->id() != order->id())
        next.checks.clear();
    if (changes.checks)
        next.checks = *changes.checks;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.clearError) {
        next.error.reset();
        next.canRetrySend = false;
    } else {
        if (changes.error)
            next.error = changes.error;
        if (changes.canRetrySend)
            next.canRetrySend = *changes.canRetrySend;
    }
    return next;
}

QList<RestaurantOrderItemModel> CurrentOrderState::items() const
{
    return order ? order->items() : QList<RestaurantOrderItemModel>{};
}

// ---- the holder's own helpers ------------------------------------------------------------

CurrentOrderNotifier::CurrentOrderNotifier(std::shared_ptr<RestaurantOrderRepository> repository,
                                           ProviderContainer &container)
    : Notifier<CurrentOrderState>(CurrentOrderState{})
    , m_repository(std::move(repository))
    , m_container(container)
{}

bool CurrentOrderNotifier::modifiable() const
{
    return state().order && state().order->canModify();
}

void CurrentOrderNotifier::startSaving()
{
    CurrentOrderState::Changes changes;
    changes.isSaving = true;
    changes.clearError = true;
    setState(state().copyWith(changes));
}

void CurrentOrderNotifier::failSaving(std::exception_ptr failure)
{
    CurrentOrderState::Changes changes;
    changes.isSaving = false;
    changes.error = restaurantOrderError(failure);
    setState(state().copyWith(changes));
}

void CurrentOrderNotifier::finishSaving(std::optional<RestaurantOrderModel> order)
{
    CurrentOrderState::Changes changes;
    changes.order = std::move(order);
    changes.isSaving = false;
    setState(state().copyWith(changes));
}

void CurrentOrderNotifier::finishWithoutOrder()
{
    CurrentOrderState::Changes changes;
    changes.clearOrder = true;
    changes.isSaving = false;
    setState(state().copyWith(changes));
}

std::shared_ptr<RestaurantOrderApi> CurrentOrderNotifier::api() const
{
    return m_container.read(restaurantOrderApiProvider);
}

bool CurrentOrderNotifier::restaurantBackend() const
{
    return m_container.read(sessionContextProvider).selectedStoreBackend() ==
           StoreBackend::restaurant;
}

std::optional<QString> CurrentOrderNotifier::selectedStoreId() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

void CurrentOrderNotifier::applyTable(const TableModel &table)
{
    m_container.notifier(floorPlanProvider)->applyTable(table);
}

std::optional<TableModel> CurrentOrderNotifier::floorTable(const QString &tableId) const
{
    for (const TableModel &table : m_container.read(floorPlanProvider).tables)
        if (table.id() == tableId)
            return table;
    return std::nullopt;
}

// ---- loads -------------------------------------------------------------------------------

QCoro::Task<> CurrentOrderNotifier::loadOrder(
    std::function<QCoro::Task<std::optional<RestaurantOrderModel>>()> read)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket load = m_loads.begin();
    CurrentOrderState loading;
    loading.isLoading = true;
    setState(std::move(loading));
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
        CurrentOrderState::Changes changes;
        changes.isLoading = false;
        changes.error = restaurantOrderError(failure);
        setState(state().copyWith(changes));
        co_return;
    }
    CurrentOrderState loaded;
    loaded.order = std::move(order);
    setState(std::move(loaded));
}

QCoro::Task<> CurrentOrderNotifier::loadOrderForTable(QString tableId)
{
    const auto repository = m_repository;
    auto loading =
        loadOrder([repository, tableId] { return repository->getActiveOrderForTable(tableId); });
    co_await std::move(loading);
}

QCoro::Task<> CurrentOrderNotifier::loadOrderById(QString orderId)
{
    const auto repository = m_repository;
    auto loading =
        loadOrder([repository, orderId]() -> QCoro::Task<std::optional<RestaurantOrderModel>> {
            auto reading = repository->getOrder(orderId);
            std::optional<RestaurantOrderModel> order = co_await std::move(reading);
            if (!order)
                throw RestaurantOrderStateError(orderNotFoundMessage());
            co_return order;
        });
    co_await std::move(loading);
}

void CurrentOrderNotifier::clearOrder()
{
    m_loads.forget();
    setState(CurrentOrderState{});
}

void CurrentOrderNotifier::clearError()
{
    CurrentOrderState::Changes changes;
    changes.clearError = true;
    setState(state().copyWith(changes));
}

QCoro::Task<std::optional<RestaurantOrderModel>> CurrentOrderNotifier::refreshCurrentOrder()
{
    if (!state().order)
        co_return std::nullopt;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();
    const auto repository = m_repository;
    try {
        auto refreshing = repository->refreshOrder(orderId);
        const RestaurantOrderModel order = co_await std::move(refreshing);
        if (life)
            finishSaving(order);
        co_return order;
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
    co_return std::nullopt;
}

// ---- create and lines --------------------------------------------------------------------

QCoro::Task<std::optional<RestaurantOrderModel>>
CurrentOrderNotifier::createOrder(RestaurantNewOrder request)
{
    const LifeToken life = lifeToken();
    const AuthState auth = m_container.read(sessionContextProvider);
    if (!auth.selectedStore() || !auth.staff()) {
        CurrentOrderState::Changes changes;
        changes.isSaving = false;
        changes.error = noSessionMessage();
        setState(state().copyWith(changes));
        co_return std::nullopt;
    }
    startSaving();
    request.storeId = auth.selectedStore()->id();
    request.currency = auth.selectedStore()->currency();
    request.serverId = auth.staff()->id();
    request.serverName = auth.staff()->name();
    if (request.tableId && request.tableId->isEmpty())
        request.tableId.reset();

    // The same order asked for again (a retry) carries the first attempt's id.
    request.requestId = m_pendingCreate.idFor(newOrderFingerprint(request));
    const std::optional<QString> tableId = request.tableId;

    const auto repository = m_repository;
    std::exception_ptr failure;
    OrderMutationResult result;
    try {
        auto creating = repository->createOrder(request);
        result = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return failure ? std::nullopt : std::optional<RestaurantOrderModel>(result.order);
    m_pendingCreate.settle(failure);
    if (failure) {
        failSaving(failure);
        co_return std::nullopt;
    }
    try {
        finishSaving(result.order);
        if (tableId) {
            if (result.table) {
                applyTable(*result.table);
            } else if (const std::optional<TableModel> table = floorTable(*tableId)) {
                TableModel::Changes occupied;
                occupied.status = TableStatus::occupied;
                occupied.currentOrderId = std::optional<QString>(result.order.id());
                applyTable(table->copyWith(occupied));
            }
        }
    } catch (...) {
        failSaving(std::current_exception());
        co_return std::nullopt;
    }
    co_return result.order;
}

QCoro::Task<> CurrentOrderNotifier::addItem(RestaurantNewOrderLine line)
{
    if (state().isSaving)
        co_return;
    if (!modifiable()) {
        CurrentOrderState::Changes changes;
        changes.error = noActiveOrderMessage();
        setState(state().copyWith(changes));
        co_return;
    }
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();

    line.requestId = m_pendingLine.idFor(newLineFingerprint(orderId, line));

    const auto repository = m_repository;
    std::exception_ptr failure;
    RestaurantOrderModel order;
    try {
        auto adding = repository->addItemToOrder(orderId, line);
        order = co_await std::move(adding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    m_pendingLine.settle(failure);
    if (failure) {
        failSaving(failure);
        co_return;
    }
    finishSaving(order);
}

QCoro::Task<> CurrentOrderNotifier::changeUnsentLine(QString itemId,
                                                     std::function<QCoro::Task<>(QString)> change)
{
    if (!state().order || state().isSaving || !modifiable() ||
        !restaurantOrderHasUnsentLine(*state().order, itemId))
        co_return;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    startSaving();
    const auto repository = m_repository;
    try {
        auto changing = change(orderId);
        co_await std::move(changing);
        auto reading = repository->getOrder(orderId);
        const std::optional<RestaurantOrderModel> order = co_await std::move(reading);
        if (!life)
            co_return;
        finishSaving(order);
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

QCoro::Task<> CurrentOrderNotifier::updateItemQuantity(QString itemId, std::int64_t quantity)
{
    const auto repository = m_repository;
    auto changing = changeUnsentLine(itemId, [repository, itemId, quantity](QString orderId) {
        return repository->updateItemQuantity(std::move(orderId), itemId, quantity);
    });
    co_await std::move(changing);
}

QCoro::Task<> CurrentOrderNotifier::removeItem(QString itemId)
{
    const auto repository = m_repository;
    auto changing = changeUnsentLine(itemId, [repository, itemId](QString orderId) {
        return repository->removeItemFromOrder(std::move(orderId), itemId);
    });
    co_await std::move(changing);
}

// ---- entries -----------------------------------------------------------------------------

const NotifierProvider<CurrentOrderNotifier> currentOrderProvider(
    [](Ref &ref) {
        return std::make_shared<CurrentOrderNotifier>(ref.watch(restaurantOrderRepositoryProvider),
                                                      ref.container());
    },
    ProviderOptions{u"currentOrderProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<OrdersListNotifier> ordersListProvider(
    [](Ref &ref) {
        ref.watch(selectedRestaurantIdProvider);
        ref.watch(restaurantOrderRepositoryProvider);
        return std::make_shared<OrdersListNotifier>();
    },
    ProviderOptions{u"ordersListProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const StreamProvider<int> pendingSyncOrdersProvider(
    [](Ref &ref, StreamSink<int> sink) {
        const auto repository = ref.watch(restaurantOrderRepositoryProvider);
        auto subscription = std::make_shared<WatchSubscription>(repository->watchPendingSyncOrders(
            [sink](const RestaurantOrderRepository::OrderList &orders) {
                sink.add(int(orders.size()));
            },
            [sink](std::exception_ptr error) { sink.addError(error); }));
        ref.onDispose([subscription] { subscription->cancel(); });
    },
    ProviderOptions{u"pendingSyncOrdersProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
