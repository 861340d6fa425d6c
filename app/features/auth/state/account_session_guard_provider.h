#pragma once
// Finds out while the program runs that the account session was ended elsewhere (revoked from
// another device, a token withdrawn by a server) and expires it here. Only a missing account
// token or a 401 of the authentication service or of the active backend ends the session;
// every other failure is logged and the session stays.

#include "foundation/constants/store_backend.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/busy_guard.h"
#include "foundation/utils/async/task_scope.h"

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
class SecureStorageService;

class AccountSessionGuard : public std::enable_shared_from_this<AccountSessionGuard> {
public:
    static constexpr std::chrono::seconds kInterval{60};

    // Ends the session; the provider passes the session holder's expireSession.
    using ExpireSession = std::function<QCoro::Task<>()>;

    // Create with std::make_shared: a running check keeps its guard alive.
    AccountSessionGuard(ProviderContainer &container, Clock &clock, bool signedIn,
                        std::optional<StoreBackend> backend, ExpireSession expire);
    ~AccountSessionGuard();
    AccountSessionGuard(const AccountSessionGuard &) = delete;
    AccountSessionGuard &operator=(const AccountSessionGuard &) = delete;

    // A check every 60 s, and one as soon as the current event has
    // been handled.
    void start();
    // Never raises. Returns at once when disposed, not signed in or already checking, so
    // overlapping calls (ticks, resume, the sessions screen) make one check.
    QCoro::Task<> check();
    void dispose();

    bool isSignedIn() const { return m_signedIn; }
    bool isDisposed() const { return m_disposed; }
    bool isBusy() const { return m_busy.isBusy(); }
    bool isStarted() const { return m_timer != nullptr; }
    // The checks the timer and the start scheduled.
    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<> runCheck();
    QCoro::Task<std::optional<QString>> activeToken(std::shared_ptr<SecureStorageService> storage);
    QCoro::Task<bool> isRevoked(QString accountToken, std::optional<QString> activeToken);

    ProviderContainer &m_container;
    Clock &m_clock;
    const bool m_signedIn;
    const std::optional<StoreBackend> m_backend;
    ExpireSession m_expire;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_disposed = false;
    BusyFlag m_busy;
    TaskScope m_tasks;
};

// Rebuilt (the old guard disposed) whenever the session's signed-in flag, selected store,
// its backend or the staff member changes; started only while signed in. Not store-scoped:
// the clear-all keeps it. The root view keeps it alive.
extern const Provider<std::shared_ptr<AccountSessionGuard>> accountSessionGuardProvider;

} // namespace kelvra
