#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "features/restaurant/common/state/restaurant_change_signals_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QStringList>

#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kReadinessAssignTerminalMessage =
    u"Assign this register to a cash terminal, then open its drawer session."_s;
const QString kReadinessOpenDrawerMessage =
    u"Open the assigned cash drawer session to enable offline cash."_s;

// Loaded, not loading, not saving and without error: what the drawer says can be trusted.
bool readinessDrawerSettled(const CashDrawerState &drawer)
{
    return drawer.loaded && !drawer.isLoading && !drawer.isSaving && !drawer.error;
}

// The drawer as readiness follows it: (settled, session id, terminal id, currency).
struct ReadinessDrawerSignal {
    bool settled = false;
    std::optional<QString> sessionId;
    std::optional<QString> terminalId;
    QString currency;
};

ReadinessDrawerSignal readinessDrawerSignal(const CashDrawerState &drawer)
{
    return {readinessDrawerSettled(drawer), drawer.sessionId(), drawer.terminalId,
            drawer.currency()};
}

auto readinessMenuSignal(const RestaurantMenuState &menu)
{
    return std::tie(menu.lastUpdated, menu.menus);
}

auto readinessMenuAdminSignal(const MenuAdminState &admin)
{
    return std::tie(admin.menus, admin.categories, admin.items, admin.modifierGroups);
}

auto readinessSettingsSignal(const RestaurantSettingsState &settings)
{
    return std::tie(settings.profile, settings.settings, settings.taxConfig, settings.stations);
}

// The session values a notifier is made for.
struct ReadinessScope {
    QString storeId;
    QString staffId;
    bool restaurantBackend = false;
    std::optional<QString> currency;
    QString accountId;
    bool operator==(const ReadinessScope &) const = default;
};

ReadinessScope readinessScopeOf(const AuthState &auth)
{
    ReadinessScope scope;
    if (const auto &store = auth.selectedStore()) {
        scope.storeId = store->id();
        scope.currency = store->currency();
    }
    if (auth.staff())
        scope.staffId = auth.staff()->id();
    scope.restaurantBackend = auth.selectedStoreBackend() == StoreBackend::restaurant;
    scope.accountId = restaurantOfflineAccountId(auth);
    return scope;
}

} // namespace

RestaurantOfflineReadinessNotifier::RestaurantOfflineReadinessNotifier()
    : Notifier<RestaurantOfflineReadiness>(RestaurantOfflineReadiness{.preparedAt = std::nullopt,
                                                                      .currency = std::nullopt,
                                                                      .message = disabledMessage(),
                                                                      .warning = std::nullopt,
                                                                      .refreshing = false})
{}

RestaurantOfflineReadinessNotifier::RestaurantOfflineReadinessNotifier(
    std::shared_ptr<RestaurantOfflineSales> engine, std::optional<QString> restaurantCurrency,
    Links links, Clock &clock)
    : Notifier<RestaurantOfflineReadiness>(RestaurantOfflineReadiness{.preparedAt = std::nullopt,
                                                                      .currency = std::nullopt,
                                                                      .message = startingMessage(),
                                                                      .warning = std::nullopt,
                                                                      .refreshing = false})
    , m_engine(std::move(engine))
    , m_restaurantCurrency(std::move(restaurantCurrency))
    , m_links(std::move(links))
    , m_clock(&clock)
{}

RestaurantOfflineReadinessNotifier::~RestaurantOfflineReadinessNotifier()
{
    dispose();
}

void RestaurantOfflineReadinessNotifier::start()
{
    if (isDisabled() || m_disposed || m_timer)
        return;
    const LifeToken life = lifeToken();
    m_timer = m_clock->createTimer();
    // Each tick runs from the event loop, outside the timer's own call.
    m_timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(kTickPeriod), true,
                   [this, life] {
                       QMetaObject::invokeMethod(
                           QCoreApplication::instance(),
                           [this, life] {
                               if (live(life))
                                   refreshInBackground(refreshDue(), false);
                           },
                           Qt::QueuedConnection);
                   });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, life] {
            if (live(life))
                refreshInBackground(true, false);
        },
        Qt::QueuedConnection);
}

