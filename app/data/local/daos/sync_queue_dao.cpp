#include "data/local/daos/sync_queue_dao.h"

#include "data/local/database/app_database.h"
#include "data/local/database/invalid_data_exception.h"
#include "data/local/sync_queue_constants.h"
#include "data/local/tables/table_writer.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"

namespace kelvra {
namespace {

const QString kSyncQueueTable = QStringLiteral("sync_queue");
const QString kOrderBy =
    QStringLiteral(" ORDER BY \"priority\" DESC, \"created_at\" ASC, \"id\" ASC");

std::vector<SyncQueueData> selectRows(SqliteConnection &connection, const QString &where,
                                      const SqlArgs &args)
{
    auto statement = connection.prepare(QStringLiteral("SELECT * FROM \"sync_queue\"") + where);
    statement.bindAll(args);
    std::vector<SyncQueueData> rows;
    while (statement.step())
        rows.push_back(SyncQueueData::fromRow(statement));
    return rows;
}

bool changeRow(SqliteConnection &connection, const QString &set, SqlArgs args, std::int64_t id)
{
    args.push_back(id);
    const int changed = connection.execute(QStringLiteral("UPDATE \"sync_queue\" SET ") + set +
                                               QStringLiteral(" WHERE \"id\" = ?"),
                                           args);
    if (changed > 0)
        connection.markChanged(kSyncQueueTable);
    return changed > 0;
}

// The form a text takes inside a JSON string, without the quotes.
QString jsonEscaped(const QString &text)
{
    const std::string dumped = Json(text.toStdString()).dump();
    return QString::fromStdString(dumped.substr(1, dumped.size() - 2));
}

bool decodes(const QString &text)
{
    return !Json::parse(text.toStdString(), nullptr, false).is_discarded();
}

Json decodeObject(const QString &text, const QString &what)
{
    Json json = Json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw InvalidDataException(what + QStringLiteral(" is not a JSON object"));
    return json;
}

std::optional<Json> member(const Json &object, const char *name)
{
    const auto found = object.find(name);
    return found == object.end() ? std::nullopt : std::optional<Json>(*found);
}

QString encode(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Rewrites the waiting rows that name `oldId`. Ids sit in payloads as JSON string content,
// so both are matched and inserted in their escaped form, and a payload the replacement
// would leave undecodable keeps its text rather than losing the queued write.
int patchIds(SqliteConnection &connection, const QString &oldId, const QString &newId,
             bool patchEntityLocalId)
{
    if (oldId.isEmpty())
        return 0;
    const QString oldText = jsonEscaped(oldId);
    const QString newText = jsonEscaped(newId);
    return connection.transaction([&](SqliteConnection &c) {
        const auto rows = selectRows(c, QStringLiteral(" WHERE \"status\" IN (?, ?)"),
                                     {sync_queue::statusPending, sync_queue::statusProcessing});
        int rewritten = 0;
        for (const SyncQueueData &row : rows) {
            QString payload = row.payload();
            bool payloadChanged = false;
            if (payload.contains(oldText)) {
                QString patched = payload;
                patched.replace(oldText, newText);
                if (decodes(patched)) {
                    payload = patched;
                    payloadChanged = true;
                } else {
                    qCWarning(lcDatabase).noquote()
                        << "[Database] outbox row" << row.id()
                        << "kept its payload: the patched text would not decode";
                }
            }
            const bool entityChanged = patchEntityLocalId && row.entityLocalId() == oldId;
            if (!payloadChanged && !entityChanged)
                continue;
            changeRow(c, QStringLiteral("\"payload\" = ?, \"entity_local_id\" = ?"),
                      {payload, entityChanged ? newId : row.entityLocalId()}, row.id());
            ++rewritten;
        }
        return rewritten;
    });
}

} // namespace

SyncQueueDao::SyncQueueDao(AppDatabase &database)
    : m_database(database)
{}

const TableInfo &SyncQueueDao::syncQueue() const
{
    return m_database.syncQueue();
}

QCoro::Task<std::int64_t> SyncQueueDao::enqueue(QString entityType, QString entityLocalId,
                                                QString operation, QString payload,
                                                std::int64_t priority)
{
    return m_database.run([=](SqliteConnection &c) {
        return enqueue(c, entityType, entityLocalId, operation, payload, priority);
    });
}

QCoro::Task<std::vector<SyncQueueData>> SyncQueueDao::getPendingItems()
{
    return m_database.run([](SqliteConnection &c) { return getPendingItems(c); });
}

QCoro::Task<std::vector<SyncQueueData>> SyncQueueDao::getPendingByType(QString entityType)
{
    return m_database.run([entityType = std::move(entityType)](SqliteConnection &c) {
        return getPendingByType(c, entityType);
    });
}

QCoro::Task<std::optional<SyncQueueData>> SyncQueueDao::getById(std::int64_t id)
{
    return m_database.run([id](SqliteConnection &c) { return getById(c, id); });
}

QCoro::Task<std::vector<SyncQueueData>> SyncQueueDao::getByEntityLocalId(QString entityLocalId)
{
    return m_database.run([entityLocalId = std::move(entityLocalId)](SqliteConnection &c) {
        return getByEntityLocalId(c, entityLocalId);
    });
}

QCoro::Task<std::vector<SyncQueueData>> SyncQueueDao::getInterruptedReceiptWork()
{
    return m_database.run([](SqliteConnection &c) { return getInterruptedReceiptWork(c); });
}

QCoro::Task<bool> SyncQueueDao::markProcessing(std::int64_t id)
{
    return m_database.run([id](SqliteConnection &c) { return markProcessing(c, id); });
}

QCoro::Task<bool> SyncQueueDao::markCompleted(std::int64_t id)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([id, now](SqliteConnection &c) { return markCompleted(c, id, now); });
}

QCoro::Task<bool> SyncQueueDao::markFailed(std::int64_t id, QString error)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([id, error = std::move(error), now](SqliteConnection &c) {
        return markFailed(c, id, error, now);
    });
}

