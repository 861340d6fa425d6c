#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_preparation_order_errors_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/session_context.h"

#include <QtCore/QMap>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

// ---- the holder: the steps wired to it -----------------------------------------------------

CurrentOrderNotifier::CurrentOrderNotifier(std::shared_ptr<RestaurantOrderRepository> repository,
                                           ProviderContainer &container)
    : Notifier<CurrentOrderState>(CurrentOrderState{})
    , m_repository(std::move(repository))
    , m_container(container)
    , m_origin(
          [this] {
              return m_container.read(sessionContextProvider).selectedStoreBackend() ==
                     StoreBackend::restaurant;
          },
          [this] { return m_container.read(restaurantOfflineSalesProvider); })
    , m_load(*this, m_repository)
    , m_lines(*this, *this, m_repository,
              [this]() -> AuthState { return m_container.read(sessionContextProvider); },
              {noSessionMessage(), noActiveOrderMessage()})
    , m_send(*this, *this, m_origin,
             {m_repository,
              [this] { return m_container.read(restaurantPreparationPrintServiceProvider); },
              [this] { return selectedStoreId(); },
              [this](QString orderId, QString notice) {
                  const auto errors =
                      m_container.notifier(restaurantPreparationOrderErrorsProvider);
                  QMap<QString, QString> next = errors->state();
                  next.insert(orderId, notice);
                  errors->set(std::move(next));
              },
              printingNoticePrefix(), printingNoticeSuffix(), u"The order screen was closed."_s})
    , m_release(
          *this, *this, m_repository, [this] { return api(); }, releaseFailedPrefix())
    , m_payment(*this, m_origin, m_release,
                {[this] { return api(); },
                 [this] { return m_container.read(restaurantDrawerServiceProvider); },
                 offlineCashOnlyMessage()})
{}

std::shared_ptr<RestaurantOrderApi> CurrentOrderNotifier::api() const
{
    return m_container.read(restaurantOrderApiProvider);
}

std::optional<QString> CurrentOrderNotifier::selectedStoreId() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

void CurrentOrderNotifier::publish(CurrentOrderState next)
{
    const std::optional<RestaurantOrderModel> order = next.order;
    setState(std::move(next));
    if (order)
        followOnFloor(*order);
}

void CurrentOrderNotifier::followOnFloor(const RestaurantOrderModel &order)
{
    if (!order.tableId() || order.tableId()->isEmpty())
        return;
    const std::optional<TableModel> table = floorTable(*order.tableId());
    if (!table || table->currentOrderId() != order.id())
        return;
    if (table->currentTotalCents() == order.totalCents() &&
        table->currentOrderTotalCents() == order.totalCents() &&
        table->currentOrderSubtotalCents() == order.subtotalCents())
        return;
    TableModel::Changes figures;
    figures.currentTotalCents = std::optional<std::int64_t>(order.totalCents());
    figures.currentOrderTotalCents = std::optional<std::int64_t>(order.totalCents());
    figures.currentOrderSubtotalCents = std::optional<std::int64_t>(order.subtotalCents());
    applyTable(table->copyWith(figures));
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

QCoro::Task<> CurrentOrderNotifier::refreshFloor()
{
    return m_container.notifier(floorPlanProvider)->refresh();
}

// ---- the actions the steps take ----------------------------------------------------------

QCoro::Task<> CurrentOrderNotifier::loadOrderForTable(QString tableId)
{
    return m_load.forTable(std::move(tableId));
}

QCoro::Task<> CurrentOrderNotifier::loadOrderById(QString orderId)
{
    return m_load.byId(std::move(orderId), orderNotFoundMessage());
}

QCoro::Task<std::optional<RestaurantOrderModel>> CurrentOrderNotifier::refreshCurrentOrder()
{
    return m_load.refresh();
}

void CurrentOrderNotifier::clearOrder()
{
    m_load.clear();
}

void CurrentOrderNotifier::clearError()
{
    CurrentOrderState::Changes changes;
    changes.clearError = true;
    setState(state().copyWith(changes));
}

QCoro::Task<std::optional<RestaurantOrderModel>>
CurrentOrderNotifier::createOrder(RestaurantNewOrder request)
{
    return m_lines.create(std::move(request));
}

QCoro::Task<> CurrentOrderNotifier::addItem(RestaurantNewOrderLine line)
{
    return m_lines.add(std::move(line));
}

QCoro::Task<> CurrentOrderNotifier::updateItemQuantity(QString itemId, std::int64_t quantity)
{
    return m_lines.changeQuantity(std::move(itemId), quantity);
}

QCoro::Task<> CurrentOrderNotifier::removeItem(QString itemId)
{
    return m_lines.remove(std::move(itemId));
}

QCoro::Task<> CurrentOrderNotifier::submitOrder()
{
    return m_send.submit();
}

QCoro::Task<bool> CurrentOrderNotifier::processPayment(RestaurantOrderPayment payment)
{
    return m_payment.pay(std::move(payment));
}

QCoro::Task<bool> CurrentOrderNotifier::releasePaidOrder(RestaurantOrderPayment payment)
{
    return m_payment.releasePaid(std::move(payment));
}

QCoro::Task<bool> CurrentOrderNotifier::processCheckPayment(QString checkId,
                                                            RestaurantOrderPayment payment)
{
    return m_payment.payCheck(std::move(checkId), std::move(payment));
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
