#include "data/repositories/session_repository.h"

#include "data/api/request_failure.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QUuid>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace kelvra {

Q_LOGGING_CATEGORY(lcSessionRepository, "kelvra.SessionRepository")

namespace {

const QString kSessionBackdatedOpenMessage =
    QStringLiteral("Cannot open a backdated session while offline. Please retry when connected.");
const QString kSessionBackdatedCloseMessage = QStringLiteral(
    "Cannot close a session with a backdated time while offline. Please retry when connected.");

[[noreturn]] void sessionFail(const QString &sentence)
{
    throw std::runtime_error(sentence.toStdString());
}

// The answer body's "message" when it is a text.
std::optional<QString> sessionServerMessage(const RequestFailure &failure)
{
    if (failure.response() && failure.response()->body.is_object()) {
        const Json &message = json::member(failure.response()->body, "message");
        if (message.is_string())
            return json::textOf(message);
    }
    return std::nullopt;
}

int sessionFailureStatus(const RequestFailure &failure)
{
    return failure.response() ? failure.response()->statusCode : 0;
}

bool sessionIsRefusal(const RequestFailure &failure)
{
    const int status = sessionFailureStatus(failure);
    return status >= 400 && status <= 499;
}

// A refusal's sentence: the server's message, else the write's own.
[[noreturn]] void sessionRefuse(const RequestFailure &failure, const QString &fallback)
{
    const std::optional<QString> message = sessionServerMessage(failure);
    throw SessionRefusal(message.value_or(fallback), sessionFailureStatus(failure), message);
}

const Json &sessionData(const Json &body)
{
    return json::member(body, "data");
}

SessionModel sessionFromData(const Json &body)
{
    const Json &data = sessionData(body);
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("Session answer: \"data\" is not an object"));
    return SessionModel::fromJson(data);
}

QString sessionMoneyText(const Money &amount)
{
    return amount.amountText();
}

// Local time without a zone designator.
std::string sessionLocalText(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

std::int64_t sessionTextInt(const Json &meta, const char *key, std::int64_t fallback)
{
    const Json &value = json::member(meta, key);
    if (value.is_null())
        return fallback;
    if (!value.is_number())
        throw RecordFormatException(
            QStringLiteral("Session page: \"%1\" is not a number").arg(QLatin1String(key)));
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // Checked before the cast, which would overflow past the qint64 range.
    const double real = std::trunc(value.get<double>());
    if (!(std::fabs(real) < 9.2e18))
        throw RecordFormatException(
            QStringLiteral("Session page: \"%1\" is out of range").arg(QLatin1String(key)));
    return static_cast<std::int64_t>(real);
}

} // namespace

SessionRepository::SessionRepository(std::shared_ptr<SessionApi> api,
                                     std::shared_ptr<AppDatabase> database, OnlineCheck isOnline,
                                     Clock &clock)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
{}

