#include "services/connectivity_service.h"

#include "foundation/config/env_config_provider.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/log.h"
#include "services/connectivity/head_probe.h"
#include "services/connectivity/qt_network_state_source.h"

namespace kelvra {

ConnectivityListening::ConnectivityListening(ConnectivityListening &&other) noexcept
    : m_close(std::exchange(other.m_close, nullptr))
{}

ConnectivityListening &ConnectivityListening::operator=(ConnectivityListening &&other) noexcept
{
    if (this != &other) {
        close();
        m_close = std::exchange(other.m_close, nullptr);
    }
    return *this;
}

void ConnectivityListening::close()
{
    if (auto fn = std::exchange(m_close, nullptr))
        fn();
}

ConnectivityService::ConnectivityService(std::shared_ptr<NetworkStateSource> source, Probe probe,
                                         Clock &clock, std::chrono::milliseconds reprobeInterval)
    : m_source(std::move(source))
    , m_probe(std::move(probe))
    , m_clock(clock)
    , m_reprobeInterval(reprobeInterval)
{
    m_tasks.start(initialise(), QStringLiteral("[Connectivity] initialise"));
}

ConnectivityService::~ConnectivityService()
{
    dispose();
}

bool ConnectivityService::isOnline() const
{
    return !m_forcedOffline && m_status == ConnectivityStatus::online;
}

ConnectivityListening ConnectivityService::statusStream(Listener listener)
{
    if (m_disposed)
        return {};
    const quint64 id = m_nextListener++;
    if (m_forcedOffline)
        listener(ConnectivityStatus::offline);
    else if (m_status != ConnectivityStatus::unknown)
        listener(m_status);
    m_listeners.emplace(id, std::move(listener));
    std::weak_ptr<bool> alive = m_alive;
    return ConnectivityListening([this, alive, id] {
        if (!alive.expired())
            m_listeners.erase(id);
    });
}

QCoro::Task<> ConnectivityService::initialise()
{
    std::weak_ptr<bool> alive = m_alive;
    try {
        m_source->subscribe([this, alive](QList<ConnectionKind> kinds) {
            if (alive.expired() || m_disposed)
                return;
            m_tasks.start(handleKinds(std::move(kinds)),
                          QStringLiteral("[Connectivity] network change"));
        });
        m_subscribed = true;
        auto read = m_source->currentKinds();
        QList<ConnectionKind> kinds = co_await std::move(read);
        if (alive.expired())
            co_return;
        auto handle = handleKinds(std::move(kinds));
        co_await std::move(handle);
    } catch (...) {
        qCDebug(lcConnectivity).noquote()
            << QStringLiteral("[Connectivity] initialisation failed: ") +
                   describe(std::current_exception());
    }
}

QCoro::Task<> ConnectivityService::handleKinds(QList<ConnectionKind> kinds)
{
    if (m_disposed)
        co_return;
    if (NetworkStateSource::isConnected(kinds)) {
        stopTimer();
        setStatus(ConnectivityStatus::online);
        co_return;
    }
    auto check = backendCheck();
    co_await std::move(check);
}

QCoro::Task<> ConnectivityService::backendCheck()
{
    auto check = m_backendCheck.run([this] { return probeBackends(); });
    co_await std::move(check);
}

QCoro::Task<> ConnectivityService::probeBackends()
{
    std::weak_ptr<bool> alive = m_alive;
    bool reachable = false;
    {
        auto probe = m_probe();
        reachable = co_await std::move(probe);
    }
    if (alive.expired() || m_disposed)
        co_return;
    setStatus(reachable ? ConnectivityStatus::online : ConnectivityStatus::offline);
    if (!m_timer) {
        m_timer = m_clock.createTimer();
        m_timer->start(m_reprobeInterval, true, [this, alive] {
            if (alive.expired() || m_disposed)
                return;
            m_tasks.start(backendCheck(), QStringLiteral("[Connectivity] re-probe"));
        });
    }
}

QCoro::Task<ConnectivityStatus> ConnectivityService::checkConnectivity()
{
    std::weak_ptr<bool> alive = m_alive;
    try {
        auto read = m_source->currentKinds();
        QList<ConnectionKind> kinds = co_await std::move(read);
        if (alive.expired())
            co_return ConnectivityStatus::unknown;
        auto handle = handleKinds(std::move(kinds));
        co_await std::move(handle);
    } catch (...) {
        qCDebug(lcConnectivity).noquote()
            << QStringLiteral("[Connectivity] check failed: ") + describe(std::current_exception());
    }
    if (alive.expired())
        co_return ConnectivityStatus::unknown;
    co_return m_status;
}

void ConnectivityService::setForcedOffline(bool forced)
{
    m_forcedOffline = forced;
    broadcast(forced ? ConnectivityStatus::offline : m_status);
}

void ConnectivityService::setStatus(ConnectivityStatus next)
{
    if (m_disposed || next == m_status)
        return;
    m_status = next;
    qCDebug(lcConnectivity).noquote()
        << QStringLiteral("[Connectivity] status ") + connectivityStatusName(next);
    if (!m_forcedOffline)
        broadcast(next);
}

void ConnectivityService::broadcast(ConnectivityStatus status)
{
    if (m_disposed)
        return;
    // A listener may close itself or another while being told.
    std::vector<quint64> ids;
    ids.reserve(m_listeners.size());
    for (const auto &[id, listener] : m_listeners)
        ids.push_back(id);
    std::weak_ptr<bool> alive = m_alive;
    for (const quint64 id : ids) {
        if (alive.expired() || m_disposed)
            return;
        const auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        Listener listener = it->second;
        listener(status);
    }
}

void ConnectivityService::stopTimer()
{
    if (m_timer) {
        m_timer->stop();
        m_timer.reset();
    }
}

void ConnectivityService::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    stopTimer();
    if (m_subscribed && m_source)
        m_source->unsubscribe();
    m_subscribed = false;
    m_listeners.clear();
}

