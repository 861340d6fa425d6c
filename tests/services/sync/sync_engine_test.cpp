// The outbox replay against the loopback retail fake: the fixed order of kinds with the
// server's ids written into what follows, the ids each write carries from its first attempt
// to its last, outcomes that are not known, refusals, rows that must wait, and rows of other
// registers left alone.

#include "support/sync_engine_fixture.h"

#include "data/api/endpoints/session_api.h"
#include "services/sync/offline_order_sync_payload.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kSyncTestOpenRoute = QStringLiteral("/api/v1/pos/sessions/open");
const QString kSyncTestCloseRoute = QStringLiteral("/api/v1/pos/sessions/:id/close");
const QString kSyncTestMovementRoute = QStringLiteral("/api/v1/pos/sessions/:id/cash-movement");
const QString kSyncTestCustomersRoute = QStringLiteral("/api/v1/customers");
const QString kSyncTestReceiptRoute = QStringLiteral("/api/v1/orders/:id/pos-receipts");

QString syncTestOrderStatus(AppDatabase &database, const QString &localId)
{
    return await(database.run([localId](SqliteConnection &c) {
        const SqlValue value = c.queryValue(
            QStringLiteral("SELECT sync_status FROM orders WHERE local_id = ?"), {localId});
        return std::get<QString>(value);
    }));
}

class SyncEngineTest : public SyncEngineFixture {
protected:
    void serveSessionsAndCustomers()
    {
        retail.onJson("POST", kSyncTestOpenRoute, Json{{"data", {{"id", 501}}}});
        retail.onJson("POST", kSyncTestMovementRoute, Json{{"data", {{"id", 61}}}});
        retail.onJson("PUT", kSyncTestCloseRoute, Json{{"data", {{"id", 501}}}});
        retail.onJson("POST", kSyncTestCustomersRoute, Json{{"data", {{"id", "c900"}}}});
        retail.onJson(
            "POST", kSyncTestReceiptRoute,
            Json{{"data", {{"status", "queued"}, {"id", "d1"}, {"last_error", nullptr}}}});
    }
    std::int64_t queueOfflineSession(const char *offlineId)
    {
        return enqueue(sync_queue::entitySession, QString::fromLatin1(offlineId),
                       sync_queue::operationCreate,
                       Json{{"offline_id", offlineId},
                            {"opening_float", 100.0},
                            {"register_id", nullptr},
                            {"location_id", "L1"},
                            {"note", nullptr},
                            {"opened_at", "2026-03-01T09:00:00.000"}},
                       75);
    }
    std::int64_t queueMovement(const char *id, const char *sessionId)
    {
        return enqueue(sync_queue::entityCashMovement, QString::fromLatin1(id),
                       sync_queue::operationCreate,
                       Json{{"offline_id", id},
                            {"session_id", sessionId},
                            {"type", "in"},
                            {"amount", 20.0},
                            {"reason", "Float top-up"},
                            {"note", nullptr},
                            {"created_at", "2026-03-01T09:05:00.000"}},
                       50);
    }
    std::int64_t queueClose(const char *sessionId)
    {
        return enqueue(sync_queue::entitySession, QString::fromLatin1(sessionId),
                       sync_queue::operationClose,
                       Json{{"session_id", sessionId},
                            {"closing_balance", 120.0},
                            {"counted_cash", 118.5},
                            {"note", "short"},
                            {"closed_at", "2026-03-01T17:00:00.000Z"},
                            {"closing_denominations",
                             {{"100", 1},
                              {"50", "2"},
                              {"20", 0},
                              {"5", "x"},
                              {"1", 3.9},
                              // Counts no whole number holds are dropped, never cast.
                              {"2", 1e300},
                              {"10", -1e300}}}},
                       75);
    }
    std::int64_t queueCustomer(const char *localId)
    {
        return enqueue(sync_queue::entityCustomer, QString::fromLatin1(localId),
                       sync_queue::operationCreate,
                       Json{{"email", "ana@example.com"},
                            {"first_name", "Ana"},
                            {"last_name", "Reef"},
                            {"phone", nullptr},
                            {"accepts_marketing", true},
                            {"note", nullptr},
                            {"custom_fields", Json::object()},
                            {"local_id", localId}},
                       50);
    }
    std::int64_t queueReceipt(const QString &localOrderId, const char *storeId = "11")
    {
        return enqueue(sync_queue::entityPosReceipt, QStringLiteral("rk-") + localOrderId,
                       sync_queue::operationSend,
                       Json{{"store_id", storeId},
                            {"actor", "u7:st3"},
                            {"order_id", nullptr},
                            {"local_order_id", localOrderId.toStdString()},
                            {"channel", "sms"},
                            {"recipient", "+9607771234"},
                            {"request_key", ("rk-" + localOrderId).toStdString()}},
                       0);
    }
};

} // namespace