void RestaurantOfflineReadinessNotifier::dispose()
{
    m_disposed = true;
    m_timer.reset();
    m_tasks.end();
}

void RestaurantOfflineReadinessNotifier::refreshInBackground(bool download, bool invalidate)
{
    if (isDisabled() || m_disposed)
        return;
    m_tasks.start(refresh(download, invalidate), u"[OfflineReadiness] refresh"_s);
}

bool RestaurantOfflineReadinessNotifier::refreshDue() const
{
    if (!m_lastDownloadStart)
        return true;
    const qint64 age = m_lastDownloadStart->msecsTo(m_clock->now());
    return age >= std::chrono::duration_cast<std::chrono::milliseconds>(kDownloadAge).count();
}

QString RestaurantOfflineReadinessNotifier::failureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RestaurantOfflineStateError &refusal) {
        return refusal.message();
    } catch (const RequestFailure &request) {
        return answerMessageOr(request, unreachableMessage());
    } catch (...) {
    }
    return u"Could not verify offline readiness: "_s + userMessage(failure);
}

void RestaurantOfflineReadinessNotifier::showReady(const Json &context,
                                                   std::optional<QString> warning)
{
    RestaurantOfflineReadiness ready;
    const Json &preparedAt = json::member(context, "prepared_at");
    if (preparedAt.is_string()) {
        const QDateTime stamp = QDateTime::fromString(json::textOf(preparedAt), Qt::ISODateWithMs);
        if (stamp.isValid())
            ready.preparedAt = stamp.toLocalTime();
    }
    const Json &currency = json::member(context, "currency");
    if (currency.is_string())
        ready.currency = json::textOf(currency);
    ready.warning = std::move(warning);
    setState(std::move(ready));
}

void RestaurantOfflineReadinessNotifier::showNotReady(QString message)
{
    RestaurantOfflineReadiness notReady;
    notReady.message = std::move(message);
    setState(std::move(notReady));
}

QCoro::Task<> RestaurantOfflineReadinessNotifier::refresh(bool download, bool invalidate)
{
    const LifeToken life = lifeToken();
    if (!live(life) || isDisabled())
        co_return;
    if (invalidate) {
        ++m_generation;
        m_rerunRequested = true;
        showNotReady(invalidatedMessage());
    }
    std::shared_ptr<SharedResult<void>> run = m_pending;
    if (run) {
        // A run that does not download goes round once more to do so.
        if (download && !m_runDownloads)
            m_rerunRequested = true;
    } else {
        m_runDownloads = download;
        run = std::make_shared<SharedResult<void>>();
        m_pending = run;
        m_tasks.start(runRefresh(run, download, invalidate), u"[OfflineReadiness] run"_s);
    }
    co_await run->wait();
}

QCoro::Task<>
RestaurantOfflineReadinessNotifier::runRefresh(std::shared_ptr<SharedResult<void>> run,
                                               bool download, bool invalidate)
{
    const LifeToken life = lifeToken();
    try {
        auto loop = refreshLoop(download, invalidate);
        co_await std::move(loop);
    } catch (...) {
        if (live(life))
            showNotReady(failureMessage(std::current_exception()));
    }
    if (life && m_pending == run)
        m_pending.reset();
    run->setDone();
}

QCoro::Task<> RestaurantOfflineReadinessNotifier::refreshLoop(bool download, bool invalidate)
{
    const LifeToken life = lifeToken();
    bool passDownloads = download;
    bool passInvalidates = invalidate;
    for (;;) {
        m_rerunRequested = false;
        const int generation = m_generation;
        if (passInvalidates) {
            const auto engine = m_engine;
            auto invalidating = engine->invalidatePreparation();
            co_await std::move(invalidating);
            if (!live(life))
                co_return;
        }
        auto pass = checkAndRefresh(passDownloads);
        co_await std::move(pass);
        if (!live(life))
            co_return;
        const bool overtaken = m_generation != generation;
        if (!m_rerunRequested && !overtaken)
            co_return;
        passInvalidates = overtaken;
        passDownloads = true;
        m_runDownloads = true;
    }
}

