#include "features/restaurant/orders/state/active_orders_controller.h"

#include "data/local/database/watch_subscription.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

ActiveOrdersController::ActiveOrdersController(ProviderContainer &container,
                                               std::function<void()> changed)
    : m_container(container)
    , m_clock(*container.read(clockProvider))
    , m_changed(std::move(changed))
{
    m_ageNow = m_clock.now();
}

ActiveOrdersController::~ActiveOrdersController()
{
    stop();
}

void ActiveOrdersController::start()
{
    if (m_refreshTimer)
        return;
    // A change of restaurant or of the repository (a new session) watches the new store.
    m_restaurantListener = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *, const std::optional<QString> &) { rewatch(); });
    m_repositoryListener = m_container.listen(
        restaurantOrderRepositoryProvider,
        [this](const std::shared_ptr<RestaurantOrderRepository> *,
               const std::shared_ptr<RestaurantOrderRepository> &) { rewatch(); });
    rewatch();

    m_refreshTimer = m_clock.createTimer();
    m_refreshTimer->start(kActiveOrdersRefreshPeriod, true, [this] { refreshNow(); });
    m_ageTimer = m_clock.createTimer();
    m_ageTimer->start(kActiveOrdersAgePeriod, true, [this] { ageTick(); });
}

void ActiveOrdersController::stop()
{
    m_refreshTimer.reset();
    m_ageTimer.reset();
    m_watch.reset();
    m_restaurantListener = Subscription();
    m_repositoryListener = Subscription();
    m_tasks.end();
}

void ActiveOrdersController::rewatch()
{
    m_watch.reset();
    m_stored.reset();
    m_error.reset();
    const std::optional<QString> storeId = m_container.read(selectedRestaurantIdProvider);
    if (storeId) {
        const auto repository = m_container.read(restaurantOrderRepositoryProvider);
        m_watch = std::make_unique<WatchSubscription>(repository->watchOrdersByStatus(
            *storeId,
            [this](const QList<RestaurantOrderModel> &orders) { storedListArrived(orders); },
            [this](std::exception_ptr error) { storedListFailed(std::move(error)); }));
    }
    rebuild();
}

void ActiveOrdersController::storedListArrived(const QList<RestaurantOrderModel> &orders)
{
    // The same list again (a write elsewhere in the table) changes nothing here.
    if (m_stored && *m_stored == orders && !m_error)
        return;
    m_stored = orders;
    m_error.reset();
    rebuild();
}

void ActiveOrdersController::storedListFailed(std::exception_ptr error)
{
    m_error = describe(std::move(error));
    rebuild();
}

void ActiveOrdersController::ageTick()
{
    m_ageNow = m_clock.now();
    rebuild();
}

void ActiveOrdersController::setFilter(ActiveOrderTypeFilter filter)
{
    m_filter = filter;
    rebuild();
}

void ActiveOrdersController::setSearch(const QString &text)
{
    m_search = text.trimmed();
    rebuild();
}

void ActiveOrdersController::clearFilters()
{
    m_filter = ActiveOrderTypeFilter::all;
    m_search.clear();
    rebuild();
}

void ActiveOrdersController::rebuild()
{
    ActiveOrdersView next;
    next.filter = m_filter;
    next.search = m_search;
    next.error = m_error;
    next.loading = !m_stored && !m_error;
    if (m_stored) {
        next.anyOrders = !m_stored->isEmpty();
        const QList<RestaurantOrderModel> shown = activeOrdersShown(*m_stored, m_filter, m_search);
        next.rows.reserve(shown.size());
        for (const RestaurantOrderModel &order : shown)
            next.rows.append(activeOrderRow(order, m_ageNow));
    }
    if (next == m_view)
        return;
    m_view = std::move(next);
    if (m_changed)
        m_changed();
}

std::optional<RestaurantOrderEntryArgs>
ActiveOrdersController::entryArgs(const QString &orderId) const
{
    if (!m_stored)
        return std::nullopt;
    for (const RestaurantOrderModel &order : *m_stored) {
        if (order.id() != orderId)
            continue;
        // The floor as it is loaded now; a floor never opened has no tables to offer.
        QList<TableModel> tables;
        if (m_container.exists(floorPlanProvider))
            tables = m_container.read(floorPlanProvider).tables;
        return activeOrderEntryArgs(order, tables);
    }
    return std::nullopt;
}

void ActiveOrdersController::refreshNow()
{
    if (m_refreshing || m_tasks.hasEnded())
        return;
    const std::optional<QString> storeId = m_container.read(selectedRestaurantIdProvider);
    if (!storeId)
        return;
    m_tasks.start(refresh(m_container.read(restaurantOrderRepositoryProvider), *storeId),
                  u"active orders refresh"_s);
}

QCoro::Task<> ActiveOrdersController::refresh(std::shared_ptr<RestaurantOrderRepository> repository,
                                              QString storeId)
{
    std::weak_ptr<bool> alive = m_alive;
    m_refreshing = true;
    ++m_refreshesStarted;
    // Never raises; what it stores reaches the list through the watch.
    auto refreshing = repository->refreshOrders(std::move(storeId));
    co_await std::move(refreshing);
    if (alive.expired())
        co_return;
    m_refreshing = false;
    ++m_refreshesFinished;
}

} // namespace kelvra