TEST_F(SyncEngineTest, SeededOutboxReplaysInItsOrderWithTheServersIds)
{
    serveSessionsAndCustomers();
    queueOfflineSession("offline_S1");
    queueMovement("offline_M1", "offline_S1");
    queueClose("offline_S1");
    queueCustomer("offline_C1");
    const QString saleA = sell(42.30, QStringLiteral("offline_C1"), QStringLiteral("offline_S1"));
    const QString saleB = sell(10, std::nullopt, QStringLiteral("offline_S1"));
    queueReceipt(saleA);

    engine();

    QStringList sent;
    for (const RecordedRequest &request : retail.requests())
        sent << QString::fromLatin1(request.method) + u' ' + request.path;
    EXPECT_EQ(sent,
              (QStringList{"POST /api/v1/pos/sessions/open",
                           "POST /api/v1/pos/sessions/501/cash-movement", "POST /api/v1/customers",
                           "POST /api/v1/pos/sync", "PUT /api/v1/pos/sessions/501/close",
                           "POST /api/v1/orders/9001/pos-receipts"}));
    const auto requests = retail.requests();
    ASSERT_EQ(requests.size(), 6);
    // Opened at the queued local time, sent in UTC, under the id it was queued with.
    EXPECT_EQ(requests[0].header("idempotency-key"), "offline_S1");
    EXPECT_EQ(
        json::toQString(requests[0].json()["opened_at"]),
        SessionApi::utcText(QDateTime::fromString("2026-03-01T09:00:00.000", Qt::ISODateWithMs)));
    EXPECT_EQ(requests[1].header("idempotency-key"), "offline_M1");
    EXPECT_EQ(requests[2].header("idempotency-key"), "offline_C1");
    const Json entries = requests[3].json()["orders"];
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(fieldOf(entries[0], "offline_id"), saleA.toStdString());
    EXPECT_EQ(fieldOf(entries[0], "pos_session_id"), "501");
    EXPECT_EQ(fieldOf(entries[0], "customer_id"), "c900");
    EXPECT_EQ(fieldOf(entries[1], "offline_id"), saleB.toStdString());
    EXPECT_EQ(json::toQString(requests[4].json()["closed_at"]), u"2026-03-01T17:00:00.000Z"_s);
    EXPECT_EQ(requests[4].json()["closing_denominations"],
              Json::parse(R"({"100":1,"50":2,"1":3})"));
    EXPECT_EQ(requests[5].json()["request_key"], ("rk-" + saleA).toStdString());

    auto database = container.read(databaseProvider);
    EXPECT_EQ(syncTestOrderStatus(*database, saleA), u"synced"_s);
    EXPECT_EQ(syncTestOrderStatus(*database, saleB), u"synced"_s);
    EXPECT_TRUE(await(outbox().getPendingItems()).empty());
    EXPECT_EQ(status().state(), SyncState::idle);
    EXPECT_TRUE(status().lastSyncAt().has_value());
    EXPECT_EQ(status().pendingCount(), 7);
    EXPECT_EQ(inventoryRefreshes, 1);
}

struct UncertainCase {
    const char *name;
    FakeResponse answer;
    bool applied; // the server did the work before the answer was lost
};

class SyncEngineUncertainTest : public SyncEngineTest,
                                public ::testing::WithParamInterface<UncertainCase> {};

