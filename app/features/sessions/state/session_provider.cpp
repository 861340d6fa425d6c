#include "features/sessions/state/session_provider.h"

#include "data/repositories/session_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/connectivity_service.h"
#include "session/entries/session_repository_provider.h"

#include <exception>

namespace kelvra {

SessionState SessionState::copyWith(std::optional<SessionModel> session,
                                    std::optional<bool> loading, std::optional<QString> newError,
                                    bool clearSession, bool clearError) const
{
    SessionState out = *this;
    if (clearSession)
        out.currentSession.reset();
    else if (session)
        out.currentSession = std::move(session);
    if (loading)
        out.isLoading = *loading;
    if (clearError)
        out.error.reset();
    else if (newError)
        out.error = std::move(newError);
    return out;
}

SessionNotifier::SessionNotifier(std::shared_ptr<SessionRepository> repository,
                                 OnlineCheck isOnline)
    : Notifier(SessionState{})
    , m_repository(std::move(repository))
    , m_isOnline(std::move(isOnline))
{}

namespace {

// The server refuses an opening when the cashier already has an open session with a 4xx
// like any other refusal and no code of its own: only its message tells this one apart.
bool sessionAlreadyOpen(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SessionRefusal &refusal) {
        return refusal.serverMessage() && refusal.serverMessage()->toLower().contains(
                                              QLatin1String("already have an open session"));
    } catch (...) {
    }
    return false;
}

} // namespace

QString SessionNotifier::errorText(std::exception_ptr failure)
{
    return userMessage(std::move(failure), {.dropInnerPrefix = true});
}

