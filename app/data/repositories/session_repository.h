#pragma once
// The one place that reads and changes the cashier's till session. It keeps the current
// session in memory (trusted for under a minute) and under "current_session" in the cache
// (a day), and while the backend cannot be reached it opens, closes and records cash
// movements on the device and queues each in the outbox for the replay.
//
// Every write carries one request id from its first attempt on: the id it would be queued
// under (the offline session or movement id, the session id of a closing), sent online as
// "Idempotency-Key" so a write whose answer was lost is applied once.

#include "data/api/endpoints/session_api.h"
#include "data/models/session_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AppDatabase;
class Clock;

// The server's refusal of a session write (a status from 400 to 499). Its what() is the
// sentence shown, the server's message or the write's fixed one; the status and the server's
// own message stay for the holder's decisions.
class SessionRefusal : public std::runtime_error {
public:
    SessionRefusal(const QString &sentence, int status, std::optional<QString> serverMessage)
        : std::runtime_error(sentence.toStdString())
        , m_status(status)
        , m_serverMessage(std::move(serverMessage))
    {}

    int status() const { return m_status; }
    const std::optional<QString> &serverMessage() const { return m_serverMessage; }

private:
    int m_status;
    std::optional<QString> m_serverMessage;
};

class SessionRepository : public std::enable_shared_from_this<SessionRepository> {
public:
    using OnlineCheck = std::function<bool()>;

    static constexpr int kSessionFreshSeconds = 60;
    static constexpr int kSessionCacheTtlSeconds = 86400;

    SessionRepository(std::shared_ptr<SessionApi> api, std::shared_ptr<AppDatabase> database,
                      OnlineCheck isOnline, Clock &clock);

    // "offline_" + a random UUID.
    static QString newOfflineId();

    QCoro::Task<std::optional<SessionModel>> getCurrentSession(bool forceRefresh = false);
    QCoro::Task<SessionModel> openSession(std::optional<QString> locationId,
                                          std::optional<QString> notes,
                                          std::optional<QDateTime> openedAt,
                                          std::optional<Json> openingDenominations,
                                          Money openingBalance);
    // Sent under the session's id as its request id.
    QCoro::Task<SessionModel> closeSession(SessionClosing closing);
    QCoro::Task<CashMovement> recordCashMovement(QString reason, QString sessionId, QString type,
                                                 Money amount);
    // The net cash of an offline sale raises the known session's balance.
    QCoro::Task<> updateBalanceForOfflineOrder(Money amount);
    QCoro::Task<SessionModel> getSessionDetail(QString id);
    QCoro::Task<PaginatedSessions> getSessionsPaginated(std::optional<QString> status);
    QCoro::Task<SessionModel> forceCloseSession(QString stepUpToken, std::optional<QString> notes,
                                                QString reason, QString sessionId,
                                                Money closingBalance);
    // Forgets the memory copy and deletes "current_session".
    QCoro::Task<> clearCache();

    // The balance after adding `delta` (cents arithmetic): expected cash moves when the
    // session has it, else the current balance.
    static SessionModel withBalanceChange(const SessionModel &session, Money delta);

private:
    bool isOnline() const;
    bool isFresh() const;
    void remember(const SessionModel &session);
    void forget();
    QCoro::Task<std::optional<SessionModel>> readLocal();
    QCoro::Task<> writeLocal(SessionModel session);
    QCoro::Task<> deleteLocal();
    QCoro::Task<std::optional<SessionModel>> knownSession();
    QCoro::Task<bool> hasPendingOutboxRow(QString entityLocalId);
    QCoro::Task<SessionModel> createOfflineSession(QString offlineId,
                                                   std::optional<QString> locationId,
                                                   std::optional<QString> notes,
                                                   std::optional<Json> openingDenominations,
                                                   Money openingBalance);
    // `known`: the session as the till knew it before the closing began.
    QCoro::Task<SessionModel> closeOfflineSession(std::optional<SessionModel> known,
                                                  SessionClosing closing, bool queue);
    QCoro::Task<CashMovement> recordOfflineCashMovement(QString offlineId, QString reason,
                                                        QString sessionId, QString type,
                                                        Money amount);

    std::shared_ptr<SessionApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    Clock &m_clock;
    std::optional<SessionModel> m_memory;
    std::optional<QDateTime> m_memoryTime;
};

} // namespace kelvra
