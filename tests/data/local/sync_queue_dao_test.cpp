// The outbox: queueing, pending order, attempts and statuses, id patching and the completion
// of an order with its receipts.

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/invalid_data_exception.h"
#include "data/local/qt_printers.h"
#include "data/local/sync_queue_constants.h"
#include "foundation/utils/json.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace std::chrono_literals;

namespace {

class SyncQueueDaoTest : public ::testing::Test {
protected:
    SyncQueueDaoTest() { db.setClock(clock); }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    SyncQueueDao &queue = db.syncQueueDao();

    std::int64_t enqueue(const QString &type, const QString &localId, const QString &payload,
                         std::int64_t priority = 0)
    {
        return test::await(queue.enqueue(type, localId, "create", payload, priority));
    }
    SyncQueueData row(std::int64_t id) { return *test::await(queue.getById(id)); }
    void sql(const QString &statement)
    {
        test::await(db.run([statement](SqliteConnection &c) { c.execute(statement); }));
    }
    static std::vector<std::int64_t> ids(const std::vector<SyncQueueData> &rows)
    {
        std::vector<std::int64_t> result;
        for (const auto &r : rows)
            result.push_back(r.id());
        std::sort(result.begin(), result.end());
        return result;
    }
};

} // namespace

TEST_F(SyncQueueDaoTest, EnqueueStoresDefaultsAndAllowsDuplicates)
{
    const std::int64_t first = enqueue("customer", "offline_1", "{}");
    const std::int64_t second = enqueue("customer", "offline_1", "{}");
    EXPECT_GT(second, first);
    const SyncQueueData stored = row(first);
    EXPECT_EQ(stored.priority(), 0);
    EXPECT_EQ(stored.attempts(), 0);
    EXPECT_EQ(stored.maxAttempts(), 5);
    EXPECT_EQ(stored.status(), "pending");
    EXPECT_EQ(stored.lastError(), std::nullopt);
    EXPECT_EQ(stored.lastAttemptAt(), std::nullopt);
    EXPECT_EQ(stored.completedAt(), std::nullopt);
    EXPECT_LT(std::abs(stored.createdAt().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(test::await(queue.getByEntityLocalId("offline_1")).size(), 2u);

    // Ids are never reused, even after the newest row is gone.
    sql(QStringLiteral("DELETE FROM sync_queue WHERE id = %1").arg(second));
    EXPECT_GT(enqueue("customer", "offline_2", "{}"), second);
    EXPECT_EQ(test::await(queue.getById(second)), std::nullopt);
}

TEST_F(SyncQueueDaoTest, PendingRowsComeByPriorityThenAge)
{
    const auto older50 = enqueue("customer", "c", "{}", 50);
    const auto newer100 = enqueue("order", "o", "{}", 100);
    const auto same50 = enqueue("cash_movement", "m", "{}", 50);
    const auto done = enqueue("order", "o2", "{}", 100);
    sql(QStringLiteral("UPDATE sync_queue SET created_at = created_at - 10 WHERE id = %1")
            .arg(older50));
    test::await(queue.markCompleted(done));

    const auto pending = test::await(queue.getPendingItems());
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].id(), newer100);
    EXPECT_EQ(pending[1].id(), older50);
    EXPECT_EQ(pending[2].id(), same50);
    EXPECT_EQ(ids(test::await(queue.getPendingByType("order"))), std::vector{newer100});
}

TEST_F(SyncQueueDaoTest, MarkFailedCountsAttemptsAgainstTheLimit)
{
    struct Case {
        const char *status;
        int attempts;
        int expectAttempts;
        const char *expectStatus;
    };
    const Case cases[] = {
        {"processing", 3, 4, "pending"},
        {"processing", 4, 5, "failed"},
        {"failed", 5, 6, "failed"},
        {"completed", 0, 1, "pending"},
    };
    for (const Case &c : cases) {
        const auto id = enqueue("session", "s", "{}");
        sql(QStringLiteral("UPDATE sync_queue SET status = '%1', attempts = %2 WHERE id = %3")
                .arg(c.status)
                .arg(c.attempts)
                .arg(id));
        clock.advance(1s);
        EXPECT_TRUE(test::await(queue.markFailed(id, "timed out")));
        const SyncQueueData r = row(id);
        EXPECT_EQ(r.attempts(), c.expectAttempts) << c.status << c.attempts;
        EXPECT_EQ(r.status(), c.expectStatus) << c.status << c.attempts;
        EXPECT_EQ(r.lastError(), QString("timed out"));
        ASSERT_TRUE(r.lastAttemptAt());
        EXPECT_EQ(r.lastAttemptAt()->toSecsSinceEpoch(), clock.now().toSecsSinceEpoch());
    }
    EXPECT_FALSE(test::await(queue.markFailed(9999, "x")));
}

