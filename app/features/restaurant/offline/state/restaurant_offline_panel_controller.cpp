#include "features/restaurant/offline/state/restaurant_offline_panel_controller.h"

#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Each reads the holder or service of the moment it is called and keeps it while it waits.
QCoro::Task<> restaurantOfflinePanelRefresh(ProviderContainer *container)
{
    const std::shared_ptr<RestaurantOfflineReadinessNotifier> readiness =
        container->notifier(restaurantOfflineReadinessProvider);
    auto task = readiness->refresh(true, false);
    co_await std::move(task);
}

QCoro::Task<> restaurantOfflinePanelRequireReady(ProviderContainer *container)
{
    const std::shared_ptr<RestaurantOfflineReadinessNotifier> readiness =
        container->notifier(restaurantOfflineReadinessProvider);
    auto task = readiness->requireReady();
    co_await std::move(task);
}

QCoro::Task<> restaurantOfflinePanelSync(ProviderContainer *container)
{
    const std::shared_ptr<RestaurantOfflineSales> engine =
        container->read(restaurantOfflineSalesProvider);
    auto task = engine->syncPending();
    co_await std::move(task);
}

QCoro::Task<RestaurantOfflineLeftUnsent>
restaurantOfflinePanelLeftUnsent(ProviderContainer *container)
{
    const std::shared_ptr<RestaurantOfflineSales> engine =
        container->read(restaurantOfflineSalesProvider);
    auto task = engine->leftUnsent();
    co_return co_await std::move(task);
}

QString restaurantOfflinePanelSales(int count)
{
    return QString::number(count) + (count == 1 ? u" sale"_s : u" sales"_s);
}

QCoro::Task<> restaurantOfflinePanelRetry(ProviderContainer *container, QString orderId)
{
    const std::shared_ptr<RestaurantOfflineSales> engine =
        container->read(restaurantOfflineSalesProvider);
    auto task = engine->retry(std::move(orderId));
    co_await std::move(task);
}

QCoro::Task<> restaurantOfflinePanelCheckConnectivity(ProviderContainer *container)
{
    const std::shared_ptr<ConnectivityService> service =
        container->read(connectivityServiceProvider);
    auto task = service->checkConnectivity();
    co_await std::move(task);
}

} // namespace

const Provider<RestaurantOfflinePanelCalls> restaurantOfflinePanelCallsProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        RestaurantOfflinePanelCalls calls;
        calls.refreshReadiness = [container] { return restaurantOfflinePanelRefresh(container); };
        calls.requireReady = [container] { return restaurantOfflinePanelRequireReady(container); };
        calls.syncPending = [container] { return restaurantOfflinePanelSync(container); };
        calls.leftUnsent = [container] { return restaurantOfflinePanelLeftUnsent(container); };
        calls.retry = [container](QString orderId) {
            return restaurantOfflinePanelRetry(container, std::move(orderId));
        };
        calls.checkConnectivity = [container] {
            return restaurantOfflinePanelCheckConnectivity(container);
        };
        return calls;
    },
    ProviderOptions{u"restaurantOfflinePanelCallsProvider"_s});

RestaurantOfflinePanelController::RestaurantOfflinePanelController(
    RestaurantOfflinePanelCalls calls, std::function<void(bool forced)> setForcedOffline)
    : m_calls(std::move(calls))
    , m_setForcedOffline(std::move(setForcedOffline))
{}

RestaurantOfflinePanelController::~RestaurantOfflinePanelController() = default;

QString RestaurantOfflinePanelController::failureSentence(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RestaurantOfflineStateError &error) {
        return error.message();
    } catch (...) {
    }
    return userMessage(failure);
}

void RestaurantOfflinePanelController::update(RestaurantOfflinePanelState next)
{
    if (next == m_state)
        return;
    m_state = std::move(next);
    // A copy: the callback may replace itself.
    if (const std::function<void()> changed = m_onChanged)
        changed();
}

QCoro::Task<> RestaurantOfflinePanelController::run(Action action)
{
    // The buttons are disabled while one runs; a second click that slipped through waits for
    // nothing and does nothing.
    if (m_state.busy || m_closed)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    update({.busy = true, .message = std::nullopt, .messageIsError = false});
    std::optional<QString> message;
    std::exception_ptr failure;
    try {
        auto task = action();
        message = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired() || m_closed)
        co_return;
    if (failure)
        update({.busy = false, .message = failureSentence(failure), .messageIsError = true});
    else
        update({.busy = false, .message = std::move(message), .messageIsError = false});
}

QCoro::Task<> RestaurantOfflinePanelController::refreshOfflineData()
{
    // Copies: the action may outlive the controller.
    const auto refresh = m_calls.refreshReadiness;
    auto task = run([refresh]() -> QCoro::Task<std::optional<QString>> {
        co_await refresh();
        co_return std::nullopt;
    });
    co_await std::move(task);
}

QString
RestaurantOfflinePanelController::synchronizedMessage(const RestaurantOfflineLeftUnsent &left)
{
    if (left.otherStaff > 0)
        return restaurantOfflinePanelSales(left.otherStaff) +
               u" awaiting sync. Sales captured under another account or staff member wait until "
               "that staff member synchronizes them."_s;
    if (left.awaitingRetry > 0)
        return restaurantOfflinePanelSales(left.awaitingRetry) +
               (left.awaitingRetry == 1 ? u" awaiting sync needs"_s : u" awaiting sync need"_s) +
               u" review. Check each below, then retry the same sale safely."_s;
    return QString::fromLatin1(kSynchronized);
}

QCoro::Task<> RestaurantOfflinePanelController::synchronizeNow()
{
    const auto sync = m_calls.syncPending;
    const auto leftUnsent = m_calls.leftUnsent;
    auto task = run([sync, leftUnsent]() -> QCoro::Task<std::optional<QString>> {
        co_await sync();
        RestaurantOfflineLeftUnsent left;
        if (leftUnsent)
            left = co_await leftUnsent();
        co_return synchronizedMessage(left);
    });
    co_await std::move(task);
}

QCoro::Task<> RestaurantOfflinePanelController::workOffline()
{
    const auto requireReady = m_calls.requireReady;
    const auto setForced = m_setForcedOffline;
    auto task = run([requireReady, setForced]() -> QCoro::Task<std::optional<QString>> {
        co_await requireReady();
        // Asked for and allowed: it holds even when the panel closed meanwhile.
        setForced(true);
        co_return QString::fromLatin1(kWorkingOffline);
    });
    co_await std::move(task);
}

QCoro::Task<> RestaurantOfflinePanelController::reconnect()
{
    const RestaurantOfflinePanelCalls calls = m_calls;
    const auto setForced = m_setForcedOffline;
    auto task = run([calls, setForced]() -> QCoro::Task<std::optional<QString>> {
        setForced(false);
        co_await calls.checkConnectivity();
        co_await calls.refreshReadiness();
        co_await calls.syncPending();
        co_return QString::fromLatin1(kReconnected);
    });
    co_await std::move(task);
}

QCoro::Task<> RestaurantOfflinePanelController::retrySale(QString orderId)
{
    const auto retry = m_calls.retry;
    auto task = run([retry, orderId]() -> QCoro::Task<std::optional<QString>> {
        co_await retry(orderId);
        co_return std::nullopt;
    });
    co_await std::move(task);
}

} // namespace kelvra
