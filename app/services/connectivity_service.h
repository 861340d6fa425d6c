#pragma once
// Whether the backends can be reached: the operating system's network state, a reachability
// probe when it reports no connection, and the user's forced-offline switch, combined into one
// status. Repositories call isOnline() before every network request.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/stream_provider.h"
#include "foundation/utils/async/single_flight.h"
#include "foundation/utils/async/task_scope.h"
#include "services/connectivity/connectivity_status.h"
#include "services/connectivity/network_state_source.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace kelvra {

class Clock;
class ClockTimer;

// Stops the listener it was made for when closed or destroyed; outliving the service is fine.
class ConnectivityListening {
public:
    ConnectivityListening() = default;
    explicit ConnectivityListening(std::function<void()> close)
        : m_close(std::move(close))
    {}
    ConnectivityListening(ConnectivityListening &&other) noexcept;
    ConnectivityListening &operator=(ConnectivityListening &&other) noexcept;
    ConnectivityListening(const ConnectivityListening &) = delete;
    ConnectivityListening &operator=(const ConnectivityListening &) = delete;
    ~ConnectivityListening() { close(); }

    void close();

private:
    std::function<void()> m_close;
};

class ConnectivityService {
public:
    using Probe = std::function<QCoro::Task<bool>()>;
    using Listener = std::function<void(ConnectivityStatus)>;

    static constexpr std::chrono::milliseconds kReprobeInterval{15'000};

    // Starts initialising at once without waiting for it.
    ConnectivityService(std::shared_ptr<NetworkStateSource> source, Probe probe, Clock &clock,
                        std::chrono::milliseconds reprobeInterval = kReprobeInterval);
    ~ConnectivityService();
    ConnectivityService(const ConnectivityService &) = delete;
    ConnectivityService &operator=(const ConnectivityService &) = delete;

    // Forced offline off and the status online; unknown is not online.
    bool isOnline() const;
    ConnectivityStatus currentStatus() const { return m_status; }
    bool isForcedOffline() const { return m_forcedOffline; }
    bool isDisposed() const { return m_disposed; }

    // A new stream per call. First value: offline when forced offline, else the current status
    // unless it is still unknown (then none); after that every broadcast value.
    [[nodiscard]] ConnectivityListening statusStream(Listener listener);

    // Handles the current network list like a change event; never fails; the forced-offline
    // switch is not applied to the answer.
    QCoro::Task<ConnectivityStatus> checkConnectivity();

    // Broadcasts on every call, also when the value does not change.
    void setForcedOffline(bool forced);

    void dispose();

private:
    QCoro::Task<> initialise();
    QCoro::Task<> handleKinds(QList<ConnectionKind> kinds);
    // One at a time; a second caller shares the result of the running one.
    QCoro::Task<> backendCheck();
    QCoro::Task<> probeBackends();
    void setStatus(ConnectivityStatus next);
    void broadcast(ConnectivityStatus status);
    void stopTimer();

    std::shared_ptr<NetworkStateSource> m_source;
    Probe m_probe;
    Clock &m_clock;
    std::chrono::milliseconds m_reprobeInterval;
    bool m_subscribed = false;
    std::unique_ptr<ClockTimer> m_timer;
    SingleFlight<> m_backendCheck;
    bool m_disposed = false;
    std::map<quint64, Listener> m_listeners;
    quint64 m_nextListener = 1;
    ConnectivityStatus m_status = ConnectivityStatus::unknown;
    bool m_forcedOffline = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

// The switch as the user set it; false at every start, never stored.
class ForcedOfflineModeNotifier : public Notifier<bool> {
public:
    ForcedOfflineModeNotifier()
        : Notifier<bool>(false)
    {}
    void set(bool forced) { setState(forced); }
};

// Seams for tests: the platform's network state and the backend probe.
extern const Provider<std::shared_ptr<NetworkStateSource>> networkStateSourceProvider;
extern const Provider<ConnectivityService::Probe> connectivityProbeProvider;

extern const Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider;
extern const StreamProvider<ConnectivityStatus> connectivityStatusProvider;
extern const NotifierProvider<ForcedOfflineModeNotifier> forcedOfflineModeProvider;
// False while forced offline; else true for online and while the stream has no value yet or
// has failed.
extern const Provider<bool> isOnlineProvider;
extern const Provider<bool> isOfflineModeProvider;

} // namespace kelvra
