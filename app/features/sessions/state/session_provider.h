#pragma once
// The till session every screen sees: the session the till works in, whether an action runs
// and the last error (without a leading "Exception: "). Failures never escape an action;
// callers read `error` afterwards. Beside it, the back office's session list and detail.

#include "data/models/money.h"
#include "data/models/session_closing.h"
#include "data/models/session_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class SessionRepository;

struct SessionState {
    std::optional<SessionModel> currentSession;
    bool isLoading = false;
    std::optional<QString> error;
    // The last opening was refused because the server already holds an open session for the
    // cashier: the till goes on with that one.
    bool alreadyOpen = false;

    bool hasOpenSession() const { return currentSession && currentSession->isOpen(); }
    double currentBalance() const { return centsToDouble(currentBalanceCents()); }
    double openingFloat() const { return centsToDouble(openingFloatCents()); }
    qint64 currentBalanceCents() const
    {
        return currentSession ? currentSession->currentBalanceValueCents() : 0;
    }
    qint64 openingFloatCents() const
    {
        return currentSession ? currentSession->openingFloatCents() : 0;
    }

    // A none keeps the old value; only the clear flags remove the session or the error.
    SessionState copyWith(std::optional<SessionModel> session = std::nullopt,
                          std::optional<bool> loading = std::nullopt,
                          std::optional<QString> newError = std::nullopt, bool clearSession = false,
                          bool clearError = false) const;
    bool operator==(const SessionState &) const = default;
};

class SessionNotifier : public Notifier<SessionState> {
public:
    using OnlineCheck = std::function<bool()>;

    SessionNotifier(std::shared_ptr<SessionRepository> repository, OnlineCheck isOnline);

    QCoro::Task<> loadCurrentSession();
    // After the server answered that a session is already open: the repository fetches the
    // current session past its copy, then the state is loaded. The fetch's failure is raised.
    QCoro::Task<> reloadCurrentSession();
    QCoro::Task<bool> openSession(std::optional<QString> locationId, std::optional<QString> notes,
                                  std::optional<QDateTime> openedAt,
                                  std::optional<Json> openingDenominations, Money openingBalance);
    // Closes the current session: `closing.sessionId` is set to its id.
    QCoro::Task<std::optional<SessionModel>> closeSession(SessionClosing closing);
    QCoro::Task<bool> cashIn(QString reason, Money amount);
    QCoro::Task<bool> cashOut(QString reason, Money amount);
    QCoro::Task<> refresh();
    // Raises the shown balance by an offline sale's net cash; the repository keeps its own.
    void updateBalanceForOfflineOrder(Money amount);

    // The failure's text with its first "Exception: " removed.
    static QString errorText(std::exception_ptr failure);

private:
    QCoro::Task<bool> recordMovement(QString type, QString reason, Money amount);

    std::shared_ptr<SessionRepository> m_repository;
    OnlineCheck m_isOnline;
};

// The list's criteria; the list screen sets it.
class PosSessionsFilterNotifier : public Notifier<PosSessionsFilter> {
public:
    PosSessionsFilterNotifier()
        : Notifier(PosSessionsFilter{})
    {}
    void set(PosSessionsFilter filter) { setState(std::move(filter)); }
};

extern const NotifierProvider<SessionNotifier> sessionProvider;
extern const Provider<bool> hasOpenSessionProvider;
extern const Provider<std::optional<SessionModel>> currentSessionProvider;
extern const NotifierProvider<PosSessionsFilterNotifier> posSessionsFilterProvider;
extern const FutureProvider<PaginatedSessions> posSessionsListProvider;
extern const Family<QString, FutureProvider<SessionModel>> posSessionDetailProvider;

} // namespace kelvra
