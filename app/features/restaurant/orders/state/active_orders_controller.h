#pragma once
// The active orders list of the selected restaurant as the screen shows it: the device's own
// orders in an active status (watched, so a row written anywhere on the device shows at once),
// kept current by a server refresh every 10 s on the clock, and narrowed by type and search.
//
// A refresh runs one at a time: a tick while one still runs is skipped. Rows are recomputed
// on a change of the stored list, of the filter or search, and on the 30 s age tick only, and
// `changed` is called only when what is shown changed, so a refresh that stores nothing draws
// nothing.

#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/common/state/restaurant_order_entry_args.h"
#include "features/restaurant/orders/state/active_orders_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class ProviderContainer;
class RestaurantOrderRepository;
class WatchSubscription;

inline constexpr std::chrono::seconds kActiveOrdersRefreshPeriod{10};
inline constexpr std::chrono::seconds kActiveOrdersAgePeriod{30};

struct ActiveOrdersView {
    // Until the stored list first arrives (and for as long as no restaurant is selected).
    bool loading = true;
    std::optional<QString> error;
    // The stored list, before filter and search, had orders.
    bool anyOrders = false;
    ActiveOrderTypeFilter filter = ActiveOrderTypeFilter::all;
    QString search;
    QList<ActiveOrderRow> rows;

    bool operator==(const ActiveOrdersView &) const = default;
};

class ActiveOrdersController {
public:
    ActiveOrdersController(ProviderContainer &container, std::function<void()> changed);
    ~ActiveOrdersController();
    ActiveOrdersController(const ActiveOrdersController &) = delete;
    ActiveOrdersController &operator=(const ActiveOrdersController &) = delete;

    // Watches the stored list and starts both ticks; the first refresh is the caller's (after
    // the first frame).
    void start();
    // Stops the ticks and the watch; nothing runs for this controller afterwards.
    void stop();

    const ActiveOrdersView &view() const { return m_view; }
    void setFilter(ActiveOrderTypeFilter filter);
    // Stored trimmed.
    void setSearch(const QString &text);
    void clearFilters();

    // The arguments to open the shown order with, the floor's tables as they are now.
    std::optional<RestaurantOrderEntryArgs> entryArgs(const QString &orderId) const;

    // One server refresh of the selected restaurant's orders; none while one runs, none
    // without a selected restaurant (the repository makes none while offline).
    void refreshNow();
    bool isRefreshing() const { return m_refreshing; }
    int refreshesStarted() const { return m_refreshesStarted; }
    int refreshesFinished() const { return m_refreshesFinished; }
    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> refresh(std::shared_ptr<RestaurantOrderRepository> repository, QString storeId);
    void rewatch();
    void storedListArrived(const QList<RestaurantOrderModel> &orders);
    void storedListFailed(std::exception_ptr error);
    void ageTick();
    void rebuild();

    ProviderContainer &m_container;
    Clock &m_clock;
    std::function<void()> m_changed;
    Subscription m_restaurantListener;
    Subscription m_repositoryListener;
    std::unique_ptr<WatchSubscription> m_watch;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    std::unique_ptr<ClockTimer> m_ageTimer;
    std::optional<QList<RestaurantOrderModel>> m_stored;
    std::optional<QString> m_error;
    ActiveOrderTypeFilter m_filter = ActiveOrderTypeFilter::all;
    QString m_search;
    QDateTime m_ageNow;
    ActiveOrdersView m_view;
    bool m_refreshing = false;
    int m_refreshesStarted = 0;
    int m_refreshesFinished = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

} // namespace kelvra