QString SessionRepository::newOfflineId()
{
    return QLatin1String(SessionModel::kOfflineIdPrefix) +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool SessionRepository::isOnline() const
{
    return m_isOnline && m_isOnline();
}

bool SessionRepository::isFresh() const
{
    return m_memory && m_memoryTime &&
           m_memoryTime->msecsTo(m_clock.now()) < kSessionFreshSeconds * 1000;
}

void SessionRepository::remember(const SessionModel &session)
{
    m_memory = session;
    m_memoryTime = m_clock.now();
}

void SessionRepository::forget()
{
    m_memory.reset();
    m_memoryTime.reset();
}

SessionModel SessionRepository::withBalanceChange(const SessionModel &session, Money delta)
{
    const Money changed =
        Money::fromCents(session.currentBalanceValueCents(), delta.currency()) + delta;
    const std::optional<std::int64_t> balance = changed.cents();
    SessionModel::Changes changes;
    if (session.expectedCashCents())
        changes.expectedCashCents = balance;
    else
        changes.currentBalanceCents = balance;
    return session.copyWith(changes);
}

QCoro::Task<std::optional<SessionModel>> SessionRepository::readLocal()
{
    auto self = shared_from_this();
    if (!m_database)
        co_return std::nullopt;
    try {
        auto read = m_database->cacheDao().get(cache_keys::currentSession);
        const std::optional<QString> text = co_await std::move(read);
        if (!text)
            co_return std::nullopt;
        co_return SessionModel::fromJson(json::parse(*text));
    } catch (...) {
        qCWarning(lcSessionRepository) << "Unreadable local session copy; ignoring it";
    }
    co_return std::nullopt;
}

QCoro::Task<> SessionRepository::writeLocal(SessionModel session)
{
    auto self = shared_from_this();
    if (!m_database)
        co_return;
    try {
        auto write = m_database->cacheDao().set(cache_keys::currentSession,
                                                QString::fromUtf8(json::dump(session.toJson())),
                                                std::chrono::seconds(kSessionCacheTtlSeconds));
        co_await std::move(write);
    } catch (...) {
        qCWarning(lcSessionRepository) << "Could not write the local session copy";
    }
}

QCoro::Task<> SessionRepository::deleteLocal()
{
    auto self = shared_from_this();
    if (!m_database)
        co_return;
    try {
        auto remove = m_database->cacheDao().remove(cache_keys::currentSession);
        co_await std::move(remove);
    } catch (...) {
        qCWarning(lcSessionRepository) << "Could not delete the local session copy";
    }
}

QCoro::Task<std::optional<SessionModel>> SessionRepository::knownSession()
{
    auto self = shared_from_this();
    // Copies throughout: co_return of a member moves it out.
    if (m_memory)
        co_return std::optional<SessionModel>(m_memory);
    auto local = readLocal();
    co_return co_await std::move(local);
}

QCoro::Task<bool> SessionRepository::hasPendingOutboxRow(QString entityLocalId)
{
    auto self = shared_from_this();
    if (!m_database)
        co_return false;
    try {
        auto rows = m_database->syncQueueDao().getByEntityLocalId(entityLocalId);
        for (const auto &row : co_await std::move(rows)) {
            if (row.status() == sync_queue::statusPending ||
                row.status() == sync_queue::statusProcessing)
                co_return true;
        }
    } catch (...) {
    }
    co_return false;
}

// ---- current session -----------------------------------------------------------------------

QCoro::Task<std::optional<SessionModel>> SessionRepository::getCurrentSession(bool forceRefresh)
{
    auto self = shared_from_this();
    if (!isOnline()) {
        if (m_memory)
            co_return std::optional<SessionModel>(m_memory);
        auto local = readLocal();
        const std::optional<SessionModel> copy = co_await std::move(local);
        if (copy)
            remember(*copy);
        co_return copy;
    }
    if (!forceRefresh && isFresh())
        co_return std::optional<SessionModel>(m_memory);

    std::exception_ptr failure;
    try {
        auto request = m_api->getCurrentSession();
        const Json body = co_await std::move(request);
        if (sessionData(body).is_null()) {
            // A session opened offline stays current until its queued opening is replayed.
            auto known = knownSession();
            const std::optional<SessionModel> held = co_await std::move(known);
            if (held && SessionModel::isOfflineId(held->id())) {
                auto pending = hasPendingOutboxRow(held->id());
                if (co_await std::move(pending)) {
                    remember(*held);
                    co_return held;
                }
            }
            m_memory.reset();
            auto remove = deleteLocal();
            co_await std::move(remove);
            co_return std::nullopt;
        }
        const SessionModel session = sessionFromData(body);
        remember(session);
        auto write = writeLocal(session);
        co_await std::move(write);
        co_return session;
    } catch (...) {
        failure = std::current_exception();
    }
    auto local = readLocal();
    const std::optional<SessionModel> copy = co_await std::move(local);
    if (copy) {
        remember(*copy);
        co_return copy;
    }
    // No open session: the answer's status, or the server's own words for it.
    bool noOpenSession = false;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        noOpenSession =
            sessionFailureStatus(request) == 404 ||
            sessionServerMessage(request).value_or(QString()).contains(
                QLatin1String("No open session")) ||
            QString::fromUtf8(request.what()).contains(QLatin1String("No open session"));
    } catch (const std::exception &e) {
        noOpenSession = QString::fromUtf8(e.what()).contains(QLatin1String("No open session"));
    } catch (...) {
    }
    if (noOpenSession) {
        m_memory.reset();
        co_return std::nullopt;
    }
    std::rethrow_exception(failure);
}

// ---- opening -------------------------------------------------------------------------------