QCoro::Task<> SessionNotifier::loadCurrentSession()
{
    const LifeToken alive = lifeToken();
    auto repository = m_repository;
    setState(state().copyWith(std::nullopt, true, std::nullopt, false, true));
    std::exception_ptr failure;
    try {
        auto read = repository->getCurrentSession();
        const std::optional<SessionModel> session = co_await std::move(read);
        if (!alive)
            co_return;
        const bool offline = !(m_isOnline && m_isOnline());
        if (!session && state().hasOpenSession() && offline) {
            // The repository may have lost its copies; the known open session stays.
            setState(state().copyWith(std::nullopt, false));
            co_return;
        }
        setState(state().copyWith(session, false, std::nullopt, !session));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        setState(state().copyWith(std::nullopt, false, errorText(failure)));
}

QCoro::Task<> SessionNotifier::reloadCurrentSession()
{
    const LifeToken alive = lifeToken();
    auto repository = m_repository;
    auto reread = repository->getCurrentSession(true);
    co_await std::move(reread);
    if (!alive)
        co_return;
    co_await loadCurrentSession();
}

QCoro::Task<bool> SessionNotifier::openSession(std::optional<QString> locationId,
                                               std::optional<QString> notes,
                                               std::optional<QDateTime> openedAt,
                                               std::optional<Json> openingDenominations,
                                               Money openingBalance)
{
    const LifeToken alive = lifeToken();
    auto repository = m_repository;
    setState(state().copyWith(std::nullopt, true, std::nullopt, false, true));
    std::exception_ptr failure;
    try {
        auto open = repository->openSession(locationId, notes, openedAt, openingDenominations,
                                            openingBalance);
        const SessionModel session = co_await std::move(open);
        if (alive) {
            SessionState next = state().copyWith(session, false);
            next.alreadyOpen = false;
            setState(std::move(next));
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        SessionState next = state().copyWith(std::nullopt, false, errorText(failure));
        next.alreadyOpen = sessionAlreadyOpen(failure);
        setState(std::move(next));
    }
    co_return false;
}

QCoro::Task<std::optional<SessionModel>> SessionNotifier::closeSession(SessionClosing closing)
{
    if (!state().currentSession) {
        setState(state().copyWith(std::nullopt, std::nullopt,
                                  QStringLiteral("No open session to close")));
        co_return std::nullopt;
    }
    const LifeToken alive = lifeToken();
    auto repository = m_repository;
    closing.sessionId = state().currentSession->id();
    setState(state().copyWith(std::nullopt, true, std::nullopt, false, true));
    std::exception_ptr failure;
    try {
        auto close = repository->closeSession(closing);
        const SessionModel closed = co_await std::move(close);
        if (alive)
            setState(state().copyWith(std::nullopt, false, std::nullopt, true));
        co_return closed;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        setState(state().copyWith(std::nullopt, false, errorText(failure)));
    co_return std::nullopt;
}

QCoro::Task<bool> SessionNotifier::cashIn(QString reason, Money amount)
{
    return recordMovement(QStringLiteral("cash_in"), std::move(reason), amount);
}

QCoro::Task<bool> SessionNotifier::cashOut(QString reason, Money amount)
{
    return recordMovement(QStringLiteral("cash_out"), std::move(reason), amount);
}

QCoro::Task<bool> SessionNotifier::recordMovement(QString type, QString reason, Money amount)
{
    if (!state().currentSession) {
        setState(state().copyWith(std::nullopt, std::nullopt, QStringLiteral("No open session")));
        co_return false;
    }
    const LifeToken alive = lifeToken();
    auto repository = m_repository;
    const QString sessionId = state().currentSession->id();
    setState(state().copyWith(std::nullopt, true, std::nullopt, false, true));
    std::exception_ptr failure;
    try {
        auto record = repository->recordCashMovement(reason, sessionId, type, amount);
        co_await std::move(record);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return !failure;
    if (failure) {
        setState(state().copyWith(std::nullopt, false, errorText(failure)));
        co_return false;
    }
    co_await loadCurrentSession();
    co_return true;
}

QCoro::Task<> SessionNotifier::refresh()
{
    const LifeToken alive = lifeToken();
    auto repository = m_repository;
    auto clearing = repository->clearCache();
    co_await std::move(clearing);
    if (!alive)
        co_return;
    co_await loadCurrentSession();
}

void SessionNotifier::updateBalanceForOfflineOrder(Money amount)
{
    if (!state().currentSession)
        return;
    SessionState next = state();
    next.currentSession = SessionRepository::withBalanceChange(*state().currentSession, amount);
    setState(std::move(next));
}

const NotifierProvider<SessionNotifier> sessionProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.watch(connectivityServiceProvider);
        return std::make_shared<SessionNotifier>(
            ref.watch(sessionRepositoryProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); });
    },
    ProviderOptions{QStringLiteral("sessionProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<bool>
    hasOpenSessionProvider([](Ref &ref) { return ref.watch(sessionProvider).hasOpenSession(); },
                           ProviderOptions{QStringLiteral("hasOpenSessionProvider")});

const Provider<std::optional<SessionModel>>
    currentSessionProvider([](Ref &ref) { return ref.watch(sessionProvider).currentSession; },
                           ProviderOptions{QStringLiteral("currentSessionProvider")});

const NotifierProvider<PosSessionsFilterNotifier>
    posSessionsFilterProvider([](Ref &) { return std::make_shared<PosSessionsFilterNotifier>(); },
                              ProviderOptions{QStringLiteral("posSessionsFilterProvider")});

const FutureProvider<PaginatedSessions> posSessionsListProvider(
    [](Ref &ref) -> QCoro::Task<PaginatedSessions> {
        const std::optional<QString> status = ref.watch(posSessionsFilterProvider).status;
        auto repository = ref.watch(sessionRepositoryProvider);
        auto page = repository->getSessionsPaginated(status);
        co_return co_await std::move(page);
    },
    ProviderOptions{QStringLiteral("posSessionsListProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<SessionModel>> posSessionDetailProvider(
    [](Ref &ref, QString id) -> QCoro::Task<SessionModel> {
        auto repository = ref.watch(sessionRepositoryProvider);
        auto detail = repository->getSessionDetail(id);
        co_return co_await std::move(detail);
    },
    ProviderOptions{QStringLiteral("posSessionDetailProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
