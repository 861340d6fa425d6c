#pragma once
// The outbox: server writes recorded while offline (and e-receipt requests), each one row with
// its kind, the local id of what it writes, a JSON payload, a priority, attempts and a status.
// Rows are never deleted. Statements run on the database worker; the synchronous cores take
// part in a caller's transaction.

#include "data/local/database/watch_subscription.h"
#include "data/local/tables/sync_queue_table.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

class SyncQueueDao {
public:
    explicit SyncQueueDao(AppDatabase &database);

    const TableInfo &syncQueue() const;

    // Gives the new row's id; every other column takes its default.
    QCoro::Task<std::int64_t> enqueue(QString entityType, QString entityLocalId, QString operation,
                                      QString payload, std::int64_t priority = 0);
    // Pending rows, highest priority first, then oldest first.
    QCoro::Task<std::vector<SyncQueueData>> getPendingItems();
    QCoro::Task<std::vector<SyncQueueData>> getPendingByType(QString entityType);
    QCoro::Task<std::optional<SyncQueueData>> getById(std::int64_t id);
    // Every row of that local id, whatever its kind and status.
    QCoro::Task<std::vector<SyncQueueData>> getByEntityLocalId(QString entityLocalId);
    // Order and receipt rows an interrupted replay left in "processing".
    QCoro::Task<std::vector<SyncQueueData>> getInterruptedReceiptWork();

    // The status moves match by id alone; each is true when a row changed.
    QCoro::Task<bool> markProcessing(std::int64_t id);
    QCoro::Task<bool> markCompleted(std::int64_t id);
    // Counts the failure: back to "pending" while attempts stay below the limit, else
    // "failed".
    QCoro::Task<bool> markFailed(std::int64_t id, QString error);
    QCoro::Task<bool> resetToPending(std::int64_t id);
    // Back to "pending" with its attempts unchanged: an outcome that is not known (the server
    // may have applied it) or a row that must wait. With an error text, it and the attempt
    // time are recorded.
    QCoro::Task<bool> returnToPending(std::int64_t id, std::optional<QString> error = std::nullopt);
    // Rows of every kind left in "processing".
    QCoro::Task<std::vector<SyncQueueData>> getProcessingItems();
    QCoro::Task<> updatePayload(std::int64_t id, QString payload);

    // Replace a local id by the server's in the payload text of every waiting row; give the
    // number of rows rewritten. An empty old id patches nothing.
    QCoro::Task<int> updateCustomerIdInPayloads(QString localId, QString serverId);
    // As above, and a row whose entity local id is the offline session id takes the new one.
    QCoro::Task<int> updateSessionIdInPayloads(QString offlineId, QString serverId);

    // One transaction: the order's receipts (same store and actor) learn its server id, the
    // order row records it and is completed. A receipt row whose payload does not decode is
    // skipped (logged by row id); an order payload that does not decode rolls everything back.
    QCoro::Task<> completeOrderWithReceipts(SyncQueueData order, QString serverOrderId);

    // The number of pending rows now and after every committed change of the table.
    WatchSubscription watchPendingCount(std::function<void(std::int64_t)> onValue,
                                        std::function<void(std::exception_ptr)> onError = {});

    // The same on the worker, for use inside a transaction.
    static std::int64_t enqueue(SqliteConnection &connection, const QString &entityType,
                                const QString &entityLocalId, const QString &operation,
                                const QString &payload, std::int64_t priority);
    static std::vector<SyncQueueData> getPendingItems(SqliteConnection &connection);
    static std::vector<SyncQueueData> getPendingByType(SqliteConnection &connection,
                                                       const QString &entityType);
    static std::optional<SyncQueueData> getById(SqliteConnection &connection, std::int64_t id);
    static std::vector<SyncQueueData> getByEntityLocalId(SqliteConnection &connection,
                                                         const QString &entityLocalId);
    static std::vector<SyncQueueData> getInterruptedReceiptWork(SqliteConnection &connection);
    static bool markProcessing(SqliteConnection &connection, std::int64_t id);
    static bool markCompleted(SqliteConnection &connection, std::int64_t id, const QDateTime &now);
    static bool markFailed(SqliteConnection &connection, std::int64_t id, const QString &error,
                           const QDateTime &now);
    static bool resetToPending(SqliteConnection &connection, std::int64_t id);
    static bool returnToPending(SqliteConnection &connection, std::int64_t id,
                                const std::optional<QString> &error, const QDateTime &now);
    static std::vector<SyncQueueData> getProcessingItems(SqliteConnection &connection);
    static void updatePayload(SqliteConnection &connection, std::int64_t id,
                              const QString &payload);
    static int updateCustomerIdInPayloads(SqliteConnection &connection, const QString &localId,
                                          const QString &serverId);
    static int updateSessionIdInPayloads(SqliteConnection &connection, const QString &offlineId,
                                         const QString &serverId);
    static void completeOrderWithReceipts(SqliteConnection &connection, const SyncQueueData &order,
                                          const QString &serverOrderId, const QDateTime &now);
    static std::int64_t pendingCount(SqliteConnection &connection);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