QCoro::Task<SessionModel> SessionRepository::openSession(std::optional<QString> locationId,
                                                         std::optional<QString> notes,
                                                         std::optional<QDateTime> openedAt,
                                                         std::optional<Json> openingDenominations,
                                                         Money openingBalance)
{
    auto self = shared_from_this();
    // Made before the first attempt: the request's key and the offline id if it falls back.
    const QString requestId = newOfflineId();
    if (!isOnline()) {
        if (openedAt)
            sessionFail(kSessionBackdatedOpenMessage);
        auto known = knownSession();
        const std::optional<SessionModel> held = co_await std::move(known);
        if (held && held->isOpen()) {
            remember(*held);
            co_return *held;
        }
        auto offline = createOfflineSession(requestId, locationId, notes, openingDenominations,
                                            openingBalance);
        co_return co_await std::move(offline);
    }

    bool unreadableAnswer = false;
    try {
        auto request = m_api->openSession(openingBalance, locationId, std::nullopt, notes,
                                          openingDenominations, openedAt, requestId);
        const Json body = co_await std::move(request);
        const SessionModel session = sessionFromData(body);
        remember(session);
        auto write = writeLocal(session);
        co_await std::move(write);
        co_return session;
    } catch (const RequestFailure &failure) {
        if (sessionIsRefusal(failure))
            sessionRefuse(failure, QStringLiteral("Failed to open session"));
        if (openedAt)
            sessionFail(kSessionBackdatedOpenMessage);
    } catch (...) {
        if (openedAt)
            throw;
        unreadableAnswer = true;
    }
    if (unreadableAnswer) {
        // The backend answered: opening again offline would make a second session.
        auto reread = getCurrentSession(true);
        const std::optional<SessionModel> session = co_await std::move(reread);
        if (session && session->isOpen())
            co_return *session;
        sessionFail(QStringLiteral("Failed to open session"));
    }
    qCInfo(lcSessionRepository) << "Backend unreachable; opening the session offline";
    auto offline =
        createOfflineSession(requestId, locationId, notes, openingDenominations, openingBalance);
    co_return co_await std::move(offline);
}

QCoro::Task<SessionModel> SessionRepository::createOfflineSession(
    QString offlineId, std::optional<QString> locationId, std::optional<QString> notes,
    std::optional<Json> openingDenominations, Money openingBalance)
{
    auto self = shared_from_this();
    const QDateTime now = m_clock.now();
    const SessionModel session(SessionModel::Fields{
        .id = offlineId,
        .locationId = locationId,
        .openingBalance = sessionMoneyText(openingBalance),
        .currentBalanceCents = openingBalance.cents(),
        .openingDenominations = openingDenominations,
        .status = QStringLiteral("open"),
        .openedAt = now,
        .orderCount = 0,
    });
    remember(session);
    auto write = writeLocal(session);
    co_await std::move(write);

    Json payload = Json::object();
    payload["offline_id"] = offlineId.toStdString();
    payload["opening_float"] = openingBalance.toReal();
    payload["register_id"] = nullptr;
    payload["location_id"] = json::fromOptionalQString(locationId);
    payload["note"] = json::fromOptionalQString(notes);
    payload["opened_at"] = sessionLocalText(now);
    if (openingDenominations && openingDenominations->is_object() && !openingDenominations->empty())
        payload["opening_denominations"] = *openingDenominations;
    auto enqueue = m_database->syncQueueDao().enqueue(
        sync_queue::entitySession, offlineId, sync_queue::operationCreate,
        QString::fromUtf8(json::dump(payload)), sync_queue::prioritySession);
    co_await std::move(enqueue);
    co_return session;
}

// ---- closing -------------------------------------------------------------------------------