QCoro::Task<> RestaurantOfflineReadinessNotifier::checkAndRefresh(bool download)
{
    const LifeToken life = lifeToken();
    const auto engine = m_engine;
    if (download && m_links.online()) {
        // Failed attempts count too: the next one waits its turn all the same.
        m_lastDownloadStart = m_clock->now();
        auto reloading = m_links.drawerReload();
        co_await std::move(reloading);
        if (!live(life))
            co_return;
    }

    std::optional<Json> context;
    std::exception_ptr checkFailure;
    try {
        auto checking = check();
        context = co_await std::move(checking);
    } catch (...) {
        checkFailure = std::current_exception();
    }
    if (!live(life))
        co_return;
    if (context)
        showReady(*context, std::nullopt);
    else
        showNotReady(failureMessage(checkFailure));

    if (!download || !m_links.online())
        co_return;
    const CashDrawerState drawer = m_links.drawer();
    if (readinessDrawerSettled(drawer) && !drawer.isOpen())
        co_return;
    const int generation = m_generation;
    RestaurantOfflineReadiness downloading = state();
    downloading.refreshing = true;
    downloading.warning.reset();
    setState(std::move(downloading));

    std::exception_ptr downloadFailure;
    try {
        auto terminalReading = m_links.terminal();
        const std::optional<QString> terminalId = co_await std::move(terminalReading);
        if (!live(life))
            co_return;
        auto preparing = engine->prepare(terminalId);
        co_await std::move(preparing);
        if (!live(life))
            co_return;
        auto checking = check();
        const Json fresh = co_await std::move(checking);
        if (live(life) && m_generation == generation)
            showReady(fresh, std::nullopt);
        co_return;
    } catch (...) {
        downloadFailure = std::current_exception();
    }
    // An invalidation overtook this download: its pass after this one decides.
    if (!live(life) || m_generation != generation)
        co_return;
    const std::optional<int> status = failureStatus(downloadFailure);
    if (status && *status >= 400 && *status <= 499) {
        auto invalidating = engine->invalidatePreparation();
        co_await std::move(invalidating);
        context.reset();
    }
    if (context) {
        std::exception_ptr recheckFailure;
        try {
            auto checking = check();
            context = co_await std::move(checking);
        } catch (...) {
            recheckFailure = std::current_exception();
        }
        if (recheckFailure) {
            if (live(life))
                showNotReady(failureMessage(recheckFailure));
            co_return;
        }
    }
    if (!live(life))
        co_return;
    if (context)
        showReady(*context, staleDownloadWarning() + failureMessage(downloadFailure));
    else
        showNotReady(failureMessage(downloadFailure));
}

QCoro::Task<Json> RestaurantOfflineReadinessNotifier::check()
{
    const auto engine = m_engine;
    const CashDrawerState drawer = m_links.drawer();
    if (readinessDrawerSettled(drawer) && !drawer.isOpen()) {
        const QString refusal = drawer.needsAssignment() ? kReadinessAssignTerminalMessage
                                                         : kReadinessOpenDrawerMessage;
        auto invalidating = engine->invalidatePreparation();
        co_await std::move(invalidating);
        throw RestaurantOfflineStateError(refusal);
    }
    const std::optional<QString> sessionId =
        drawer.loaded && drawer.isOpen() ? drawer.sessionId() : std::nullopt;
    std::exception_ptr refusal;
    try {
        auto requiring = engine->requirePreparedContext(m_restaurantCurrency, sessionId);
        co_return co_await std::move(requiring);
    } catch (const RestaurantOfflineStateError &) {
        refusal = std::current_exception();
    }
    // An unusable context is not kept to be tried again.
    auto invalidating = engine->invalidatePreparation();
    co_await std::move(invalidating);
    std::rethrow_exception(refusal);
}

