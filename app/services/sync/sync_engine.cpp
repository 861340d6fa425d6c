#include "services/sync/sync_engine.h"

#include "data/api/endpoints/customers_api.h"
#include "data/api/endpoints/order_api.h"
#include "data/api/endpoints/session_api.h"
#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/local/daos/orders_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "services/sync/offline_order_sync_payload.h"
#include "services/sync/offline_sales_answer.h"
#include "services/sync/sync_status.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>
#include <set>

Q_LOGGING_CATEGORY(lcSyncEngine, "kelvra.SyncEngine")

namespace kelvra {
namespace {

const QString kSyncOfflinePrefix = QStringLiteral("offline_");
const QString kSyncCustomerServerIdMember = QStringLiteral("server_customer_id");
const QString kOfflineCustomerMustSyncMessage =
    QStringLiteral("Offline customer must synchronize before its sales.");

Json syncPayloadOf(const SyncQueueData &row)
{
    Json payload = json::parse(row.payload());
    if (payload.is_discarded() || !payload.is_object())
        throw FormatException(QStringLiteral("Queued payload is not a JSON object"));
    return payload;
}

Json syncPayloadOrEmpty(const SyncQueueData &row)
{
    Json payload = json::parse(row.payload());
    return payload.is_object() ? payload : Json::object();
}

std::optional<QString> syncText(const Json &payload, const char *key)
{
    const Json &value = json::member(payload, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

bool isOfflineId(const std::optional<QString> &id)
{
    return !id || id->isEmpty() || id->startsWith(kSyncOfflinePrefix);
}

// The queued rows hold the numbers the payload writers made from cents.
Money syncMoney(const Json &value)
{
    return Money::fromReal(DoubleConverter::fromJson(value));
}

std::optional<Money> syncOptionalMoney(const Json &value)
{
    const std::optional<double> amount = NullableDoubleConverter::fromJson(value);
    return amount ? std::optional<Money>(Money::fromReal(*amount)) : std::nullopt;
}

// Counts kept only when above 0, under the key's text; nothing when none is left.
std::optional<Json> syncDenominations(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    Json counts = Json::object();
    for (const auto &[key, count] : value.items()) {
        std::int64_t whole = 0;
        if (count.is_number_integer()) {
            whole = count.get<std::int64_t>();
        } else if (count.is_number()) {
            // Checked before the cast, which would overflow past the qint64 range.
            const double real = count.get<double>();
            whole = std::fabs(real) < 9.2e18 ? static_cast<std::int64_t>(real) : 0;
        } else {
            whole = json::parseIntegerText(json::textOf(count).trimmed()).value_or(0);
        }
        if (whole > 0)
            counts[key] = whole;
    }
    if (counts.empty())
        return std::nullopt;
    return counts;
}

// The queued local time (or a time with its zone) as a moment.
std::optional<QDateTime> syncMoment(const Json &payload, const char *key)
{
    const std::optional<QString> text = syncText(payload, key);
    if (!text || text->isEmpty())
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

// The request's answer; whatever reading it raised comes out as an unreadable answer, while
// HTTP and transport failures pass as they are.
template<typename T> QCoro::Task<T> syncAnswerOf(QCoro::Task<T> request)
{
    std::exception_ptr unreadable;
    try {
        T answer = co_await std::move(request);
        co_return answer;
    } catch (const RequestFailure &) {
        throw;
    } catch (...) {
        unreadable = std::current_exception();
    }
    throw SyncUnreadableAnswer(userMessage(unreadable), QStringLiteral("UNREADABLE_ANSWER"),
                               unreadable);
}

// As above for a delivery that checks the row before it posts: its refusal of the row stands.
QCoro::Task<> syncDeliveryOf(QCoro::Task<> request)
{
    std::exception_ptr unreadable;
    try {
        co_await std::move(request);
        co_return;
    } catch (const RequestFailure &) {
        throw;
    } catch (const std::logic_error &) {
        throw;
    } catch (...) {
        unreadable = std::current_exception();
    }
    throw SyncUnreadableAnswer(userMessage(unreadable), QStringLiteral("UNREADABLE_ANSWER"),
                               unreadable);
}

bool isUnreadableSyncAnswer(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SyncUnreadableAnswer &) {
        return true;
    } catch (...) {
    }
    return false;
}

// The server may have applied the write, or may apply it when asked again: the row keeps
// its attempts and goes again with the same ids.
bool isUncertainSyncOutcome(std::exception_ptr error)
{
    if (isUncertainOutcome(error) || isUnreadableSyncAnswer(error))
        return true;
    const std::optional<int> status = failureStatus(error);
    return status && (*status == 401 || *status == 408 || *status == 429 || *status >= 500);
}

// Refused for what the request held: a batch refused so may hold one bad sale among good
// ones.
bool isSyncContentRefusal(std::exception_ptr error)
{
    if (isUncertainSyncOutcome(error))
        return false;
    const std::optional<int> status = failureStatus(error);
    return status && (*status == 400 || *status == 409 || *status == 413 || *status == 422);
}

bool isDefiniteRefusal(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const FormatException &) {
        return true;
    } catch (const OfflineSyncStateError &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// One replay's collaborators and its own facts, read once when it starts.
struct SyncEngine::Run {
    std::shared_ptr<SyncEngineEnvironment> environment;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<SyncStatusNotifier> status;
    std::shared_ptr<SyncRegisterContext> context;
    bool stoppedEarly = false;

    SyncQueueDao &outbox() { return database->syncQueueDao(); }
    bool owns(const Json &payload) const { return context && context->owns(payload); }
};

SyncEngine::SyncEngine(std::shared_ptr<SyncEngineEnvironment> environment, Clock &clock,
                       std::chrono::milliseconds interval)
    : m_environment(std::move(environment))
    , m_clock(clock)
{
    std::weak_ptr<bool> alive = m_alive;
    m_listening = m_environment->listenConnectivity([this, alive](ConnectivityStatus status) {
        if (alive.expired() || m_disposed || status != ConnectivityStatus::online)
            return;
        // After the other listeners of this change: the online test must already see it.
        QTimer::singleShot(0, [this, alive] {
            if (!alive.expired() && !m_disposed && !m_inProgress)
                startRun(QStringLiteral("[Sync] connection back"));
        });
    });
    m_timer = m_clock.createTimer();
    m_timer->start(interval, true, [this, alive] {
        if (alive.expired() || m_disposed || m_inProgress)
            return;
        if (m_environment->isOnline())
            startRun(QStringLiteral("[Sync] periodic"));
    });
}

SyncEngine::~SyncEngine()
{
    dispose();
    m_tasks.end();
}

void SyncEngine::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_timer) {
        m_timer->stop();
        m_timer.reset();
    }
    m_listening.close();
}

void SyncEngine::startRun(const QString &origin)
{
    m_tasks.start(syncNow(), origin);
}

QCoro::Task<> SyncEngine::syncNow()
{
    if (m_inProgress || m_disposed)
        co_return;
    if (!m_environment->isOnline())
        co_return;
    m_inProgress = true;
    ++m_runsStarted;
    std::weak_ptr<bool> alive = m_alive;
    auto run = std::make_shared<Run>();
    run->environment = m_environment;
    std::exception_ptr failure;
    try {
        run->status = m_environment->status();
        auto replaying = replay(run);
        co_await std::move(replaying);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcSyncEngine).noquote() << "[Sync] run failed:" << describe(failure);
        if (run->status)
            run->status->setError(userMessage(failure));
    }
    if (!alive.expired())
        m_inProgress = false;
}

QCoro::Task<> SyncEngine::replay(std::shared_ptr<Run> run)
{
    if (run->environment->isRestaurantStore()) {
        run->status->setSyncing(QStringLiteral("Synchronizing offline restaurant cash sales..."));
        if (const auto restaurant = run->environment->restaurantSync()) {
            auto upload = restaurant->syncPending();
            co_await std::move(upload);
        }
        run->status->updateLastSync();
        run->status->setIdle();
        co_return;
    }
    auto retail = replayRetail(run);
    co_await std::move(retail);
}

QCoro::Task<> SyncEngine::releaseInterrupted(std::shared_ptr<Run> run)
{
    auto read = run->outbox().getProcessingItems();
    const std::vector<SyncQueueData> rows = co_await std::move(read);
    for (const SyncQueueData &row : rows) {
        const bool registerWork = row.entityType() == sync_queue::entityOrder ||
                                  row.entityType() == sync_queue::entityPosReceipt;
        if (registerWork) {
            // Another register's sale or receipt waits for its own register.
            if (!run->owns(syncPayloadOrEmpty(row)))
                continue;
            auto reset = run->outbox().resetToPending(row.id());
            co_await std::move(reset);
        } else {
            // Sessions, movements and customers carry their key: sending again is safe.
            auto release = run->outbox().returnToPending(row.id());
            co_await std::move(release);
        }
    }
}

QCoro::Task<> SyncEngine::replayRetail(std::shared_ptr<Run> run)
{
    run->database = run->environment->database();
    run->context = run->environment->registerContext();

    auto interrupted = releaseInterrupted(run);
    co_await std::move(interrupted);

    auto readPending = run->outbox().getPendingItems();
    const std::vector<SyncQueueData> pending = co_await std::move(readPending);
    if (pending.empty()) {
        run->status->setIdle();
        co_return;
    }
    run->status->updatePendingCount(static_cast<int>(pending.size()));

    const auto ofType = [](std::vector<SyncQueueData> rows, const QString &operation) {
        std::vector<SyncQueueData> kept;
        for (SyncQueueData &row : rows) {
            if (row.operation() == operation)
                kept.push_back(std::move(row));
        }
        return kept;
    };

    // 1. Sessions the server knows are closed first.
    std::vector<SyncQueueData> closes;
    for (const SyncQueueData &row : pending) {
        if (row.entityType() == sync_queue::entitySession &&
            row.operation() == sync_queue::operationClose &&
            !row.entityLocalId().startsWith(kSyncOfflinePrefix))
            closes.push_back(row);
    }
    auto step1 = replayRows(run, std::move(closes), QStringLiteral("Closing session..."),
                            QStringLiteral("Failed to close session"));
    co_await std::move(step1);

    // 2. Sessions opened offline; their server ids reach every queued row naming them.
    {
        auto read = run->outbox().getPendingByType(sync_queue::entitySession);
        auto rows = ofType(co_await std::move(read), sync_queue::operationCreate);
        auto step = replayRows(run, std::move(rows), QStringLiteral("Opening offline session..."),
                               QStringLiteral("Failed to open session"));
        co_await std::move(step);
    }
    // 3. Cash movements.
    {
        auto read = run->outbox().getPendingByType(sync_queue::entityCashMovement);
        auto rows = co_await std::move(read);
        auto step = replayRows(run, std::move(rows), QStringLiteral("Syncing cash movement..."),
                               QStringLiteral("Failed to sync cash movement"));
        co_await std::move(step);
    }
    // 4. Customers.
    {
        auto read = run->outbox().getPendingByType(sync_queue::entityCustomer);
        auto rows = co_await std::move(read);
        auto step = replayRows(run, std::move(rows), QStringLiteral("Syncing customer..."),
                               QStringLiteral("Failed to sync customer"));
        co_await std::move(step);
    }
    // 5. The sales, in one batch.
    {
        auto sales = replaySales(run);
        co_await std::move(sales);
    }
    // 6. Every close left.
    {
        auto read = run->outbox().getPendingByType(sync_queue::entitySession);
        auto rows = ofType(co_await std::move(read), sync_queue::operationClose);
        auto step = replayRows(run, std::move(rows), QStringLiteral("Closing session..."),
                               QStringLiteral("Failed to close session"));
        co_await std::move(step);
    }
    // 7. Everything else: e-receipts, and kinds this engine does not know.
    {
        auto read = run->outbox().getPendingItems();
        const std::vector<SyncQueueData> all = co_await std::move(read);
        static const std::set<QString> replayedKinds = {
            sync_queue::entitySession, sync_queue::entityCashMovement, sync_queue::entityCustomer,
            sync_queue::entityOrder};
        std::vector<SyncQueueData> rows;
        for (const SyncQueueData &row : all) {
            if (replayedKinds.count(row.entityType()))
                continue;
            // A transfer's link waits for the register that sold it.
            if (row.entityType() == sync_queue::entityTransferMatch &&
                !run->owns(syncPayloadOrEmpty(row)))
                continue;
            if (row.entityType() == sync_queue::entityPosReceipt) {
                // A receipt of another register waits; one of an order not yet synchronised
                // waits for it.
                const Json payload = syncPayloadOrEmpty(row);
                if (!run->owns(payload) || !run->context->canSubmit() ||
                    json::member(payload, "order_id").is_null())
                    continue;
            }
            rows.push_back(row);
        }
        auto step = replayRows(run, std::move(rows), QString(), QStringLiteral("Sync failed"));
        co_await std::move(step);
    }

    // A run cut short by the connection has not synchronised everything.
    if (!run->stoppedEarly)
        run->status->updateLastSync();
    run->status->setIdle();
}

QCoro::Task<> SyncEngine::replayRows(std::shared_ptr<Run> run, std::vector<SyncQueueData> rows,
                                     QString progress, QString refusal)
{
    for (const SyncQueueData &row : rows) {
        if (!run->environment->isOnline()) {
            run->stoppedEarly = true;
            co_return;
        }
        run->status->setSyncing(progress.isEmpty()
                                    ? row.entityType() + QStringLiteral(" - ") + row.entityLocalId()
                                    : progress);
        auto mark = run->outbox().markProcessing(row.id());
        co_await std::move(mark);

        std::exception_ptr failure;
        RowOutcome outcome = RowOutcome::refused;
        try {
            auto handling = handleRow(run, row);
            outcome = co_await std::move(handling);
        } catch (...) {
            failure = std::current_exception();
        }

        if (failure) {
            const QString text = userMessage(failure);
            if (isUncertainSyncOutcome(failure)) {
                qCInfo(lcSyncEngine).noquote()
                    << "[Sync]" << row.entityType() << row.entityLocalId()
                    << "outcome unknown, kept for the next run:" << describe(failure);
                auto keep = run->outbox().returnToPending(row.id(), text);
                co_await std::move(keep);
            } else {
                auto fail = run->outbox().markFailed(row.id(), text);
                co_await std::move(fail);
            }
            continue;
        }
        switch (outcome) {
        case RowOutcome::completed: {
            auto done = run->outbox().markCompleted(row.id());
            co_await std::move(done);
            break;
        }
        case RowOutcome::waiting: {
            auto keep = run->outbox().returnToPending(row.id());
            co_await std::move(keep);
            break;
        }
        case RowOutcome::refused: {
            auto fail = run->outbox().markFailed(row.id(), refusal);
            co_await std::move(fail);
            break;
        }
        }
    }
}

QCoro::Task<SyncEngine::RowOutcome> SyncEngine::handleRow(std::shared_ptr<Run> run,
                                                          SyncQueueData row)
{
    const QString &type = row.entityType();
    std::optional<QCoro::Task<RowOutcome>> handler;
    if (type == sync_queue::entitySession && row.operation() == sync_queue::operationClose)
        handler.emplace(closeSession(run, row));
    else if (type == sync_queue::entitySession && row.operation() == sync_queue::operationCreate)
        handler.emplace(openSession(run, row));
    else if (type == sync_queue::entityCashMovement)
        handler.emplace(recordCashMovement(run, row));
    else if (type == sync_queue::entityCustomer)
        handler.emplace(createCustomer(run, row));
    if (handler) {
        const RowOutcome outcome = co_await std::move(*handler);
        co_return outcome;
    }
    if (type == sync_queue::entityTransferMatch) {
        const std::shared_ptr<TransferMonitorApi> api = run->environment->transferMonitorApi();
        if (!api)
            co_return RowOutcome::waiting;
        const Json payload = syncPayloadOf(row);
        // The key it was queued under, so a link whose answer was lost is made once.
        auto linking = api->match(syncText(payload, "transfer_id").value_or(QString()),
                                  syncText(payload, sync_queue::memberOrderId).value_or(QString()),
                                  false, row.entityLocalId());
        co_await std::move(linking);
        co_return RowOutcome::completed;
    }
    if (type == sync_queue::entityPosReceipt && run->context) {
        auto submit = run->context->submit(row);
        auto delivery = syncDeliveryOf(std::move(submit));
        co_await std::move(delivery);
        co_return RowOutcome::completed;
    }
    co_return RowOutcome::refused;
}

QCoro::Task<SyncEngine::RowOutcome> SyncEngine::closeSession(std::shared_ptr<Run> run,
                                                             SyncQueueData row)
{
    const Json payload = syncPayloadOf(row);
    const std::optional<QString> sessionId = syncText(payload, "session_id");
    // The session is not on the server yet: the close waits for its creation.
    if (isOfflineId(sessionId))
        co_return RowOutcome::waiting;
    auto api = run->environment->sessionApi();
    SessionClosing closing;
    closing.sessionId = *sessionId;
    closing.closingBalance = syncMoney(json::member(payload, "closing_balance"));
    closing.countedCash = syncOptionalMoney(json::member(payload, "counted_cash"));
    closing.notes = syncText(payload, "note");
    closing.closingDenominations =
        syncDenominations(json::member(payload, "closing_denominations"));
    closing.closedAt = syncMoment(payload, "closed_at");
    auto request = api->closeSession(closing, row.entityLocalId());
    auto answer = syncAnswerOf(std::move(request));
    co_await std::move(answer);
    co_return RowOutcome::completed;
}

QCoro::Task<SyncEngine::RowOutcome> SyncEngine::openSession(std::shared_ptr<Run> run,
                                                            SyncQueueData row)
{
    const Json payload = syncPayloadOf(row);
    const QString offlineId = syncText(payload, "offline_id").value_or(row.entityLocalId());
    auto api = run->environment->sessionApi();
    auto request = api->openSession(
        syncMoney(json::member(payload, "opening_float")), syncText(payload, "location_id"),
        syncText(payload, "register_id"), syncText(payload, "note"),
        syncDenominations(json::member(payload, "opening_denominations")),
        syncMoment(payload, "opened_at"), row.entityLocalId());
    auto reading = syncAnswerOf(std::move(request));
    const Json answer = co_await std::move(reading);
    const QString serverId = readCreatedServerId(answer);
    if (!serverId.isEmpty()) {
        auto patch = run->outbox().updateSessionIdInPayloads(offlineId, serverId);
        const int count = co_await std::move(patch);
        if (count > 0) {
            qCInfo(lcSyncEngine).noquote()
                << QStringLiteral("🔄 Mapped offline session %1 -> %2 (%3 items updated)")
                       .arg(offlineId, serverId)
                       .arg(count);
        }
    }
    co_return RowOutcome::completed;
}

QCoro::Task<SyncEngine::RowOutcome> SyncEngine::recordCashMovement(std::shared_ptr<Run> run,
                                                                   SyncQueueData row)
{
    const Json payload = syncPayloadOf(row);
    const std::optional<QString> sessionId = syncText(payload, "session_id");
    if (isOfflineId(sessionId))
        co_return RowOutcome::waiting;
    auto api = run->environment->sessionApi();
    auto request = api->recordCashMovement(
        *sessionId, syncText(payload, "type").value_or(QStringLiteral("out")),
        syncMoney(json::member(payload, "amount")),
        syncText(payload, "reason").value_or(QStringLiteral("Cash movement")),
        syncText(payload, "note"), row.entityLocalId());
    auto answer = syncAnswerOf(std::move(request));
    co_await std::move(answer);
    co_return RowOutcome::completed;
}

QCoro::Task<SyncEngine::RowOutcome> SyncEngine::createCustomer(std::shared_ptr<Run> run,
                                                               SyncQueueData row)
{
    Json payload = syncPayloadOf(row);
    const QString localId = syncText(payload, "local_id").value_or(row.entityLocalId());
    CustomerWrite customer;
    customer.email = syncText(payload, "email");
    customer.firstName = syncText(payload, "first_name");
    customer.lastName = syncText(payload, "last_name");
    customer.phone = syncText(payload, "phone");
    customer.note = syncText(payload, "note");
    customer.acceptsMarketing = json::member(payload, "accepts_marketing") == Json(true);
    const Json &fields = json::member(payload, "custom_fields");
    customer.customFields = fields.is_object() ? fields : Json::object();
    const Json &address = json::member(payload, "addresses");
    if (address.is_object())
        customer.address = address;
    auto api = run->environment->customersApi();
    auto request = api->createCustomer(customer, row.entityLocalId());
    auto reading = syncAnswerOf(std::move(request));
    const Json answer = co_await std::move(reading);
    const QString serverId = readCreatedServerId(answer);
    if (serverId.isEmpty())
        co_return RowOutcome::completed;

    // Kept in the customer's own row: a sale queued later under the offline id finds it here.
    payload[kSyncCustomerServerIdMember.toStdString()] = serverId.toStdString();
    auto keep = run->outbox().updatePayload(row.id(), QString::fromUtf8(json::dump(payload)));
    co_await std::move(keep);
    auto patch = run->outbox().updateCustomerIdInPayloads(localId, serverId);
    co_await std::move(patch);
    try {
        auto rename = run->environment->customerSynchronised(localId, serverId);
        co_await std::move(rename);
    } catch (...) {
        qCWarning(lcSyncEngine).noquote()
            << "[Sync] customer copies keep the offline id:" << describe(std::current_exception());
    }
    co_return RowOutcome::completed;
}

QCoro::Task<> SyncEngine::replaySales(std::shared_ptr<Run> run)
{
    SyncQueueDao &outbox = run->outbox();
    auto read = outbox.getPendingByType(sync_queue::entityOrder);
    const std::vector<SyncQueueData> pending = co_await std::move(read);

    // The rows of this register; a sale naming a customer made offline takes the server's id
    // from the customer's completed row, and waits while that customer is still queued. A sale
    // of a session opened offline waits while the session's opening has only met outcomes
    // that are not known; once the server refused it, the sale counts its attempts.
    std::vector<SyncQueueData> rows;
    for (const SyncQueueData &row : pending) {
        Json payload = syncPayloadOrEmpty(row);
        if (payload.contains(sync_queue::memberStoreId) && !run->owns(payload))
            continue;
        const std::optional<QString> sessionId = syncText(payload, "pos_session_id");
        if (sessionId && sessionId->startsWith(kSyncOfflinePrefix)) {
            auto lookup = outbox.getByEntityLocalId(*sessionId);
            const std::vector<SyncQueueData> sessionRows = co_await std::move(lookup);
            const bool opening = std::any_of(
                sessionRows.begin(), sessionRows.end(), [](const SyncQueueData &session) {
                    return session.entityType() == sync_queue::entitySession &&
                           session.operation() == sync_queue::operationCreate &&
                           (session.status() == sync_queue::statusPending ||
                            session.status() == sync_queue::statusProcessing) &&
                           session.attempts() == 0;
                });
            if (opening)
                continue;
        }
        const std::optional<QString> customerId = syncText(payload, "customer_id");
        if (customerId && customerId->startsWith(kSyncOfflinePrefix)) {
            auto lookup = outbox.getByEntityLocalId(*customerId);
            const std::vector<SyncQueueData> customerRows = co_await std::move(lookup);
            std::optional<QString> serverId;
            bool waiting = false;
            for (const SyncQueueData &customer : customerRows) {
                if (customer.entityType() != sync_queue::entityCustomer)
                    continue;
                if (customer.status() == sync_queue::statusPending ||
                    customer.status() == sync_queue::statusProcessing)
                    waiting = true;
                const Json kept = json::member(syncPayloadOrEmpty(customer),
                                               kSyncCustomerServerIdMember.toStdString());
                if (customer.status() == sync_queue::statusCompleted && kept.is_string() &&
                    !kept.get<std::string>().empty())
                    serverId = json::textOf(kept);
            }
            if (serverId) {
                payload["customer_id"] = serverId->toStdString();
                const QString text = QString::fromUtf8(json::dump(payload));
                auto patch = outbox.updatePayload(row.id(), text);
                co_await std::move(patch);
                auto reread = outbox.getById(row.id());
                if (std::optional<SyncQueueData> fresh = co_await std::move(reread))
                    rows.push_back(*fresh);
                continue;
            }
            if (waiting)
                continue;
            auto fail = outbox.markFailed(row.id(), kOfflineCustomerMustSyncMessage);
            co_await std::move(fail);
            continue;
        }
        rows.push_back(row);
    }
    if (rows.empty())
        co_return;
    if (!run->environment->isOnline()) {
        run->stoppedEarly = true;
        co_return;
    }

    run->status->setSyncing(QStringLiteral("Syncing %1 orders...").arg(rows.size()));
    std::vector<std::int64_t> batchIds;
    for (const SyncQueueData &row : rows)
        batchIds.push_back(row.id());
    auto mark = run->database->transaction([batchIds](SqliteConnection &c) {
        for (const std::int64_t id : batchIds)
            SyncQueueDao::markProcessing(c, id);
    });
    co_await std::move(mark);

    std::vector<SyncQueueData> sent;
    Json entries = Json::array();
    std::exception_ptr batchFailure;
    try {
        for (const SyncQueueData &row : rows) {
            std::exception_ptr refusal;
            try {
                entries.push_back(
                    buildOfflineOrderSyncPayload(row.entityLocalId(), syncPayloadOf(row)));
                sent.push_back(row);
            } catch (...) {
                refusal = std::current_exception();
            }
            if (!refusal)
                continue;
            if (!isDefiniteRefusal(refusal))
                std::rethrow_exception(refusal);
            auto fail = outbox.markFailed(row.id(), userMessage(refusal));
            co_await std::move(fail);
        }
        if (!sent.empty()) {
            auto sending = sendSales(run, sent, entries);
            co_await std::move(sending);
        }
    } catch (...) {
        batchFailure = std::current_exception();
    }
    if (batchFailure) {
        // Rows whose result is recorded have left "processing"; the others take the failure,
        // each with its status, in one transaction.
        const QString text = userMessage(batchFailure);
        const bool uncertain = isUncertainSyncOutcome(batchFailure);
        std::vector<std::int64_t> ids;
        for (const SyncQueueData &row : rows)
            ids.push_back(row.id());
        const QDateTime now = run->database->clock().now();
        auto settle = run->database->transaction([ids, text, uncertain, now](SqliteConnection &c) {
            for (const std::int64_t id : ids) {
                const std::optional<SyncQueueData> current = SyncQueueDao::getById(c, id);
                if (!current || current->status() != sync_queue::statusProcessing)
                    continue;
                if (uncertain)
                    SyncQueueDao::returnToPending(c, id, text, now);
                else
                    SyncQueueDao::markFailed(c, id, text, now);
            }
        });
        co_await std::move(settle);
        std::rethrow_exception(batchFailure);
    }

    if (run->environment->isOnline()) {
        run->status->setSyncing(QStringLiteral("Refreshing inventory..."));
        try {
            auto refresh = run->environment->refreshInventory();
            co_await std::move(refresh);
        } catch (...) {
            qCWarning(lcSyncEngine).noquote()
                << "[Sync] inventory refresh failed:" << describe(std::current_exception());
        }
    }
}

QCoro::Task<> SyncEngine::sendSales(std::shared_ptr<Run> run, std::vector<SyncQueueData> rows,
                                    Json entries)
{
    SyncQueueDao &outbox = run->outbox();
    std::exception_ptr failure;
    Json answer;
    try {
        auto api = run->environment->orderApi();
        auto request = api->syncOfflineOrders(entries);
        auto reading = syncAnswerOf(std::move(request));
        answer = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!isSyncContentRefusal(failure))
            std::rethrow_exception(failure);
        // One refused sale must not hold back the others: halves go on their own until the
        // refused one stands alone and keeps the server's reason.
        if (rows.size() == 1) {
            qCInfo(lcSyncEngine).noquote()
                << "[Sync] sale" << rows.front().entityLocalId() << "refused:" << describe(failure);
            auto fail = outbox.markFailed(rows.front().id(), userMessage(failure));
            co_await std::move(fail);
            co_return;
        }
        const std::size_t half = rows.size() / 2;
        for (const auto &[begin, end] : {std::pair<std::size_t, std::size_t>{0, half},
                                         std::pair<std::size_t, std::size_t>{half, rows.size()}}) {
            std::vector<std::int64_t> ids;
            std::vector<SyncQueueData> part;
            Json partEntries = Json::array();
            for (std::size_t index = begin; index < end; ++index) {
                ids.push_back(rows[index].id());
                part.push_back(rows[index]);
                partEntries.push_back(entries[index]);
            }
            if (!run->environment->isOnline()) {
                // Kept as they were for the next run, as a step stops at its next row.
                run->stoppedEarly = true;
                const QDateTime now = run->database->clock().now();
                auto keep = run->database->transaction([ids, now](SqliteConnection &c) {
                    for (const std::int64_t id : ids)
                        SyncQueueDao::returnToPending(c, id, std::nullopt, now);
                });
                co_await std::move(keep);
                continue;
            }
            auto sending = sendSales(run, std::move(part), std::move(partEntries));
            co_await std::move(sending);
        }
        co_return;
    }