QCoro::Task<bool> SyncQueueDao::resetToPending(std::int64_t id)
{
    return m_database.run([id](SqliteConnection &c) { return resetToPending(c, id); });
}

QCoro::Task<bool> SyncQueueDao::returnToPending(std::int64_t id, std::optional<QString> error)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([id, error = std::move(error), now](SqliteConnection &c) {
        return returnToPending(c, id, error, now);
    });
}

QCoro::Task<std::vector<SyncQueueData>> SyncQueueDao::getProcessingItems()
{
    return m_database.run([](SqliteConnection &c) { return getProcessingItems(c); });
}

QCoro::Task<> SyncQueueDao::updatePayload(std::int64_t id, QString payload)
{
    return m_database.run(
        [id, payload = std::move(payload)](SqliteConnection &c) { updatePayload(c, id, payload); });
}

QCoro::Task<int> SyncQueueDao::updateCustomerIdInPayloads(QString localId, QString serverId)
{
    return m_database.run(
        [=](SqliteConnection &c) { return updateCustomerIdInPayloads(c, localId, serverId); });
}

QCoro::Task<int> SyncQueueDao::updateSessionIdInPayloads(QString offlineId, QString serverId)
{
    return m_database.run(
        [=](SqliteConnection &c) { return updateSessionIdInPayloads(c, offlineId, serverId); });
}

QCoro::Task<> SyncQueueDao::completeOrderWithReceipts(SyncQueueData order, QString serverOrderId)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [order = std::move(order), serverOrderId = std::move(serverOrderId),
         now](SqliteConnection &c) { completeOrderWithReceipts(c, order, serverOrderId, now); });
}

