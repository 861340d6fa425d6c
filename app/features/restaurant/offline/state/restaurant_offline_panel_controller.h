#pragma once
// The offline sales panel's actions without widgets: one at a time (busy), each clearing the
// message and leaving its outcome as the message, a failure's sentence marked as an error.
// The panel may close while an action waits: the action goes on to its end, but nothing of
// the closed panel's state changes afterwards.

#include "foundation/state/provider.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

struct RestaurantOfflinePanelState {
    bool busy = false;
    std::optional<QString> message;
    bool messageIsError = false;

    bool operator==(const RestaurantOfflinePanelState &) const = default;
};

// What the actions call; the container's readiness notifier, engine and connectivity service
// of the moment each is called.
struct RestaurantOfflinePanelCalls {
    // The readiness notifier's refresh: download, no invalidation.
    std::function<QCoro::Task<>()> refreshReadiness;
    std::function<QCoro::Task<>()> requireReady;
    std::function<QCoro::Task<>()> syncPending;
    // What the run left unsent; none counts as nothing left.
    std::function<QCoro::Task<RestaurantOfflineLeftUnsent>()> leftUnsent;
    std::function<QCoro::Task<>(QString orderId)> retry;
    std::function<QCoro::Task<>()> checkConnectivity;
};

extern const Provider<RestaurantOfflinePanelCalls> restaurantOfflinePanelCallsProvider;

class RestaurantOfflinePanelController {
public:
    static constexpr auto kSynchronized = "Synchronization finished.";
    static constexpr auto kWorkingOffline =
        "Working offline. Local network printers remain available.";
    static constexpr auto kReconnected =
        "Reconnected. Review remaining sales before closing the drawer.";

    // `setForcedOffline` sets the forced offline switch and tells the connectivity service.
    RestaurantOfflinePanelController(RestaurantOfflinePanelCalls calls,
                                     std::function<void(bool forced)> setForcedOffline);
    ~RestaurantOfflinePanelController();
    RestaurantOfflinePanelController(const RestaurantOfflinePanelController &) = delete;
    RestaurantOfflinePanelController &operator=(const RestaurantOfflinePanelController &) = delete;

    const RestaurantOfflinePanelState &state() const { return m_state; }
    // Called after every change of the state.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    // The panel closed: later outcomes change nothing.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

    QCoro::Task<> refreshOfflineData();
    QCoro::Task<> synchronizeNow();
    // Forced offline only once offline cash is ready.
    QCoro::Task<> workOffline();
    // Forced offline off, the connection checked, the readiness refreshed, the sales sent.
    QCoro::Task<> reconnect();
    QCoro::Task<> retrySale(QString orderId);

    // What "Synchronize now" says once its run ended: finished only when no sale was left.
    static QString synchronizedMessage(const RestaurantOfflineLeftUnsent &left);

    // The sentence a failed action shows: a state error's own, else the failure's text.
    static QString failureSentence(std::exception_ptr failure);

private:
    // Answers the message of success (none for no message).
    using Action = std::function<QCoro::Task<std::optional<QString>>()>;
    QCoro::Task<> run(Action action);
    void update(RestaurantOfflinePanelState next);

    RestaurantOfflinePanelCalls m_calls;
    std::function<void(bool)> m_setForcedOffline;
    std::function<void()> m_onChanged;
    RestaurantOfflinePanelState m_state;
    bool m_closed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