QCoro::Task<SessionModel> SessionRepository::closeSession(SessionClosing closing)
{
    auto self = shared_from_this();
    const QString sessionId = closing.sessionId;
    const std::optional<QDateTime> closedAt = closing.closedAt;
    // What the till knows of the session, read before anything may forget it.
    auto knownTask = knownSession();
    const std::optional<SessionModel> known = co_await std::move(knownTask);
    // The backend never knew this id: the closing waits behind the queued opening.
    if (SessionModel::isOfflineId(sessionId)) {
        auto offline = closeOfflineSession(known, closing, true);
        co_return co_await std::move(offline);
    }
    bool unreadableAnswer = false;
    try {
        auto request = m_api->closeSession(closing, sessionId);
        const Json body = co_await std::move(request);
        const SessionModel closed = sessionFromData(body);
        forget();
        auto remove = deleteLocal();
        co_await std::move(remove);
        co_return closed;
    } catch (const RequestFailure &failure) {
        if (sessionIsRefusal(failure))
            sessionRefuse(failure, QStringLiteral("Failed to close session"));
        if (closedAt)
            sessionFail(kSessionBackdatedCloseMessage);
    } catch (...) {
        if (closedAt)
            throw;
        unreadableAnswer = true;
    }
    if (unreadableAnswer) {
        // The closing may have happened: ask the backend what it holds. Only its answer that
        // the session is no longer open settles it; otherwise the closing is queued under the
        // session's id, which the server answers once.
        forget();
        auto remove = deleteLocal();
        co_await std::move(remove);
        std::optional<SessionModel> current;
        bool answered = false;
        try {
            auto reread = getCurrentSession(true);
            current = co_await std::move(reread);
            answered = true;
        } catch (...) {
        }
        if (current && current->id() == sessionId && current->isOpen())
            sessionFail(QStringLiteral("Failed to close session"));
        auto local = closeOfflineSession(known, closing, !answered);
        co_return co_await std::move(local);
    }
    qCInfo(lcSessionRepository) << "Backend unreachable; closing the session offline";
    auto offline = closeOfflineSession(known, closing, true);
    co_return co_await std::move(offline);
}

QCoro::Task<SessionModel> SessionRepository::closeOfflineSession(std::optional<SessionModel> known,
                                                                 SessionClosing closing, bool queue)
{
    auto self = shared_from_this();
    const QDateTime now = m_clock.now();
    const SessionModel closed(SessionModel::Fields{
        .id = closing.sessionId,
        .staffId = known ? known->staffId() : std::nullopt,
        .registerId = known ? known->registerId() : std::nullopt,
        .locationId = known ? known->locationId() : std::nullopt,
        .openingBalance = known ? known->openingBalance() : QStringLiteral("0.00"),
        .currentBalanceCents = known ? known->currentBalanceCents() : std::nullopt,
        .closingBalance = sessionMoneyText(closing.closingBalance),
        .countedCash = closing.countedCash
                           ? std::optional<QString>(sessionMoneyText(*closing.countedCash))
                           : std::nullopt,
        .openingDenominations = known ? known->openingDenominations() : std::nullopt,
        .closingDenominations = closing.closingDenominations,
        .status = QStringLiteral("closed"),
        .cashMovements = known ? known->cashMovements() : QList<CashMovement>{},
        .openedAt = known ? known->openedAt() : std::nullopt,
        .closedAt = now,
        .orderCount = 0,
    });
    forget();
    auto remove = deleteLocal();
    co_await std::move(remove);
    if (!queue)
        co_return closed;

    Json payload = Json::object();
    payload["session_id"] = closing.sessionId.toStdString();
    payload["closing_balance"] = closing.closingBalance.toReal();
    payload["counted_cash"] =
        closing.countedCash ? Json(closing.countedCash->toReal()) : Json(nullptr);
    payload["note"] = json::fromOptionalQString(closing.notes);
    payload["closed_at"] = SessionApi::utcText(now).toStdString();
    const std::optional<Json> &counts = closing.closingDenominations;
    if (counts && counts->is_object() && !counts->empty())
        payload["closing_denominations"] = *counts;
    auto enqueue = m_database->syncQueueDao().enqueue(
        sync_queue::entitySession, closing.sessionId, sync_queue::operationClose,
        QString::fromUtf8(json::dump(payload)), sync_queue::prioritySession);
    co_await std::move(enqueue);
    co_return closed;
}

// ---- cash movements ------------------------------------------------------------------------

QCoro::Task<CashMovement> SessionRepository::recordCashMovement(QString reason, QString sessionId,
                                                                QString type, Money amount)
{
    auto self = shared_from_this();
    const QString requestId = newOfflineId();
    if (!SessionModel::isOfflineId(sessionId)) {
        try {
            auto request =
                m_api->recordCashMovement(sessionId, type, amount, reason, std::nullopt, requestId);
            const Json body = co_await std::move(request);
            const Json &data = sessionData(body);
            if (!data.is_object())
                throw RecordFormatException(
                    QStringLiteral("Cash movement answer: \"data\" is not an object"));
            const CashMovement movement = CashMovement::fromJson(data);
            m_memoryTime.reset();
            co_return movement;
        } catch (const RequestFailure &failure) {
            if (sessionIsRefusal(failure))
                sessionRefuse(failure, QStringLiteral("Failed to record cash movement"));
        } catch (...) {
            // The backend answered; recording it again offline would count it twice.
            m_memoryTime.reset();
            sessionFail(QStringLiteral("Failed to record cash movement"));
        }
    }
    auto offline = recordOfflineCashMovement(requestId, reason, sessionId, type, amount);
    co_return co_await std::move(offline);
}