WatchSubscription SyncQueueDao::watchPendingCount(std::function<void(std::int64_t)> onValue,
                                                  std::function<void(std::exception_ptr)> onError)
{
    return m_database.watch<std::int64_t>({kSyncQueueTable}, &SyncQueueDao::pendingCount,
                                          std::move(onValue), std::move(onError));
}

std::int64_t SyncQueueDao::enqueue(SqliteConnection &connection, const QString &entityType,
                                   const QString &entityLocalId, const QString &operation,
                                   const QString &payload, std::int64_t priority)
{
    SyncQueueCompanion changes =
        SyncQueueCompanion::insert(entityType, entityLocalId, operation, payload);
    changes.priority = priority;
    return TableWriter::insert(connection, changes);
}

std::vector<SyncQueueData> SyncQueueDao::getPendingItems(SqliteConnection &connection)
{
    return selectRows(connection, QStringLiteral(" WHERE \"status\" = ?") + kOrderBy,
                      {sync_queue::statusPending});
}

std::vector<SyncQueueData> SyncQueueDao::getPendingByType(SqliteConnection &connection,
                                                          const QString &entityType)
{
    return selectRows(connection,
                      QStringLiteral(" WHERE \"status\" = ? AND \"entity_type\" = ?") + kOrderBy,
                      {sync_queue::statusPending, entityType});
}

