// The session header comes first: its record hashing must see the global qHash overloads
// before the configuration records declare kelvra::qHash ones.
#include "session/session_context.h"

#include "features/root/state/app_config_provider.h"

#include "data/repositories/app_config_repository.h"
#include "features/root/state/app_config_refresh_schedule.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/state/life_token.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"

#include <QtCore/QTimer>

#include <optional>

namespace kelvra {

namespace {

std::optional<QString> selectedStoreIdOf(const AuthState &auth)
{
    if (auth.selectedStore())
        return auth.selectedStore()->id();
    return std::nullopt;
}

// A new store or backend, or a status that starts or ends work at a store. Passing through
// `loading` or an error, or a change of error text or staff name, is no reason to evaluate.
bool isBusinessChange(const AuthState &previous, const AuthState &next)
{
    if (selectedStoreIdOf(previous) != selectedStoreIdOf(next))
        return true;
    if (previous.selectedStoreBackend() != next.selectedStoreBackend())
        return true;
    if (previous.status() == next.status())
        return false;
    return next.status() == AuthStatus::storeSelected ||
           next.status() == AuthStatus::staffLoggedIn ||
           next.status() == AuthStatus::unauthenticated;
}

} // namespace

AppConfigNotifier::AppConfigNotifier(RepositorySource repository,
                                     std::shared_ptr<AppConfigRefreshSchedule> schedule,
                                     std::shared_ptr<AppLifecycle> lifecycle)
    : Notifier<AppConfigState>(AppConfigState{})
    , m_repository(std::move(repository))
    , m_schedule(std::move(schedule))
    , m_lifecycle(std::move(lifecycle))
{
    if (m_lifecycle) {
        m_lifecycleConnection =
            QObject::connect(m_lifecycle.get(), &AppLifecycle::stateChanged, m_lifecycle.get(),
                             [this](Qt::ApplicationState state) { lifecycleChanged(state); });
    }
}

AppConfigNotifier::~AppConfigNotifier()
{
    dispose();
}

QCoro::Task<> AppConfigNotifier::initialize()
{
    const LifeToken alive = lifeToken();
    const std::shared_ptr<AppConfigRepository> repository = m_repository();
    QString version;
    std::optional<QString> failure;
    try {
        version = co_await repository->getCurrentVersion();
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!alive || m_disposed)
        co_return;
    AppConfigState next = state();
    if (failure) {
        next.errorMessage = failure;
        setState(std::move(next));
        co_return;
    }
    next.currentVersion = version;
    setState(std::move(next));

    co_await fetchConfig();
    if (!alive || m_disposed)
        co_return;
    if (m_schedule)
        m_schedule->start(kRefreshInterval);
}

QCoro::Task<> AppConfigNotifier::fetchConfig()
{
    if (m_disposed)
        co_return;
    if (state().isLoading) {
        m_refreshQueued = true;
        co_return;
    }
    AppConfigState loading = state();
    loading.isLoading = true;
    loading.errorMessage.reset();
    setState(std::move(loading));

    const LifeToken alive = lifeToken();
    const quint64 generation = m_contextGeneration;
    std::optional<QString> failure;
    try {
        const std::shared_ptr<AppConfigRepository> repository = m_repository();
        AppConfigState evaluated = co_await repository->getAppConfigState();
        if (!alive || m_disposed)
            co_return;
        if (generation == m_contextGeneration) {
            evaluated.isLoading = false;
            setState(std::move(evaluated));
        } else {
            AppConfigState current = state();
            current.isLoading = false;
            setState(std::move(current));
        }
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!alive || m_disposed)
        co_return;
    if (failure) {
        AppConfigState current = state();
        current.isLoading = false;
        current.errorMessage = failure;
        setState(std::move(current));
    }
    if (m_refreshQueued) {
        m_refreshQueued = false;
        co_await fetchConfig();
    }
}

QCoro::Task<> AppConfigNotifier::businessContextChanged()
{
    if (m_disposed)
        co_return;
    ++m_contextGeneration;
    AppConfigState next = state();
    next.features = AppFeatureFlags{};
    next.config = AppRemoteConfig{};
    next.maintenanceMode = false;
    next.maintenanceMessage.reset();
    next.maintenanceEndTime.reset();
    setState(std::move(next));
    co_await fetchConfig();
}

void AppConfigNotifier::lifecycleChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && !m_disposed)
        m_tasks.start(fetchConfig(), QStringLiteral("[AppConfig] resume"));
}

QCoro::Task<> AppConfigNotifier::remindLater()
{
    const std::shared_ptr<AppConfigRepository> repository = m_repository();
    co_await repository->remindLater();
}

QCoro::Task<bool> AppConfigNotifier::isPromptSuppressed()
{
    const std::shared_ptr<AppConfigRepository> repository = m_repository();
    co_return co_await repository->isPromptSuppressed();
}

QCoro::Task<> AppConfigNotifier::skipCurrentUpdate()
{
    if (m_disposed)
        co_return;
    if (state().updateRequired && state().severity > UpdateSeverity::recommended)
        co_return;
    if (!state().latestVersion)
        co_return;
    const LifeToken alive = lifeToken();
    const std::shared_ptr<AppConfigRepository> repository = m_repository();
    co_await repository->skipVersion(*state().latestVersion);
    if (!alive || m_disposed)
        co_return;
    AppConfigState next = state();
    next.severity = UpdateSeverity::optional;
    next.updateAvailable = false;
    next.updateRequired = false;
    setState(std::move(next));
}

void AppConfigNotifier::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    QObject::disconnect(m_lifecycleConnection);
}

const Provider<std::shared_ptr<AppConfigRefreshSchedule>> appConfigRefreshScheduleProvider(
    [](Ref &ref) {
        auto schedule = std::make_shared<AppConfigRefreshSchedule>(*ref.read(clockProvider));
        // Each tick reaches the holder current at that moment, a replaced one included.
        ProviderContainer *container = &ref.container();
        schedule->setTick([container] {
            const auto holder = container->notifier(appConfigProvider);
            holder->tasks().start(holder->fetchConfig(),
                                  QStringLiteral("[AppConfig] periodic refresh"));
        });
        return schedule;
    },
    ProviderOptions{QStringLiteral("appConfigRefreshScheduleProvider")});

const NotifierProvider<AppConfigNotifier> appConfigProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        auto notifier = std::make_shared<AppConfigNotifier>(
            [container] { return container->read(appConfigRepositoryProvider); },
            ref.read(appConfigRefreshScheduleProvider), ref.read(appLifecycleProvider));
        std::weak_ptr<AppConfigNotifier> weak = notifier;
        // The one place the business-change rule lives; the root view adds no trigger. It
        // runs after the session listeners return, once per change.
        ref.listen(
            sessionContextProvider, [weak](const AuthState *previous, const AuthState &next) {
                if (!previous || !isBusinessChange(*previous, next))
                    return;
                QTimer::singleShot(0, [weak] {
                    if (const auto holder = weak.lock())
                        holder->tasks().start(holder->businessContextChanged(),
                                              QStringLiteral("[AppConfig] business context"));
                });
            });
        ref.onDispose([weak] {
            if (const auto holder = weak.lock())
                holder->dispose();
        });
        return notifier;
    },
    ProviderOptions{QStringLiteral("appConfigProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