QCoro::Task<CashMovement> SessionRepository::recordOfflineCashMovement(QString offlineId,
                                                                       QString reason,
                                                                       QString sessionId,
                                                                       QString type, Money amount)
{
    auto self = shared_from_this();
    const QDateTime now = m_clock.now();
    const CashMovement movement(CashMovement::Fields{
        .id = offlineId,
        .type = type,
        .amountCents = amount.cents(),
        .reason = reason,
        .createdAt = now,
    });
    if (m_memory) {
        const bool cashIn = movement.isCashIn();
        SessionModel changed = withBalanceChange(*m_memory, cashIn ? amount : -amount);
        QList<CashMovement> movements = changed.cashMovements();
        movements.append(movement);
        SessionModel::Changes changes;
        changes.cashMovements = movements;
        m_memory = changed.copyWith(changes);
        auto write = writeLocal(*m_memory);
        co_await std::move(write);
    }
    Json payload = Json::object();
    payload["offline_id"] = offlineId.toStdString();
    payload["session_id"] = sessionId.toStdString();
    payload["type"] = type.toStdString();
    payload["amount"] = amount.toReal();
    payload["reason"] = reason.toStdString();
    payload["note"] = nullptr;
    payload["created_at"] = sessionLocalText(now);
    auto enqueue = m_database->syncQueueDao().enqueue(
        sync_queue::entityCashMovement, offlineId, sync_queue::operationCreate,
        QString::fromUtf8(json::dump(payload)), sync_queue::priorityCashMovement);
    co_await std::move(enqueue);
    co_return movement;
}

QCoro::Task<> SessionRepository::updateBalanceForOfflineOrder(Money amount)
{
    auto self = shared_from_this();
    auto knownTask = knownSession();
    const std::optional<SessionModel> known = co_await std::move(knownTask);
    if (!known)
        co_return;
    m_memory = withBalanceChange(*known, amount);
    auto write = writeLocal(*m_memory);
    co_await std::move(write);
}

// ---- back office ---------------------------------------------------------------------------

QCoro::Task<SessionModel> SessionRepository::getSessionDetail(QString id)
{
    auto self = shared_from_this();
    auto request = m_api->getSession(id);
    const Json body = co_await std::move(request);
    if (sessionData(body).is_null())
        sessionFail(QStringLiteral("Session not found"));
    co_return sessionFromData(body);
}

QCoro::Task<PaginatedSessions>
SessionRepository::getSessionsPaginated(std::optional<QString> status)
{
    auto self = shared_from_this();
    auto request = m_api->getSessions(status);
    const Json body = co_await std::move(request);
    PaginatedSessions page;
    const Json &data = sessionData(body);
    if (data.is_array()) {
        for (const Json &element : data) {
            if (element.is_object())
                page.sessions.append(SessionModel::fromJson(element));
        }
    }
    const Json &metaMember = json::member(body, "meta");
    const Json meta = metaMember.is_object() ? metaMember : Json::object();
    page.currentPage = sessionTextInt(meta, "current_page", 1);
    page.lastPage = sessionTextInt(meta, "last_page", 1);
    page.total = sessionTextInt(meta, "total", page.sessions.size());
    sessionTextInt(meta, "per_page", 0);
    co_return page;
}

QCoro::Task<SessionModel> SessionRepository::forceCloseSession(QString stepUpToken,
                                                               std::optional<QString> notes,
                                                               QString reason, QString sessionId,
                                                               Money closingBalance)
{
    auto self = shared_from_this();
    try {
        auto request =
            m_api->forceCloseSession(sessionId, closingBalance, reason, notes, stepUpToken);
        const Json body = co_await std::move(request);
        const SessionModel closed = sessionFromData(body);
        if (m_memory && m_memory->id() == closed.id()) {
            forget();
            auto remove = deleteLocal();
            co_await std::move(remove);
        }
        co_return closed;
    } catch (const RequestFailure &failure) {
        sessionFail(sessionServerMessage(failure).value_or(
            QStringLiteral("Failed to force-close session")));
    }
}

QCoro::Task<> SessionRepository::clearCache()
{
    auto self = shared_from_this();
    forget();
    auto remove = deleteLocal();
    co_await std::move(remove);
}

} // namespace kelvra