    std::vector<QString> sentOfflineIds;
    for (const SyncQueueData &row : rows)
        sentOfflineIds.push_back(row.entityLocalId());
    const OfflineSalesAnswer batchAnswer = readOfflineSalesAnswer(answer, sentOfflineIds);
    // The answer is applied in one transaction: a crash leaves every sale of the batch as it
    // was sent, to be sent again under the same offline ids.
    struct SaleOutcome {
        SyncQueueData row;
        QString serverId;
        QString error;
    };
    std::vector<SaleOutcome> outcomes;
    for (const OfflineSaleOutcome &outcome : batchAnswer.outcomes)
        outcomes.push_back({rows[outcome.sent], outcome.serverId, outcome.error});
    const QDateTime now = run->database->clock().now();
    auto apply = run->database->transaction([outcomes, now](SqliteConnection &c) {
        for (const SaleOutcome &outcome : outcomes) {
            if (outcome.serverId.isEmpty()) {
                SyncQueueDao::markFailed(c, outcome.row.id(), outcome.error, now);
                continue;
            }
            SyncQueueDao::completeOrderWithReceipts(c, outcome.row, outcome.serverId, now);
            OrdersDao::updateSyncStatus(c, outcome.row.entityLocalId(),
                                        json::parseIntegerText(outcome.serverId), now);
        }
    });
    co_await std::move(apply);
    // The sales after it cannot be told apart from ones the server never saw.
    if (batchAnswer.unknownOfflineId)
        syncUnreadable(QStringLiteral("Order sync returned an unknown order identifier."));
}

} // namespace kelvra