std::optional<SyncQueueData> SyncQueueDao::getById(SqliteConnection &connection, std::int64_t id)
{
    auto rows = selectRows(connection, QStringLiteral(" WHERE \"id\" = ?"), {id});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<SyncQueueData> SyncQueueDao::getByEntityLocalId(SqliteConnection &connection,
                                                            const QString &entityLocalId)
{
    return selectRows(connection, QStringLiteral(" WHERE \"entity_local_id\" = ?"),
                      {entityLocalId});
}

std::vector<SyncQueueData> SyncQueueDao::getInterruptedReceiptWork(SqliteConnection &connection)
{
    return selectRows(
        connection, QStringLiteral(" WHERE \"status\" = ? AND \"entity_type\" IN (?, ?)"),
        {sync_queue::statusProcessing, sync_queue::entityOrder, sync_queue::entityPosReceipt});
}

bool SyncQueueDao::markProcessing(SqliteConnection &connection, std::int64_t id)
{
    return changeRow(connection, QStringLiteral("\"status\" = ?, \"last_attempt_at\" = NULL"),
                     {sync_queue::statusProcessing}, id);
}

bool SyncQueueDao::markCompleted(SqliteConnection &connection, std::int64_t id,
                                 const QDateTime &now)
{
    return changeRow(connection, QStringLiteral("\"status\" = ?, \"completed_at\" = ?"),
                     {sync_queue::statusCompleted, toSql(now)}, id);
}

bool SyncQueueDao::markFailed(SqliteConnection &connection, std::int64_t id, const QString &error,
                              const QDateTime &now)
{
    // One statement counts from the stored attempts, so no failure is counted twice or lost.
    return changeRow(connection,
                     QStringLiteral("\"status\" = CASE WHEN \"attempts\" + 1 < \"max_attempts\" "
                                    "THEN ? ELSE ? END, \"attempts\" = \"attempts\" + 1, "
                                    "\"last_error\" = ?, \"last_attempt_at\" = ?"),
                     {sync_queue::statusPending, sync_queue::statusFailed, error, toSql(now)}, id);
}

bool SyncQueueDao::resetToPending(SqliteConnection &connection, std::int64_t id)
{
    return changeRow(connection,
                     QStringLiteral("\"status\" = ?, \"attempts\" = 0, \"last_error\" = NULL, "
                                    "\"last_attempt_at\" = NULL"),
                     {sync_queue::statusPending}, id);
}

bool SyncQueueDao::returnToPending(SqliteConnection &connection, std::int64_t id,
                                   const std::optional<QString> &error, const QDateTime &now)
{
    // A finished row stays finished.
    const QString set = QStringLiteral("\"status\" = CASE WHEN \"status\" IN (?, ?) THEN ? "
                                       "ELSE \"status\" END");
    if (!error)
        return changeRow(
            connection, set,
            {sync_queue::statusPending, sync_queue::statusProcessing, sync_queue::statusPending},
            id);
    return changeRow(connection,
                     set + QStringLiteral(", \"last_error\" = ?, \"last_attempt_at\" = ?"),
                     {sync_queue::statusPending, sync_queue::statusProcessing,
                      sync_queue::statusPending, *error, toSql(now)},
                     id);
}

std::vector<SyncQueueData> SyncQueueDao::getProcessingItems(SqliteConnection &connection)
{
    return selectRows(connection, QStringLiteral(" WHERE \"status\" = ?") + kOrderBy,
                      {sync_queue::statusProcessing});
}

void SyncQueueDao::updatePayload(SqliteConnection &connection, std::int64_t id,
                                 const QString &payload)
{
    changeRow(connection, QStringLiteral("\"payload\" = ?"), {payload}, id);
}

int SyncQueueDao::updateCustomerIdInPayloads(SqliteConnection &connection, const QString &localId,
                                             const QString &serverId)
{
    return patchIds(connection, localId, serverId, false);
}

int SyncQueueDao::updateSessionIdInPayloads(SqliteConnection &connection, const QString &offlineId,
                                            const QString &serverId)
{
    return patchIds(connection, offlineId, serverId, true);
}

void SyncQueueDao::completeOrderWithReceipts(SqliteConnection &connection,
                                             const SyncQueueData &order,
                                             const QString &serverOrderId, const QDateTime &now)
{
    connection.transaction([&](SqliteConnection &c) {
        // The stored row, not the caller's copy: a payload written since it was read stays.
        const std::optional<SyncQueueData> stored = getById(c, order.id());
        const SyncQueueData &current = stored ? *stored : order;
        Json orderPayload = decodeObject(current.payload(), QStringLiteral("The queued order"));
        const std::optional<Json> storeId = member(orderPayload, sync_queue::memberStoreId);
        const std::optional<Json> actor = member(orderPayload, sync_queue::memberActor);
        const Json localOrderId = current.entityLocalId().toStdString();
        const Json serverId = serverOrderId.toStdString();

        const auto receipts = selectRows(c, QStringLiteral(" WHERE \"entity_type\" = ?"),
                                         {sync_queue::entityPosReceipt});
        for (const SyncQueueData &receipt : receipts) {
            // One broken receipt must not hold back the sale: left in "processing", the order
            // would be reset and sent to the server again by the next replay.
            Json payload = Json::parse(receipt.payload().toStdString(), nullptr, false);
            if (payload.is_discarded() || !payload.is_object()) {
                qCWarning(lcDatabase).noquote()
                    << "[Database] outbox row" << receipt.id()
                    << "skipped while completing an order: its payload is not a JSON object";
                continue;
            }
            if (member(payload, sync_queue::memberLocalOrderId) != localOrderId ||
                member(payload, sync_queue::memberStoreId) != storeId ||
                member(payload, sync_queue::memberActor) != actor)
                continue;
            payload[sync_queue::memberOrderId] = serverId;
            updatePayload(c, receipt.id(), encode(payload));
        }
        orderPayload[sync_queue::memberServerOrderId] = serverId;
        updatePayload(c, current.id(), encode(orderPayload));
        markCompleted(c, current.id(), now);
    });
}

std::int64_t SyncQueueDao::pendingCount(SqliteConnection &connection)
{
    const SqlValue count = connection.queryValue(
        QStringLiteral("SELECT COUNT(*) as count FROM sync_queue WHERE status = ?"),
        {sync_queue::statusPending});
    return std::get<std::int64_t>(count);
}

} // namespace kelvra