const Provider<std::shared_ptr<NetworkStateSource>> networkStateSourceProvider(
    [](Ref &) -> std::shared_ptr<NetworkStateSource> {
        return std::make_shared<QtNetworkStateSource>();
    },
    ProviderOptions{QStringLiteral("networkStateSourceProvider")});

const Provider<ConnectivityService::Probe> connectivityProbeProvider(
    [](Ref &ref) -> ConnectivityService::Probe {
        const EnvConfig config = ref.read(envConfigProvider);
        auto probe = std::make_shared<HeadProbe>(
            QList<QUrl>{QUrl(config.restaurantApiBaseUrl), QUrl(config.apiBaseUrl)},
            *ref.read(clockProvider));
        ref.onDispose([probe] { probe->stop(); });
        return [probe]() -> QCoro::Task<bool> { return probe->run(); };
    },
    ProviderOptions{QStringLiteral("connectivityProbeProvider")});

const Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider(
    [](Ref &ref) {
        auto service = std::make_shared<ConnectivityService>(ref.read(networkStateSourceProvider),
                                                             ref.read(connectivityProbeProvider),
                                                             *ref.read(clockProvider));
        ref.onDispose([service] { service->dispose(); });
        return service;
    },
    ProviderOptions{QStringLiteral("connectivityServiceProvider")});

const StreamProvider<ConnectivityStatus> connectivityStatusProvider(
    [](Ref &ref, StreamSink<ConnectivityStatus> sink) {
        auto service = ref.watch(connectivityServiceProvider);
        auto listening = std::make_shared<ConnectivityListening>(
            service->statusStream([sink](ConnectivityStatus status) { sink.add(status); }));
        ref.onDispose([listening] { listening->close(); });
    },
    ProviderOptions{QStringLiteral("connectivityStatusProvider")});

const NotifierProvider<ForcedOfflineModeNotifier>
    forcedOfflineModeProvider([](Ref &) { return std::make_shared<ForcedOfflineModeNotifier>(); },
                              ProviderOptions{QStringLiteral("forcedOfflineModeProvider")});

const Provider<bool> isOnlineProvider(
    [](Ref &ref) {
        if (ref.watch(forcedOfflineModeProvider))
            return false;
        const AsyncValue<ConnectivityStatus> status = ref.watch(connectivityStatusProvider);
        if (status.hasError() || !status.hasValue())
            return true;
        return status.value() == ConnectivityStatus::online;
    },
    ProviderOptions{QStringLiteral("isOnlineProvider")});

const Provider<bool> isOfflineModeProvider([](Ref &ref) { return !ref.watch(isOnlineProvider); },
                                           ProviderOptions{
                                               QStringLiteral("isOfflineModeProvider")});

} // namespace kelvra