TEST_P(SyncEngineUncertainTest, RowsStayPendingAndGoAgainWithTheSameIds)
{
    const UncertainCase &c = GetParam();
    session->set(syncTestSession());
    const QString first = sell(5);
    const QString second = sell(7);
    const std::int64_t customer = queueCustomer("offline_C9");
    // For the whole first run: the client itself may send a dropped request once more.
    if (c.applied)
        sync.answerNext(c.answer, 100);
    else
        sync.failNext(c.answer, 100);
    bool customersDown = true;
    retail.on("POST", kSyncTestCustomersRoute, [&](const RecordedRequest &, const RouteParams &) {
        return customersDown ? c.answer : FakeResponse::json(201, Json{{"data", {{"id", "c1"}}}});
    });

    engine();
    for (const QString &id : {first, second}) {
        const SyncQueueData kept = row(outboxIdOf(id));
        EXPECT_EQ(kept.status(), sync_queue::statusPending) << c.name;
        EXPECT_EQ(kept.attempts(), 0) << c.name;
    }
    EXPECT_EQ(row(customer).status(), sync_queue::statusPending);
    EXPECT_EQ(row(customer).attempts(), 0);
    EXPECT_EQ(status().state(), SyncState::error);
    EXPECT_FALSE(status().lastSyncAt().has_value());

    sync.answerNormally();
    customersDown = false;
    runOnce();
    const auto batches = retail.requests("POST", QString::fromLatin1(FakePosSync::kPath));
    ASSERT_GE(batches.size(), 2);
    EXPECT_EQ(batches.first().json()["orders"], batches.last().json()["orders"]);
    const auto customers = retail.requests("POST", kSyncTestCustomersRoute);
    ASSERT_GE(customers.size(), 2);
    EXPECT_EQ(customers.first().header("idempotency-key"), "offline_C9");
    EXPECT_EQ(customers.last().header("idempotency-key"), "offline_C9");
    // However the first answer was lost, each sale exists once on the server.
    EXPECT_EQ(sync.createdOfflineIds(), (QList<QString>{first, second}));
    EXPECT_EQ(row(outboxIdOf(first)).status(), sync_queue::statusCompleted);
    EXPECT_EQ(row(customer).status(), sync_queue::statusCompleted);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SyncEngineUncertainTest,
    ::testing::Values(
        UncertainCase{"Unavailable", FakeResponse::json(503, Json{{"message", "busy"}}), false},
        UncertainCase{"Throttled", FakeResponse::json(429, Json{{"message", "slow"}}), false},
        UncertainCase{"Reset", FakeResponse::empty(200).withEnding(FakeResponse::Ending::reset),
                      false},
        UncertainCase{"CommittedThenClosed",
                      FakeResponse::json(200, nullptr).withEnding(FakeResponse::Ending::close),
                      true}),
    [](const auto &info) { return std::string(info.param.name); });

struct UnreadableSalesCase {
    const char *name;
    FakeResponse answer;
    bool applied; // the server recorded the sales before its answer went wrong
};

class SyncEngineUnreadableSalesTest : public SyncEngineTest,
                                      public ::testing::WithParamInterface<UnreadableSalesCase> {};

