// Outbox rows that used every attempt: counted live, and put back in line on request.

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/daos/sync_queue_failed_rows.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

class SyncQueueFailedRowsTest : public ::testing::Test {
protected:
    SyncQueueFailedRowsTest() { db.setClock(clock); }

    std::int64_t failedRow(const QString &localId)
    {
        const std::int64_t id = test::await(queue.enqueue("order", localId, "create", "{}", 100));
        for (int attempt = 0; attempt < 5; ++attempt)
            test::await(queue.markFailed(id, "Sale refused"));
        return id;
    }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    SyncQueueDao &queue = db.syncQueueDao();
};

TEST_F(SyncQueueFailedRowsTest, RetryPutsOnlyFailedRowsBackWithFreshAttemptsAndTheCountFollows)
{
    std::vector<std::int64_t> counts;
    WatchSubscription watching = sync_queue_failed::watchCount(
        db, [&counts](std::int64_t count) { counts.push_back(count); });
    const std::int64_t failed = failedRow("offline_a");
    const std::int64_t waiting = test::await(queue.enqueue("order", "offline_b", "create", "{}"));
    test::await(queue.markFailed(waiting, "Try again"));
    ASSERT_TRUE(test::waitUntil([&counts] { return !counts.empty() && counts.back() == 1; }));

    EXPECT_EQ(test::await(sync_queue_failed::retryAll(db)), 1);

    const SyncQueueData retried = *test::await(queue.getById(failed));
    EXPECT_EQ(retried.status(), sync_queue::statusPending);
    EXPECT_EQ(retried.attempts(), 0);
    EXPECT_FALSE(retried.lastError().has_value());
    const SyncQueueData untouched = *test::await(queue.getById(waiting));
    EXPECT_EQ(untouched.attempts(), 1) << "a row still in line keeps its count";
    EXPECT_EQ(untouched.lastError(), std::optional<QString>("Try again"));
    EXPECT_TRUE(test::waitUntil([&counts] { return counts.back() == 0; }));
    EXPECT_EQ(test::await(sync_queue_failed::retryAll(db)), 0);
    watching.cancel();
}

} // namespace