TEST_F(SyncQueueDaoTest, StatusMovesTouchOnlyTheirColumns)
{
    const auto id = enqueue("order", "o", "{}", 100);
    EXPECT_TRUE(test::await(queue.markFailed(id, "offline")));
    EXPECT_TRUE(test::await(queue.markProcessing(id)));
    EXPECT_EQ(row(id).status(), "processing");
    EXPECT_EQ(row(id).lastAttemptAt(), std::nullopt) << "only a failure stamps it";

    sql(QStringLiteral("UPDATE sync_queue SET attempts = 3, completed_at = 100 WHERE id = %1")
            .arg(id));
    EXPECT_TRUE(test::await(queue.resetToPending(id)));
    SyncQueueData r = row(id);
    EXPECT_EQ(r.status(), "pending");
    EXPECT_EQ(r.attempts(), 0);
    EXPECT_EQ(r.lastError(), std::nullopt);
    EXPECT_EQ(r.lastAttemptAt(), std::nullopt);
    EXPECT_EQ(r.completedAt(), QDateTime::fromSecsSinceEpoch(100));
    EXPECT_EQ(r.maxAttempts(), 5);

    EXPECT_TRUE(test::await(queue.markCompleted(id)));
    EXPECT_EQ(row(id).status(), "completed");
    EXPECT_EQ(row(id).completedAt()->toSecsSinceEpoch(), clock.now().toSecsSinceEpoch());

    EXPECT_FALSE(test::await(queue.markProcessing(9999)));
    EXPECT_FALSE(test::await(queue.markCompleted(9999)));
    EXPECT_FALSE(test::await(queue.resetToPending(9999)));
    test::await(queue.updatePayload(9999, "{}")); // nothing to change, nothing reported
}

TEST_F(SyncQueueDaoTest, InterruptedReceiptWorkIsOrdersAndReceiptsInProcessing)
{
    std::vector<std::int64_t> expected;
    for (const char *type : {"order", "pos_receipt", "session", "cash_movement", "customer"}) {
        const auto id = enqueue(type, "x", "{}");
        test::await(queue.markProcessing(id));
        if (QString(type) == "order" || QString(type) == "pos_receipt")
            expected.push_back(id);
    }
    enqueue("order", "y", "{}"); // pending: not interrupted
    EXPECT_EQ(ids(test::await(queue.getInterruptedReceiptWork())), expected);
}

TEST_F(SyncQueueDaoTest, CustomerIdPatchRewritesWaitingPayloadsOnly)
{
    const QString local = "offline_c1";
    const auto own = enqueue("customer", local, R"({"local_id":"offline_c1"})");
    const auto order =
        enqueue("order", "o", R"({"customer_id":"offline_c1","note":"x-offline_c1-y"})");
    const auto processing = enqueue("order", "o2", R"({"customer_id":"offline_c1"})");
    test::await(queue.markProcessing(processing));
    const auto completed = enqueue("order", "o3", R"({"customer_id":"offline_c1"})");
    test::await(queue.markCompleted(completed));
    const auto failed = enqueue("order", "o4", R"({"customer_id":"offline_c1"})");
    sql(QStringLiteral("UPDATE sync_queue SET status = 'failed' WHERE id = %1").arg(failed));
    const auto other = enqueue("order", "o5", R"({"customer_id":"7"})");

    EXPECT_EQ(test::await(queue.updateCustomerIdInPayloads(local, "42")), 3);
    EXPECT_EQ(row(own).payload(), R"({"local_id":"42"})");
    EXPECT_EQ(row(own).entityLocalId(), local);
    EXPECT_EQ(row(order).payload(), R"({"customer_id":"42","note":"x-42-y"})");
    EXPECT_EQ(row(processing).payload(), R"({"customer_id":"42"})");
    EXPECT_EQ(row(completed).payload(), R"({"customer_id":"offline_c1"})");
    EXPECT_EQ(row(failed).payload(), R"({"customer_id":"offline_c1"})");
    EXPECT_EQ(row(other).payload(), R"({"customer_id":"7"})");
}

