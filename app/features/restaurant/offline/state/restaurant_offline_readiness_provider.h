#pragma once
// Whether this cash point can take offline cash, and why not: re-checks the prepared context
// whenever the connection, the drawer, the menu or the restaurant settings change, and keeps
// it fresh while online (a download every 300 to 360 s, counted on the clock's 60 s ticks).
// One refresh run at a time; callers share it, and a request made during a run makes the run
// go round again.

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class RestaurantOfflineSales;

struct RestaurantOfflineReadiness {
    std::optional<QDateTime> preparedAt; // local time
    std::optional<QString> currency;
    // Why offline cash is not ready, or what is being done.
    std::optional<QString> message;
    // The last refresh failed but the previous download is still usable.
    std::optional<QString> warning;
    bool refreshing = false;

    bool isReady() const { return preparedAt.has_value() && !message.has_value(); }
    bool operator==(const RestaurantOfflineReadiness &) const = default;
};

class RestaurantOfflineReadinessNotifier final : public Notifier<RestaurantOfflineReadiness> {
public:
    // What the notifier reads of the rest of the program, looked up at each use.
    struct Links {
        std::function<bool()> online;
        std::function<CashDrawerState()> drawer;
        // CashDrawerNotifier::load of the current drawer holder.
        std::function<QCoro::Task<>()> drawerReload;
        // The cash terminal chosen on this device; storage failures propagate.
        std::function<QCoro::Task<std::optional<QString>>()> terminal;
    };

    static constexpr std::chrono::seconds kTickPeriod{60};
    static constexpr std::chrono::seconds kDownloadAge{300};

    // Without a restaurant staff session: never refreshes, and requireReady fails with its
    // message.
    RestaurantOfflineReadinessNotifier();
    // `restaurantCurrency`: the selected store's currency, none when it has none.
    RestaurantOfflineReadinessNotifier(std::shared_ptr<RestaurantOfflineSales> engine,
                                       std::optional<QString> restaurantCurrency, Links links,
                                       Clock &clock);
    ~RestaurantOfflineReadinessNotifier() override;

    static QString startingMessage() { return QStringLiteral("Checking offline readiness..."); }
    static QString disabledMessage()
    {
        return QStringLiteral("Sign in and select a restaurant staff session.");
    }
    static QString invalidatedMessage()
    {
        return QStringLiteral("Offline setup changed. Refreshing offline data...");
    }
    static QString unreachableMessage()
    {
        return QStringLiteral("Cannot reach the server. Check connectivity; offline data will "
                              "refresh automatically when connected.");
    }
    static QString staleDownloadWarning()
    {
        return QStringLiteral("Could not refresh offline data. Using the last valid download. ");
    }
    // The sentence a failure is shown as: a state error's own, a request failure's answer
    // "message" (else unreachableMessage()), else "Could not verify offline readiness: " and
    // the failure's text.
    static QString failureMessage(std::exception_ptr failure);

    bool isDisabled() const { return !m_engine; }
    // No run pending and nothing of the notifier's own still running.
    bool isIdle() const { return !m_pending && m_tasks.isIdle(); }

    // Completes when the shared run ends; a run already going is joined.
    QCoro::Task<> refresh(bool download = true, bool invalidate = false);
    // Completes when offline cash is ready, else throws the reason (a
    // RestaurantOfflineStateError for the sentences of the engine and the drawer).
    QCoro::Task<> requireReady();
    // No download started yet, or the last one started 300 s or more ago.
    bool refreshDue() const;

    // The 60 s ticks and the first refresh, queued to run right after this call.
    void start();
    // refresh() without waiting, owned by the notifier (the listeners' and the ticks' way in).
    void refreshInBackground(bool download, bool invalidate);
    // Stops the ticks; every step still running goes no further than its next check.
    void dispose();

private:
    bool live(const LifeToken &life) const { return life && !m_disposed; }
    QCoro::Task<> runRefresh(std::shared_ptr<SharedResult<void>> run, bool download,
                             bool invalidate);
    QCoro::Task<> refreshLoop(bool download, bool invalidate);
    QCoro::Task<> checkAndRefresh(bool download);
    // The prepared context usable with the drawer as it stands; a state error removes it.
    QCoro::Task<Json> check();
    void showReady(const Json &context, std::optional<QString> warning);
    void showNotReady(QString message);

    std::shared_ptr<RestaurantOfflineSales> m_engine;
    std::optional<QString> m_restaurantCurrency;
    Links m_links;
    Clock *m_clock = nullptr;
    std::unique_ptr<ClockTimer> m_timer;
    std::shared_ptr<SharedResult<void>> m_pending;
    bool m_rerunRequested = false;
    bool m_runDownloads = false;
    int m_generation = 0;
    std::optional<QDateTime> m_lastDownloadStart;
    bool m_disposed = false;
    TaskScope m_tasks;
};

// The notifier of the session reduced to (selected store, staff member, backend, store
// currency, account): disabled unless the store is on the restaurant backend and a staff
// member is signed in. Kept alive by the application root. Store-scoped.
extern const NotifierProvider<RestaurantOfflineReadinessNotifier>
    restaurantOfflineReadinessProvider;

} // namespace kelvra
