#include "data/local/daos/sync_queue_failed_rows.h"

#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/sync_queue_constants.h"

namespace kelvra::sync_queue_failed {
namespace {

const QString kFailedRowsTable = QStringLiteral("sync_queue");

} // namespace

WatchSubscription watchCount(AppDatabase &database, std::function<void(std::int64_t)> onValue,
                             std::function<void(std::exception_ptr)> onError)
{
    return database.watch<std::int64_t>({kFailedRowsTable}, &sync_queue_failed::count,
                                        std::move(onValue), std::move(onError));
}

QCoro::Task<int> retryAll(AppDatabase &database)
{
    return database.run([](SqliteConnection &c) { return sync_queue_failed::retryAll(c); });
}

std::int64_t count(SqliteConnection &connection)
{
    const SqlValue value =
        connection.queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE status = ?"),
                              {sync_queue::statusFailed});
    return std::get<std::int64_t>(value);
}

int retryAll(SqliteConnection &connection)
{
    const int moved = connection.execute(
        QStringLiteral("UPDATE sync_queue SET status = ?, attempts = 0, last_error = NULL, "
                       "last_attempt_at = NULL WHERE status = ?"),
        {sync_queue::statusPending, sync_queue::statusFailed});
    if (moved > 0)
        connection.markChanged(kFailedRowsTable);
    return moved;
}

} // namespace kelvra::sync_queue_failed