TEST_F(SyncQueueDaoTest, SessionIdPatchFollowsTheEntityLocalIdToo)
{
    const QString offline = "offline_s1";
    const auto create = enqueue("session", offline, R"({"offline_id":"offline_s1"})");
    const auto close = enqueue("session", offline, R"({"closing":10})");
    const auto movement = enqueue("cash_movement", "offline_m", R"({"session_id":"offline_s1"})");

    EXPECT_EQ(test::await(queue.updateSessionIdInPayloads(offline, "88")), 3);
    EXPECT_EQ(row(create).entityLocalId(), "88");
    EXPECT_EQ(row(create).payload(), R"({"offline_id":"88"})");
    EXPECT_EQ(row(close).entityLocalId(), "88");
    EXPECT_EQ(row(close).payload(), R"({"closing":10})");
    EXPECT_EQ(row(movement).entityLocalId(), "offline_m");
    EXPECT_EQ(row(movement).payload(), R"({"session_id":"88"})");
}

TEST_F(SyncQueueDaoTest, PatchedIdsAreJsonEscapedAndEmptyIdsPatchNothing)
{
    const auto id = enqueue("order", "o", R"({"customer_id":"c1","pos_session_id":"s1"})");

    EXPECT_EQ(test::await(queue.updateCustomerIdInPayloads("", "42")), 0);
    EXPECT_EQ(test::await(queue.updateSessionIdInPayloads("", "42")), 0);
    EXPECT_EQ(row(id).payload(), R"({"customer_id":"c1","pos_session_id":"s1"})");

    EXPECT_EQ(test::await(queue.updateCustomerIdInPayloads("c1", R"(a"b\c)")), 1);
    const QString patched = row(id).payload();
    const Json json = Json::parse(patched.toStdString());
    EXPECT_EQ(fieldOf(json, "customer_id"), R"(a"b\c)");
    EXPECT_EQ(fieldOf(json, "pos_session_id"), "s1");

    // A match that the replacement would turn into broken JSON leaves the payload as it was.
    const auto odd = enqueue("order", "o2", R"({"qty":10})");
    EXPECT_EQ(test::await(queue.updateSessionIdInPayloads("10", "s-1")), 0);
    EXPECT_EQ(row(odd).payload(), R"({"qty":10})");
}

TEST_F(SyncQueueDaoTest, CompletingAnOrderPatchesItsOwnReceiptsOnly)
{
    const QString order = R"({"store_id":"3","actor":"1:9","lines":[]})";
    const auto orderId = enqueue("order", "L1", order, 100);
    test::await(queue.markProcessing(orderId));
    const auto mine = test::await(queue.enqueue(
        "pos_receipt", "r1", "send",
        R"({"store_id":"3","actor":"1:9","order_id":null,"local_order_id":"L1","channel":"sms"})"));
    const auto sent = test::await(queue.enqueue(
        "pos_receipt", "r2", "send", R"({"local_order_id":"L1","store_id":"3","actor":"1:9"})"));
    test::await(queue.markCompleted(sent));
    const QString otherStore = R"({"store_id":"4","actor":"1:9","local_order_id":"L1"})";
    const QString otherActor = R"({"store_id":"3","actor":"2:9","local_order_id":"L1"})";
    const QString otherOrder = R"({"store_id":"3","actor":"1:9","local_order_id":"L2"})";
    const QString online = R"({"store_id":"3","actor":"1:9","local_order_id":null})";
    std::vector<std::int64_t> untouched;
    for (const QString &payload : {otherStore, otherActor, otherOrder, online})
        untouched.push_back(test::await(queue.enqueue("pos_receipt", "r", "send", payload)));

    test::await(queue.completeOrderWithReceipts(row(orderId), "5001"));

    EXPECT_EQ(row(orderId).status(), "completed");
    EXPECT_EQ(row(orderId).payload(),
              R"({"store_id":"3","actor":"1:9","lines":[],"server_order_id":"5001"})");
    EXPECT_EQ(row(mine).payload(), R"({"store_id":"3","actor":"1:9","order_id":"5001",)"
                                   R"("local_order_id":"L1","channel":"sms"})");
    EXPECT_EQ(row(mine).status(), "pending");
    EXPECT_EQ(row(sent).payload(),
              R"({"local_order_id":"L1","store_id":"3","actor":"1:9","order_id":"5001"})");
    EXPECT_EQ(row(untouched[0]).payload(), otherStore);
    EXPECT_EQ(row(untouched[1]).payload(), otherActor);
    EXPECT_EQ(row(untouched[2]).payload(), otherOrder);
    EXPECT_EQ(row(untouched[3]).payload(), online);
}

TEST_F(SyncQueueDaoTest, CompletingAnOrderKeepsAPayloadWrittenSinceItWasRead)
{
    const auto orderId = enqueue("order", "L1", R"({"store_id":"3"})", 100);
    const SyncQueueData readEarlier = row(orderId);
    test::await(queue.updateSessionIdInPayloads("3", "4"));
    test::await(queue.completeOrderWithReceipts(readEarlier, "77"));
    EXPECT_EQ(row(orderId).payload(), R"({"store_id":"4","server_order_id":"77"})");
}

TEST_F(SyncQueueDaoTest, AnUnreadableOrderPayloadRollsTheWholeCompletionBack)
{
    const QString receipt = R"({"store_id":"3","actor":"a","local_order_id":"L1"})";
    const auto good = test::await(queue.enqueue("pos_receipt", "r1", "send", receipt));

    for (const char *bad : {"not json", "[1,2]"}) {
        const auto orderId = enqueue("order", "L1", bad, 100);
        test::await(queue.markProcessing(orderId));
        EXPECT_THROW(test::await(queue.completeOrderWithReceipts(row(orderId), "9")),
                     InvalidDataException)
            << bad;
        EXPECT_EQ(row(good).payload(), receipt);
        EXPECT_EQ(row(orderId).status(), "processing");
        EXPECT_EQ(row(orderId).payload(), bad);
    }
}

// One broken receipt row must not hold back every offline sale: left in "processing", the
// order would be reset and sent again by the next replay.
TEST_F(SyncQueueDaoTest, AnUnreadableReceiptIsSkippedAndLoggedWithoutItsPayload)
{
    const auto orderId = enqueue("order", "L1", R"({"store_id":"3","actor":"a"})", 100);
    test::await(queue.markProcessing(orderId));
    const QString receipt = R"({"store_id":"3","actor":"a","local_order_id":"L1"})";
    const auto good = test::await(queue.enqueue("pos_receipt", "r1", "send", receipt));
    const QString notJson = R"({"recipient":"+9607771234","local_order_id":"L1")";
    const QString notObject = R"(["+9607771234"])";
    std::vector<std::int64_t> broken;
    for (const QString &bad : {notJson, notObject})
        broken.push_back(test::await(queue.enqueue("pos_receipt", "r2", "send", bad)));

    test::LogCapture log("kelvra.Database");
    test::await(queue.completeOrderWithReceipts(row(orderId), "9"));

    EXPECT_EQ(row(orderId).status(), "completed");
    EXPECT_EQ(row(orderId).payload(), R"({"store_id":"3","actor":"a","server_order_id":"9"})");
    EXPECT_EQ(row(good).payload(),
              R"({"store_id":"3","actor":"a","local_order_id":"L1","order_id":"9"})");
    EXPECT_EQ(row(broken[0]).payload(), notJson);
    EXPECT_EQ(row(broken[1]).payload(), notObject);
    for (const std::int64_t id : broken)
        EXPECT_TRUE(log.all().contains(QStringLiteral("row %1 ").arg(id)))
            << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QStringLiteral("9607771234"))) << log.all().toStdString();
}

TEST_F(SyncQueueDaoTest, PendingCountFollowsCommittedChanges)
{
    std::vector<std::int64_t> seen;
    WatchSubscription watching =
        queue.watchPendingCount([&](std::int64_t n) { seen.push_back(n); });
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.back(), 0);

    const auto id = enqueue("order", "o", "{}");
    ASSERT_TRUE(test::waitUntil([&] { return seen.back() == 1; }));
    test::await(queue.markProcessing(id));
    ASSERT_TRUE(test::waitUntil([&] { return seen.back() == 0; }));

    // A rolled-back enqueue is never counted.
    const std::size_t before = seen.size();
    EXPECT_THROW(test::await(db.transaction([](SqliteConnection &c) {
                     SyncQueueDao::enqueue(c, "order", "o2", "create", "{}", 100);
                     throw std::runtime_error("sale failed");
                 })),
                 std::runtime_error);
    test::drainEvents();
    EXPECT_EQ(seen.size(), before);
    EXPECT_TRUE(test::await(queue.getPendingItems()).empty());
}