TEST_P(SyncEngineUnreadableSalesTest, QueueStaysPendingThroughEveryRunUntilAnAnswerCanBeRead)
{
    const UnreadableSalesCase &c = GetParam();
    const QList<QString> sales{sell(5), sell(7), sell(9)};
    if (c.applied)
        sync.answerNext(c.answer, 100);
    else
        sync.failNext(c.answer, 100);

    // More runs than a row has attempts: none of them may count one.
    auto replay = engine();
    for (int run = 0; run < 6; ++run)
        await(replay->syncNow());
    for (const QString &id : sales) {
        const SyncQueueData kept = row(outboxIdOf(id));
        EXPECT_EQ(kept.status(), sync_queue::statusPending) << c.name;
        EXPECT_EQ(kept.attempts(), 0) << c.name;
    }
    EXPECT_EQ(status().state(), SyncState::error) << c.name;
    EXPECT_FALSE(status().lastSyncAt().has_value()) << c.name;
    EXPECT_EQ(sync.batches(), 7) << c.name;

    sync.answerNormally();
    await(replay->syncNow());
    EXPECT_EQ(sync.createdOfflineIds(), sales) << c.name;
    const auto batches = retail.requests("POST", QString::fromLatin1(FakePosSync::kPath));
    EXPECT_EQ(batches.first().json()["orders"], batches.last().json()["orders"]) << c.name;
    auto database = container.read(databaseProvider);
    for (const QString &id : sales) {
        EXPECT_EQ(row(outboxIdOf(id)).status(), sync_queue::statusCompleted) << c.name;
        EXPECT_EQ(syncTestOrderStatus(*database, id), u"synced"_s) << c.name;
    }
    EXPECT_EQ(status().state(), SyncState::idle) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SyncEngineUnreadableSalesTest,
    ::testing::Values(
        UnreadableSalesCase{
            "CaptivePortalPage",
            FakeResponse::raw(200, "<html><body>Sign in to Wi-Fi</body></html>", "text/html"),
            false},
        UnreadableSalesCase{
            "CutOffBody",
            FakeResponse::raw(200, R"({"data":{"results":[{"offline_id":")", "application/json"),
            true},
        UnreadableSalesCase{"JsonAsPlainText",
                            FakeResponse::raw(200, R"({"data":{"results":[]}})", "text/plain"),
                            true},
        UnreadableSalesCase{"EmptyBody", FakeResponse::empty(200), false},
        UnreadableSalesCase{"NoData", FakeResponse::json(200, Json{{"status", "ok"}}), true},
        UnreadableSalesCase{"ResultsNotAList",
                            FakeResponse::json(200, Json{{"data", {{"results", "accepted"}}}}),
                            true},
        UnreadableSalesCase{
            "ResultOfAnotherSale",
            FakeResponse::json(200, Json{{"data",
                                          {{"results", Json::array({{{"offline_id", "never-sent"},
                                                                     {"server_id", 1},
                                                                     {"success", true}}})}}}}),
            true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SyncEngineTest, UnreadableAnswersToSessionsCustomersAndReceiptsCountNoAttempt)
{
    bool portal = true;
    const auto serve = [&](const QByteArray &method, const QString &route, Json good) {
        retail.on(method, route, [&portal, good](const RecordedRequest &, const RouteParams &) {
            return portal ? FakeResponse::raw(200, "<html>Welcome</html>", "text/html")
                          : FakeResponse::json(200, good);
        });
    };
    serve("POST", kSyncTestOpenRoute, Json{{"data", {{"id", 501}}}});
    serve("POST", kSyncTestMovementRoute, Json{{"data", {{"id", 61}}}});
    serve("PUT", kSyncTestCloseRoute, Json{{"data", {{"id", 77}}}});
    serve("POST", kSyncTestCustomersRoute, Json{{"data", {{"id", "c900"}}}});
    serve("POST", kSyncTestReceiptRoute,
          Json{{"data", {{"status", "queued"}, {"id", "d1"}, {"last_error", nullptr}}}});
    const std::vector<std::int64_t> rows{
        queueOfflineSession("offline_S5"), queueMovement("offline_M5", "77"), queueClose("77"),
        queueCustomer("offline_C5"),
        // An e-receipt of an order the server already holds.
        enqueue(sync_queue::entityPosReceipt, QStringLiteral("rk-online"),
                sync_queue::operationSend,
                Json{{"store_id", "11"},
                     {"actor", "u7:st3"},
                     {"order_id", "9100"},
                     {"channel", "sms"},
                     {"recipient", "+9607771234"},
                     {"request_key", "rk-online"}},
                0)};

    auto replay = engine();
    for (int run = 0; run < 5; ++run)
        await(replay->syncNow());
    for (const std::int64_t id : rows) {
        EXPECT_EQ(row(id).status(), sync_queue::statusPending)
            << row(id).entityLocalId().toStdString();
        EXPECT_EQ(row(id).attempts(), 0) << row(id).entityLocalId().toStdString();
    }

    portal = false;
    await(replay->syncNow());
    for (const std::int64_t id : rows)
        EXPECT_EQ(row(id).status(), sync_queue::statusCompleted)
            << row(id).entityLocalId().toStdString();
    for (const auto &[method, route, key] :
         {std::tuple<QByteArray, QString, QByteArray>{"POST", kSyncTestOpenRoute, "offline_S5"},
          {"POST", kSyncTestMovementRoute, "offline_M5"},
          {"PUT", kSyncTestCloseRoute, "77"},
          {"POST", kSyncTestCustomersRoute, "offline_C5"},
          {"POST", kSyncTestReceiptRoute, "rk-online"}}) {
        const auto sent = retail.requests(method, route);
        ASSERT_GE(sent.size(), 7) << route.toStdString();
        for (const RecordedRequest &request : sent)
            EXPECT_EQ(request.header("idempotency-key"), key) << route.toStdString();
    }
}

TEST_F(SyncEngineTest, SaleOfASessionWhoseOpeningIsNotKnownWaitsWithoutCountingAttempts)
{
    bool portal = true;
    retail.on("POST", kSyncTestOpenRoute, [&portal](const RecordedRequest &, const RouteParams &) {
        return portal ? FakeResponse::raw(200, "<html>Welcome</html>", "text/html")
                      : FakeResponse::json(200, Json{{"data", {{"id", 501}}}});
    });
    const std::int64_t open = queueOfflineSession("offline_S6");
    const QString sale = sell(5, std::nullopt, QStringLiteral("offline_S6"));

    auto replay = engine();
    for (int run = 0; run < 5; ++run)
        await(replay->syncNow());
    const SyncQueueData waiting = row(outboxIdOf(sale));
    EXPECT_EQ(waiting.status(), sync_queue::statusPending);
    EXPECT_EQ(waiting.attempts(), 0);
    EXPECT_EQ(sync.batches(), 0);
    EXPECT_EQ(row(open).attempts(), 0);

    portal = false;
    await(replay->syncNow());
    EXPECT_EQ(sync.createdOfflineIds(), QList<QString>{sale});
    EXPECT_EQ(fieldOf(sync.receivedEntries().first(), "pos_session_id"), "501");
    EXPECT_EQ(row(outboxIdOf(sale)).status(), sync_queue::statusCompleted);
}

TEST_F(SyncEngineTest, SaleRefusedWithTheWholeBatchLetsEveryOtherSaleThrough)
{
    QList<QString> sales;
    for (int sale = 0; sale < 20; ++sale)
        sales << sell(5 + sale);
    const QString refused = sales[7];
    sync.refuseBatchWith(refused, QStringLiteral("Variant v1 is no longer sold"));

    engine();

    QList<QString> delivered = sales;
    delivered.removeAll(refused);
    EXPECT_EQ(sync.createdOfflineIds(), delivered);
    for (const QString &id : delivered)
        EXPECT_EQ(row(outboxIdOf(id)).status(), sync_queue::statusCompleted);
    const SyncQueueData kept = row(outboxIdOf(refused));
    EXPECT_EQ(kept.status(), sync_queue::statusPending);
    EXPECT_EQ(kept.attempts(), 1);
    EXPECT_EQ(kept.lastError(), std::optional<QString>(u"Variant v1 is no longer sold"_s));
    EXPECT_EQ(syncTestOrderStatus(*container.read(databaseProvider), refused), u"pending"_s);
    // Every sending of a sale is the same entry under its local id.
    QHash<QString, Json> firstEntry;
    for (const Json &entry : sync.receivedEntries()) {
        const QString id = json::toQString(fieldOf(entry, "offline_id"));
        ASSERT_TRUE(sales.contains(id));
        if (!firstEntry.contains(id))
            firstEntry.insert(id, entry);
        EXPECT_EQ(entry, firstEntry.value(id));
    }
    EXPECT_EQ(status().state(), SyncState::idle);

    // Later runs send the refused sale alone until its attempts are spent.
    const int before = sync.batches();
    runOnce();
    const auto batches = retail.requests("POST", QString::fromLatin1(FakePosSync::kPath));
    ASSERT_EQ(batches.size(), before + 1);
    ASSERT_EQ(batches.last().json()["orders"].size(), 1u);
    EXPECT_EQ(batches.last().json()["orders"][0]["offline_id"], refused.toStdString());
    EXPECT_EQ(row(outboxIdOf(refused)).attempts(), 2);
}

TEST_F(SyncEngineTest, ConnectionLostWhileSplittingARefusedBatchKeepsItsSalesForTheNextRun)
{
    const QList<QString> sales{sell(5), sell(6), sell(7), sell(8)};
    sync.refuseBatchWith(sales[3], QStringLiteral("Variant v1 is no longer sold"));
    sync.onArrival([this] {
        if (sync.batches() == 1)
            container.notifier(forcedOfflineModeProvider)->set(true);
    });

    engine();

    EXPECT_EQ(sync.batches(), 1);
    for (const QString &id : sales) {
        const SyncQueueData kept = row(outboxIdOf(id));
        EXPECT_EQ(kept.status(), sync_queue::statusPending);
        EXPECT_EQ(kept.attempts(), 0);
    }
    EXPECT_EQ(status().state(), SyncState::idle);
    EXPECT_FALSE(status().lastSyncAt().has_value());

    container.notifier(forcedOfflineModeProvider)->set(false);
    runOnce();
    EXPECT_EQ(sync.createdOfflineIds(), sales.mid(0, 3));
    EXPECT_EQ(row(outboxIdOf(sales[3])).attempts(), 1);
}

TEST_F(SyncEngineTest, SalesAndReceiptsOfAnotherStoreOrStaffMemberAreNeitherSentNorCounted)
{
    serveSessionsAndCustomers();
    const QString mine = sell(5);
    const QString otherStore = sell(6, std::nullopt, std::nullopt, QStringLiteral("12"));
    const QString otherStaff =
        sell(7, std::nullopt, std::nullopt, QStringLiteral("11"), QStringLiteral("u7:st4"));
    // Queued before sales named their register: sent by whoever replays.
    Json unnamed = payloadOf(outboxIdOf(mine));
    unnamed.erase("store_id");
    unnamed.erase("actor");
    unnamed["local_id"] = "legacy-sale";
    const std::int64_t legacy = enqueue(sync_queue::entityOrder, QStringLiteral("legacy-sale"),
                                        sync_queue::operationCreate, unnamed, 100);

    // E-receipts of orders the server already holds, made on the other registers.
    std::vector<std::int64_t> theirReceipts;
    for (const auto &[storeId, actor] :
         {std::pair<const char *, const char *>{"12", "u7:st3"}, {"11", "u7:st4"}}) {
        const QString key = QStringLiteral("rk-%1-%2").arg(storeId, actor);
        theirReceipts.push_back(enqueue(sync_queue::entityPosReceipt, key,
                                        sync_queue::operationSend,
                                        Json{{"store_id", storeId},
                                             {"actor", actor},
                                             {"order_id", "9100"},
                                             {"channel", "sms"},
                                             {"recipient", "+9607771234"},
                                             {"request_key", key.toStdString()}},
                                        0));
    }

    engine();

    EXPECT_EQ(sync.createdOfflineIds(), (QList<QString>{mine, u"legacy-sale"_s}));
    EXPECT_EQ(row(legacy).status(), sync_queue::statusCompleted);
    std::vector<std::int64_t> theirs = theirReceipts;
    theirs.push_back(outboxIdOf(otherStore));
    theirs.push_back(outboxIdOf(otherStaff));
    for (const std::int64_t id : theirs) {
        const SyncQueueData untouched = row(id);
        EXPECT_EQ(untouched.status(), sync_queue::statusPending) << id;
        EXPECT_EQ(untouched.attempts(), 0) << id;
        EXPECT_FALSE(untouched.lastError().has_value()) << id;
    }
    EXPECT_EQ(retail.count("POST", kSyncTestReceiptRoute), 0);

    // The staff member signs in on this till: their sale goes, the other store's still waits.
    AuthState staffSession = syncTestSession();
    session->set(staffSession.copyWith({.staff = StaffModel({.id = "st4", .name = "Hawwa"})}));
    runOnce();
    EXPECT_EQ(sync.createdOfflineIds(), (QList<QString>{mine, u"legacy-sale"_s, otherStaff}));
    EXPECT_EQ(row(outboxIdOf(otherStore)).status(), sync_queue::statusPending);
    EXPECT_EQ(row(outboxIdOf(otherStore)).attempts(), 0);
    EXPECT_EQ(row(theirReceipts[1]).status(), sync_queue::statusCompleted);
    EXPECT_EQ(row(theirReceipts[0]).status(), sync_queue::statusPending);
    EXPECT_EQ(retail.count("POST", kSyncTestReceiptRoute), 1);
}

struct SaleResultCase {
    const char *name;
    Json result; // the answer's result for the sale, without its offline_id
    bool synced;
    const char *error; // the row's error when it is not synced
};

class SyncEngineSaleResultTest : public SyncEngineTest,
                                 public ::testing::WithParamInterface<SaleResultCase> {};

TEST_P(SyncEngineSaleResultTest, OnlyASuccessWithAServerIdCompletesTheSale)
{
    const SaleResultCase &c = GetParam();
    const QString sale = sell(12.5);
    Json result = c.result;
    result["offline_id"] = sale.toStdString();
    sync.failNext(FakeResponse::json(200, Json{{"data", {{"results", Json::array({result})}}}}));

    engine();

    const SyncQueueData answered = row(outboxIdOf(sale));
    auto database = container.read(databaseProvider);
    if (c.synced) {
        EXPECT_EQ(answered.status(), sync_queue::statusCompleted);
        EXPECT_EQ(syncTestOrderStatus(*database, sale), u"synced"_s);
        EXPECT_EQ(payloadOf(outboxIdOf(sale))["server_order_id"], "9001");
    } else {
        EXPECT_EQ(answered.status(), sync_queue::statusPending);
        EXPECT_EQ(answered.attempts(), 1);
        EXPECT_EQ(answered.lastError(), std::optional<QString>(QString::fromUtf8(c.error)));
        EXPECT_EQ(syncTestOrderStatus(*database, sale), u"pending"_s);
        EXPECT_FALSE(payloadOf(outboxIdOf(sale)).contains("server_order_id"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, SyncEngineSaleResultTest,
    ::testing::Values(
        SaleResultCase{"Success", Json{{"server_id", 9001}, {"success", true}}, true, ""},
        SaleResultCase{"SuccessWithTextId", Json{{"server_id", "9001"}, {"success", true}}, true,
                       ""},
        SaleResultCase{"FailureNamingAnOrder",
                       Json{{"server_id", 9001}, {"success", false}, {"error", "Till closed"}},
                       false, "Till closed"},
        SaleResultCase{"NoSuccessFlag", Json{{"server_id", 9001}}, false, "Sync failed"},
        SaleResultCase{"SuccessAsText", Json{{"server_id", 9001}, {"success", "true"}}, false,
                       "Sync failed"},
        SaleResultCase{"SuccessWithoutServerId",
                       Json{{"server_id", ""}, {"success", true}, {"error", nullptr}}, false,
                       "Sync failed"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SyncEngineTest, RefusedSaleCountsOneAttemptAndAMissingResultSaysSo)
{
    const QString refused = sell(5);
    const QString unanswered = sell(6);
    const QString accepted = sell(7);
    sync.refuse(refused, QStringLiteral("Variant no longer exists"));
    sync.omitResult(unanswered);

    engine();

    const SyncQueueData refusedRow = row(outboxIdOf(refused));
    EXPECT_EQ(refusedRow.status(), sync_queue::statusPending);
    EXPECT_EQ(refusedRow.attempts(), 1);
    EXPECT_EQ(refusedRow.lastError(), std::optional<QString>(u"Variant no longer exists"_s));
    const SyncQueueData missing = row(outboxIdOf(unanswered));
    EXPECT_EQ(missing.attempts(), 1);
    EXPECT_EQ(missing.lastError(), std::optional<QString>(u"No response from server"_s));
    EXPECT_EQ(row(outboxIdOf(accepted)).status(), sync_queue::statusCompleted);
    EXPECT_EQ(payloadOf(outboxIdOf(accepted))["server_order_id"], "9001");
}

TEST_F(SyncEngineTest, OtherRegistersRowsStayUntouchedAndInterruptedWorkReturns)
{
    serveSessionsAndCustomers();
    const QString mine = sell(5);
    const QString theirs = sell(6, std::nullopt, std::nullopt, QStringLiteral("12"));
    const std::int64_t theirReceipt = queueReceipt(theirs, "12");
    const std::int64_t customer = queueCustomer("offline_C2");
    // Left in "processing" by an exit mid-run.
    await(outbox().markProcessing(outboxIdOf(mine)));
    await(outbox().markProcessing(outboxIdOf(theirs)));
    await(outbox().markProcessing(customer));

    engine();

    const auto batches = retail.requests("POST", QString::fromLatin1(FakePosSync::kPath));
    ASSERT_EQ(batches.size(), 1);
    ASSERT_EQ(batches[0].json()["orders"].size(), 1u);
    EXPECT_EQ(batches[0].json()["orders"][0]["offline_id"], mine.toStdString());
    EXPECT_EQ(row(customer).status(), sync_queue::statusCompleted);
    const SyncQueueData other = row(outboxIdOf(theirs));
    EXPECT_EQ(other.status(), sync_queue::statusProcessing);
    EXPECT_EQ(other.attempts(), 0);
    EXPECT_EQ(row(theirReceipt).status(), sync_queue::statusPending);
    EXPECT_EQ(row(theirReceipt).attempts(), 0);
    EXPECT_EQ(retail.count("POST", kSyncTestReceiptRoute), 0);
}

TEST_F(SyncEngineTest, WritesOfASessionOrCustomerNotYetOnTheServerWait)
{
    retail.onJson("POST", kSyncTestOpenRoute, Json{{"message", "Register closed"}}, 422);
    retail.onJson("POST", kSyncTestCustomersRoute, Json{{"message", "busy"}}, 503);
    const std::int64_t open = queueOfflineSession("offline_S2");
    const std::int64_t movement = queueMovement("offline_M2", "offline_S2");
    const std::int64_t close = queueClose("offline_S2");
    queueCustomer("offline_C3");
    const QString ofSession = sell(5, std::nullopt, QStringLiteral("offline_S2"));
    const QString ofCustomer = sell(6, QStringLiteral("offline_C3"));

    engine();

    EXPECT_EQ(row(open).attempts(), 1);
    for (const std::int64_t waiting : {movement, close}) {
        EXPECT_EQ(row(waiting).status(), sync_queue::statusPending);
        EXPECT_EQ(row(waiting).attempts(), 0);
    }
    EXPECT_EQ(retail.count("POST", kSyncTestMovementRoute), 0);
    EXPECT_EQ(retail.count("PUT", kSyncTestCloseRoute), 0);
    const SyncQueueData sessionSale = row(outboxIdOf(ofSession));
    EXPECT_EQ(sessionSale.attempts(), 1);
    EXPECT_EQ(sessionSale.lastError(), std::optional<QString>(kOfflineSessionMustSyncMessage));
    // The customer is still queued: its sale waits, counting nothing.
    const SyncQueueData customerSale = row(outboxIdOf(ofCustomer));
    EXPECT_EQ(customerSale.status(), sync_queue::statusPending);
    EXPECT_EQ(customerSale.attempts(), 0);
    EXPECT_EQ(retail.count("POST", QString::fromLatin1(FakePosSync::kPath)), 0);
}

TEST_F(SyncEngineTest, SaleQueuedAfterItsCustomerSynchronisedTakesTheServerId)
{
    serveSessionsAndCustomers();
    queueCustomer("offline_C4");
    engine();
    ASSERT_EQ(retail.count("POST", kSyncTestCustomersRoute), 1);

    // The cart still held the offline customer when the next offline sale was taken.
    const QString later = sell(9, QStringLiteral("offline_C4"));
    runOnce();

    const auto batches = retail.requests("POST", QString::fromLatin1(FakePosSync::kPath));
    ASSERT_EQ(batches.size(), 1);
    EXPECT_EQ(batches[0].json()["orders"][0]["customer_id"], "c900");
    EXPECT_EQ(row(outboxIdOf(later)).status(), sync_queue::statusCompleted);
}

TEST_F(SyncEngineTest, PendingCountFollowsTheOutbox)
{
    std::int64_t pending = -1;
    auto listening = container.listen(
        pendingSyncCountProvider,
        [&](const AsyncValue<std::int64_t> *, const AsyncValue<std::int64_t> &next) {
            if (const std::int64_t *count = next.valueOrNull())
                pending = *count;
        },
        true);
    sell(3);
    sell(4);
    ASSERT_TRUE(waitUntil([&] { return pending == 2; }));
    engine();
    EXPECT_TRUE(waitUntil([&] { return pending == 0; }));
}

TEST_F(SyncEngineTest, LastSyncOnlyAfterARunThroughEveryStep)
{
    engine();
    EXPECT_EQ(status().state(), SyncState::idle);
    EXPECT_FALSE(status().lastSyncAt().has_value());

    // The connection goes during the first step: the run ends without claiming a full sync.
    retail.on("POST", kSyncTestOpenRoute, [this](const RecordedRequest &, const RouteParams &) {
        container.notifier(forcedOfflineModeProvider)->set(true);
        return FakeResponse::json(200, Json{{"data", {{"id", 502}}}});
    });
    queueOfflineSession("offline_S3");
    const std::int64_t movement = queueMovement("offline_M3", "offline_S3");
    await(engine()->syncNow());
    EXPECT_EQ(row(movement).status(), sync_queue::statusPending);
    EXPECT_FALSE(status().lastSyncAt().has_value());

    container.notifier(forcedOfflineModeProvider)->set(false);
    retail.onJson("POST", kSyncTestMovementRoute, Json{{"data", {{"id", 62}}}});
    runOnce();
    EXPECT_EQ(row(movement).status(), sync_queue::statusCompleted);
    EXPECT_TRUE(status().lastSyncAt().has_value());
}

TEST_F(SyncEngineTest, TimerAndReconnectionStartRunsOneAtATime)
{
    auto replay = engine();
    const QString sale = sell(3);
    // The answer waits on the clock, so the run is still working when asked again.
    sync.answerNext(FakeResponse::json(200, nullptr).withDelay(std::chrono::seconds(2)));
    clock.advance(SyncEngine::kSyncInterval);
    ASSERT_TRUE(waitUntil([&] { return replay->isRunning(); }));
    ASSERT_TRUE(waitUntil([&] { return sync.batches() == 1; }));
    await(container.read(triggerSyncProvider)());
    EXPECT_TRUE(replay->isRunning());
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return !replay->isRunning(); }));
    EXPECT_EQ(sync.batches(), 1);
    EXPECT_EQ(row(outboxIdOf(sale)).status(), sync_queue::statusCompleted);

    // Back online after a loss of the link.
    const QString next = sell(4);
    network->change({ConnectionKind::none});
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    container.read(connectivityServiceProvider)->setForcedOffline(false);
    ASSERT_TRUE(waitUntil([&] { return sync.batches() == 2 && !replay->isRunning(); }));
    EXPECT_EQ(row(outboxIdOf(next)).status(), sync_queue::statusCompleted);
}

TEST_F(SyncEngineTest, RestaurantStoreHandsTheRunToItsUpload)
{
    class CountingUpload : public RestaurantOfflineSync {
    public:
        QCoro::Task<> syncPending() override
        {
            ++calls;
            co_return;
        }
        int calls = 0;
    };
    auto upload = std::make_shared<CountingUpload>();
    container.overrideProvider(
        restaurantOfflineSyncProvider,
        [upload](Ref &) -> std::shared_ptr<RestaurantOfflineSync> { return upload; });
    AuthState restaurantSession = syncTestSession("r1");
    session->set(restaurantSession.copyWith({.selectedStoreBackend = StoreBackend::restaurant}));
    sell(5);

    engine();

    EXPECT_EQ(upload->calls, 1);
    EXPECT_EQ(retail.count("POST", QString::fromLatin1(FakePosSync::kPath)), 0);
    EXPECT_TRUE(status().lastSyncAt().has_value());
    EXPECT_EQ(status().currentItem(),
              std::optional<QString>(u"Synchronizing offline restaurant cash sales..."_s));
}

} // namespace kelvra::test
