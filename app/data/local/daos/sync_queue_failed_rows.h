#pragma once
// Outbox rows the replay gave up on ("failed", every attempt used): how many there are, and
// putting them back in line when the cashier asks for another try.

#include "data/local/database/watch_subscription.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

namespace sync_queue_failed {

// The number of failed rows (every kind, every store) now and after every committed change.
WatchSubscription watchCount(AppDatabase &database, std::function<void(std::int64_t)> onValue,
                             std::function<void(std::exception_ptr)> onError = {});
// Every failed row back to "pending" with a fresh set of attempts; gives the number moved.
QCoro::Task<int> retryAll(AppDatabase &database);

std::int64_t count(SqliteConnection &connection);
int retryAll(SqliteConnection &connection);

} // namespace sync_queue_failed
} // namespace kelvra