QCoro::Task<> RestaurantOfflineReadinessNotifier::requireReady()
{
    const LifeToken life = lifeToken();
    if (isDisabled())
        throw RestaurantOfflineStateError(state().message.value_or(disabledMessage()));
    if (const std::shared_ptr<SharedResult<void>> run = m_pending)
        co_await run->wait();
    if (!life)
        throw RestaurantOfflineStateError(u"Select the original restaurant and staff session."_s);
    std::optional<Json> context;
    std::exception_ptr failure;
    try {
        auto checking = check();
        context = co_await std::move(checking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (live(life))
            showNotReady(failureMessage(failure));
        std::rethrow_exception(failure);
    }
    if (live(life))
        showReady(*context, std::nullopt);
}

const NotifierProvider<RestaurantOfflineReadinessNotifier> restaurantOfflineReadinessProvider(
    [](Ref &ref) {
        const ReadinessScope scope = ref.watchSelect(sessionContextProvider, readinessScopeOf);
        if (!scope.restaurantBackend || scope.storeId.isEmpty() || scope.staffId.isEmpty())
            return std::make_shared<RestaurantOfflineReadinessNotifier>();

        std::shared_ptr<RestaurantOfflineSales> engine = ref.watch(restaurantOfflineSalesProvider);
        ProviderContainer *container = &ref.container();
        RestaurantOfflineReadinessNotifier::Links links;
        links.online = [container] { return container->read(isOnlineProvider); };
        links.drawer = [container] { return container->read(cashDrawerProvider); };
        links.drawerReload = [container] {
            return container->notifier(cashDrawerProvider)->load();
        };
        // The same source the engine checks a context's terminal against.
        links.terminal = [container, restaurantId = scope.storeId] {
            return container->read(secureStorageProvider)
                ->readRequired(StorageKeys::restaurantCashTerminal(restaurantId));
        };
        auto notifier = std::make_shared<RestaurantOfflineReadinessNotifier>(
            std::move(engine), scope.currency, std::move(links), *ref.read(clockProvider));
        const std::weak_ptr<RestaurantOfflineReadinessNotifier> weak = notifier;

        ref.listen(isOnlineProvider, [weak](const bool *, const bool &online) {
            if (const auto held = weak.lock())
                held->refreshInBackground(online, false);
        });
        ref.listen(cashDrawerProvider, [weak](const CashDrawerState *previous,
                                              const CashDrawerState &next) {
            const auto held = weak.lock();
            if (!held)
                return;
            const ReadinessDrawerSignal now = readinessDrawerSignal(next);
            if (!now.settled)
                return;
            const std::optional<ReadinessDrawerSignal> before =
                previous ? std::optional(readinessDrawerSignal(*previous)) : std::nullopt;
            if (!before || !before->settled)
                held->refreshInBackground(true, false);
            else if (before->sessionId != now.sessionId || before->terminalId != now.terminalId ||
                     before->currency != now.currency)
                held->refreshInBackground(true, true);
        });
        // Menus and settings feed the prepared catalogue and pricing: a change while online
        // makes the stored context stale.
        auto changedOnline = [weak, container] {
            const auto held = weak.lock();
            if (held && container->read(isOnlineProvider))
                held->refreshInBackground(true, true);
        };
        ref.listen(restaurantMenuProvider, [changedOnline](const RestaurantMenuState *previous,
                                                           const RestaurantMenuState &next) {
            if (!previous || readinessMenuSignal(*previous) != readinessMenuSignal(next))
                changedOnline();
        });
        ref.listen(menuAdminProvider, [changedOnline](const MenuAdminState *previous,
                                                      const MenuAdminState &next) {
            if (!previous || readinessMenuAdminSignal(*previous) != readinessMenuAdminSignal(next))
                changedOnline();
        });
        ref.listen(restaurantSettingsProvider, [changedOnline](
                                                   const RestaurantSettingsState *previous,
                                                   const RestaurantSettingsState &next) {
            if (!previous || readinessSettingsSignal(*previous) != readinessSettingsSignal(next))
                changedOnline();
        });
        // A kitchen station or its routing changed: the stored context is stale whatever the
        // connection says.
        ref.listen(restaurantSetupChangedProvider, [weak](const int *, const int &) {
            if (const auto held = weak.lock())
                held->refreshInBackground(true, true);
        });
        ref.onDispose([weak] {
            if (const auto held = weak.lock())
                held->dispose();
        });
        notifier->start();
        return notifier;
    },
    ProviderOptions{u"restaurantOfflineReadinessProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
