// The offline sales upload against the bistro's loopback fake: newest first, one at a time,
// the same "request_id" on every attempt, as the terminal the sale was taken at; each answer
// reconciled (this restaurant's order, settled to the cent) and the local order replaced
// by the server's in one commit; a failure ends the run with its record marked retry (no
// verdict) or attention (the server refused, or its answer does not add up).

#include "services/restaurant_offline/restaurant_offline_cash_fixture.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "support/json_fields.h"
#include "support/raw_tcp_fake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kUploadTestPath = u"/api/v1/offline-sales"_s;
const QString kUploadTestMismatch =
    u"Offline synchronization returned a different scope, balance or settlement state."_s;

class RestaurantOfflineUploadTest : public RestaurantOfflineCashFixture {
protected:
    // The demo route's answer passed through `change` before it goes out.
    void reviseAnswers(std::function<void(Json &answer)> change)
    {
        restaurant.onFilter(
            "POST", kUploadTestPath,
            [change](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                FakeResponse response = next();
                change(response.body);
                return response;
            });
    }
    // Answers the next `times` uploads with `failure`, then as the demo route does.
    void failNext(FakeResponse failure, int times = 1)
    {
        auto left = std::make_shared<int>(times);
        restaurant.onFilter("POST", kUploadTestPath,
                            [failure, left](const RecordedRequest &, const RouteParams &,
                                            const FakeBackend::Next &next) {
                                if (*left <= 0)
                                    return next();
                                --*left;
                                return failure;
                            });
    }
    QString runFailure()
    {
        const std::exception_ptr failure = failureOf(engine->syncPending());
        return failure ? restaurantOfflineFailureMessage(failure) : u"succeeded"_s;
    }
};

} // namespace

TEST_F(RestaurantOfflineUploadTest, NewestFirstAServerErrorStopsTheRunAndTheRetryResendsTheSameId)
{
    const RestaurantOrderModel older = storeCollected(clock.now().addSecs(-3600));
    const RestaurantOrderModel newer = storeCollected(clock.now());
    failNext(FakeResponse::json(503, Json{{"message", "Try again shortly."}}));

    EXPECT_EQ(runFailure(), u"Try again shortly."_s);
    EXPECT_EQ(statusOf(newer.id()), u"retry"_s);
    EXPECT_EQ(messageOf(newer.id()), u"Try again shortly."_s);
    EXPECT_EQ(statusOf(older.id()), u"pending"_s) << "the older sale waits for the next run";
    EXPECT_EQ(uploadedRequestIds(), QStringList{newer.id()});
    EXPECT_EQ(recoveries, 1);

    await(engine->syncPending());
    EXPECT_EQ(uploadedRequestIds(), (QStringList{newer.id(), newer.id(), older.id()}));
    EXPECT_EQ(statusOf(newer.id()), u"synced"_s);
    EXPECT_EQ(statusOf(older.id()), u"synced"_s);
    EXPECT_FALSE(engine->isSyncing());
    // The body is the one stored at collection, on both attempts.
    const QList<RecordedRequest> sent = restaurant.requests("POST", kUploadTestPath);
    EXPECT_EQ(sent.at(0).json(), json::member(*record(newer.id()), "payload"));
    EXPECT_EQ(sent.at(1).json(), sent.at(0).json());
    EXPECT_EQ(sent.at(0).header("x-restaurant-id"), QByteArray(demo::kBistroId));
    EXPECT_EQ(sent.at(0).header("authorization"), QByteArray("Bearer ") + kDemoRestaurantToken);
}

TEST_F(RestaurantOfflineUploadTest, ASyncedSaleReplacesTheLocalOrderByTheServersInOneCommit)
{
    const RestaurantOrderModel local = storeCollected(clock.now());
    const int bumpsBefore = revision;
    await(engine->syncPending());

    const Json synced = *record(local.id());
    EXPECT_EQ(fieldOf(synced, "status"), "synced");
    EXPECT_EQ(fieldOf(synced, "order_id"), local.id().toStdString()) << "the local id stays";
    const QString serverId = json::toQString(fieldOf(synced, "server_order_id"));
    ASSERT_FALSE(serverId.isEmpty());
    EXPECT_EQ(fieldOf(synced, "item_id_map").size(), 4u);
    EXPECT_EQ(fieldOf(fieldOf(synced, "item_id_map"), local.items().at(0).id().toStdString()),
              (serverId + u"-item-1"_s).toStdString());
    EXPECT_EQ(fieldOf(synced, "stock_discrepancies"), Json::array());
    EXPECT_TRUE(fieldOf(synced, "message").is_null());
    EXPECT_GT(revision, bumpsBefore);

    RestaurantOrderDao &orders = database->restaurantOrderDao();
    EXPECT_FALSE(await(orders.getOrder(local.id())).has_value()) << "the local row is gone";
    const std::optional<RestaurantOrderModel> server = await(orders.getOrder(serverId));
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->storeId(), bistroId());
    EXPECT_EQ(server->status(), RestaurantOrderStatus::completed);
    EXPECT_EQ(server->totalCents(), 11800);
    EXPECT_EQ(server->items().size(), 4);
    EXPECT_EQ(server->items().at(0).menuItemName(), u"Tuna Tartare"_s)
        << "named as the server's menu names it";
    EXPECT_TRUE(await(orders.getPendingSyncOrders()).isEmpty())
        << "the server's copy needs no synchronisation";

    // Synced is final: a later run sends nothing, and retry refuses it.
    await(engine->syncPending());
    EXPECT_EQ(restaurant.count("POST", kUploadTestPath), 1);
    EXPECT_EQ(stateError(engine->retry(local.id())),
              u"This sale is not awaiting reconciliation."_s);
}

// No verdict from the server keeps the sale's id retrying; a refusal or an answer that does not
// add up waits for a person.
TEST_F(RestaurantOfflineUploadTest, WhatEachFailedAttemptLeavesTheRecordIn)
{
    struct Case {
        const char *what;
        FakeResponse answer;
        const char *status;
        QString message;
    };
    const QString unreadable =
        u"The server's answer could not be read: Invalid offline synchronization response."_s;
    const Case cases[] = {
        {"a 504", FakeResponse::json(504, Json::object()), "retry", QString()},
        {"a 408 time-out answer", FakeResponse::json(408, Json{{"message", "Too slow."}}), "retry",
         u"Too slow."_s},
        {"a 422 refusal", FakeResponse::json(422, Json{{"message", "Drawer session is closed."}}),
         "attention", u"Drawer session is closed."_s},
        {"a 409 refusal without a message", FakeResponse::json(409, Json::object()), "attention",
         QString()},
        {"an HTML page in a 200", FakeResponse::raw(200, "<html>portal</html>", "text/html"),
         "retry", unreadable},
        {"a cut-off JSON body", FakeResponse::raw(200, R"({"data":{"order":)", "application/json"),
         "retry", unreadable},
        {"an order that is no order",
         FakeResponse::json(200, Json{{"data", {{"order", {{"id", 7}}}}}}), "retry", unreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RestaurantOrderModel sale = storeCollected(clock.now());
        failNext(c.answer);
        // Without a message of the server's: the error family's sentence for the status.
        const QString failure = runFailure();
        EXPECT_FALSE(failure.isEmpty());
        if (!c.message.isEmpty())
            EXPECT_EQ(failure, c.message);
        EXPECT_EQ(statusOf(sale.id()), QString::fromLatin1(c.status));
        EXPECT_EQ(messageOf(sale.id()), failure);
        EXPECT_TRUE(await(database->restaurantOrderDao().getOrder(sale.id())).has_value());
        // Out of the way of the next case.
        await(engine->retry(sale.id()));
        EXPECT_EQ(statusOf(sale.id()), u"synced"_s);
        EXPECT_EQ(uploadedRequestIds().mid(uploadedRequestIds().size() - 2),
                  (QStringList{sale.id(), sale.id()}));
    }
}

TEST_F(RestaurantOfflineUploadTest, ARefusedSaleWaitsForRetryAndATotalOffByACentStaysLocal)
{
    const RestaurantOrderModel refused = storeCollected(clock.now());
    failNext(FakeResponse::json(422, Json{{"message", "The drawer session is closed."}}));
    EXPECT_EQ(runFailure(), u"The drawer session is closed."_s);
    EXPECT_EQ(statusOf(refused.id()), u"attention"_s);

    // Skipped by the runs that follow, until a person retries it.
    await(engine->syncPending());
    EXPECT_EQ(restaurant.count("POST", kUploadTestPath), 1);
    await(engine->retry(refused.id()));
    EXPECT_EQ(restaurant.count("POST", kUploadTestPath), 2);
    EXPECT_EQ(statusOf(refused.id()), u"synced"_s);

    const RestaurantOrderModel off = storeCollected(clock.now().addSecs(60));
    reviseAnswers([](Json &answer) {
        Json &order = answer["data"]["order"];
        order["total"] = order["total"].get<double>() + 0.01;
        order["amount_paid"] = order["total"];
    });
    EXPECT_EQ(
        runFailure(),
        u"Offline synchronization returned a different scope, balance or settlement state."_s);
    EXPECT_EQ(statusOf(off.id()), u"attention"_s);
    const std::optional<RestaurantOrderModel> kept =
        await(database->restaurantOrderDao().getOrder(off.id()));
    ASSERT_TRUE(kept.has_value()) << "the local order stays in place";
    EXPECT_EQ(kept->status(), RestaurantOrderStatus::completed);
}

TEST_F(RestaurantOfflineUploadTest, NoAnswerAtAllIsRetriedUnderTheSameId)
{
    RawTcpFake silent;
    silent.closeWithoutAnswer();
    auto connection = std::make_shared<HttpConnection>(silent.baseUrl(), clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    std::shared_ptr<RestaurantOfflineSales> cut;
    // The same engine's scope, its requests sent to a peer that hangs up.
    {
        RestaurantOfflineSalesSetup copy;
        copy.database = database;
        copy.client = std::make_shared<ApiClient>(connection);
        copy.restaurantId = bistroId();
        copy.staffScope = staffScopeOf();
        copy.scopeCheck = [this] { return inScope; };
        copy.revisionBump = [this] { ++revision; };
        copy.tokenSource = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(token);
        };
        copy.terminalSource = []() -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        copy.preparationRecovery = []() -> QCoro::Task<> { co_return; };
        cut = std::make_shared<RestaurantOfflineSales>(std::move(copy), clock);
    }
    const RestaurantOrderModel sale = storeCollected(clock.now());
    EXPECT_NE(failureOf(cut->syncPending()), nullptr);
    EXPECT_EQ(statusOf(sale.id()), u"retry"_s);
    EXPECT_FALSE(messageOf(sale.id()).isEmpty());
    // However often the transport tried, it was this sale each time.
    ASSERT_GE(silent.connectionCount(), 1);
    for (const QByteArray &sent : silent.connectionBytes())
        EXPECT_TRUE(sent.contains(sale.id().toUtf8()));

    // The next run over the real backend sends the same sale again.
    await(engine->syncPending());
    EXPECT_EQ(uploadedRequestIds(), QStringList{sale.id()});
    EXPECT_EQ(statusOf(sale.id()), u"synced"_s);
}

TEST_F(RestaurantOfflineUploadTest, AnotherStaffMembersSaleWaitsButCounts)
{
    const RestaurantOrderModel theirs = storeCollected(clock.now(), staffScopeOf(602));
    const RestaurantOrderModel mine = storeCollected(clock.now().addSecs(-60));
    storeRecord(u"draft-order"_s, Json{{"staff_id", staffScopeOf().toStdString()},
                                       {"status", "draft"},
                                       {"context", demoConfig()},
                                       {"order_id", "draft-order"},
                                       {"order_number", "OFF-9"},
                                       {"created_at", stamp(clock.now()).toStdString()}});
    EXPECT_EQ(await(engine->unsyncedOfflineSaleCount()), 3);

    await(engine->syncPending());
    EXPECT_EQ(uploadedRequestIds(), QStringList{mine.id()});
    EXPECT_EQ(statusOf(theirs.id()), u"pending"_s);
    EXPECT_EQ(statusOf(u"draft-order"_s), u"draft"_s) << "a draft is never uploaded";
    EXPECT_EQ(await(engine->unsyncedOfflineSaleCount()), 2);

    // A journal that cannot be read counts as unknown, never as nothing waiting.
    await(database->cacheDao().set(engine->recordKey(u"broken"_s), u"{not json"_s));
    EXPECT_EQ(await(engine->unsyncedOfflineSaleCount()), std::nullopt);
}

TEST_F(RestaurantOfflineUploadTest, ASecondRunWhileOneIsUnderWayReturnsAtOnce)
{
    const RestaurantOrderModel sale = storeCollected(clock.now());
    QCoro::Task<> first = engine->syncPending();
    ASSERT_TRUE(engine->isSyncing());
    await(engine->syncPending());
    EXPECT_TRUE(engine->isSyncing());
    EXPECT_EQ(recoveries, 1) << "the second call did not start a run";
    await(std::move(first));
    EXPECT_FALSE(engine->isSyncing());
    EXPECT_EQ(uploadedRequestIds(), QStringList{sale.id()});
}

TEST_F(RestaurantOfflineUploadTest, AChangedSessionEndsTheRunAndRetryNeedsAWaitingSale)
{
    const RestaurantOrderModel sale = storeCollected(clock.now());
    inScope = false;
    EXPECT_EQ(stateError(engine->syncPending()),
              u"Select the original restaurant and staff session."_s);
    EXPECT_EQ(statusOf(sale.id()), u"pending"_s);
    EXPECT_FALSE(engine->isSyncing());
    inScope = true;

    token = std::nullopt;
    EXPECT_EQ(runFailure(), u"Sign in online before synchronizing offline cash."_s);
    EXPECT_EQ(statusOf(sale.id()), u"retry"_s);
    EXPECT_EQ(stateError(engine->retry(u"no-such-order"_s)),
              u"This sale is not awaiting reconciliation."_s);
}

TEST(RestaurantOfflineDiscrepancyMessage, OneLinePerEntry)
{
    EXPECT_EQ(restaurantOfflineDiscrepancyMessage(Json::array()), std::nullopt);
    EXPECT_EQ(restaurantOfflineDiscrepancyMessage(Json()), std::nullopt);
    EXPECT_EQ(
        restaurantOfflineDiscrepancyMessage(Json::array(
            {Json{{"name", "Lager"}, {"reason", "Sold past stock."}, {"balance_after", -2}}, 7})),
        u"Sale synchronized. Stock needs manager review:\n"
        u"Lager: Sold past stock. Balance: -2.\n"
        u"Invalid discrepancy details; review the sale."_s);
    EXPECT_EQ(restaurantOfflineDiscrepancyMessage(Json::array({Json::object()})),
              u"Sale synchronized. Stock needs manager review:\nItem: Review stock."_s);
}

TEST_F(RestaurantOfflineUploadTest, TheServersOrderMustBeThisRestaurantsAndSettledToTheCent)
{
    const struct {
        const char *name;
        std::function<void(Json &order)> change;
        const char *status;
        QString run;
    } cases[] = {
        {"a cent still due", [](Json &order) { order["amount_due"] = 0.01; }, "attention",
         kUploadTestMismatch},
        {"under half a cent due is settled",
         [](Json &order) { order["amount_due"] = 0.004; },
         "synced",
         {}},
        {"another restaurant's order",
         [](Json &order) { order["store_id"] = "restaurant-elsewhere"; }, "attention",
         kUploadTestMismatch},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RestaurantOrderModel sale = storeCollected(clock.now().addSecs(60 * ++n));
        const auto change = c.change;
        reviseAnswers([change](Json &answer) { change(answer["data"]["order"]); });
        if (c.run.isEmpty())
            await(engine->syncPending());
        else
            EXPECT_EQ(runFailure(), c.run);
        EXPECT_EQ(statusOf(sale.id()), QString::fromLatin1(c.status));
        EXPECT_TRUE(await(database->restaurantOrderDao().getOrder(sale.id())).has_value() ==
                    (QString::fromLatin1(c.status) == u"attention"_s))
            << "a sale that does not add up keeps its local order";
        registerDemoRestaurantRoutes(restaurant);
    }
}

TEST_F(RestaurantOfflineUploadTest, AnUploadGoesAsTheTerminalTheSaleWasTakenAt)
{
    terminal = u"term-7"_s;
    const RestaurantOrderModel sale = storeCollected(clock.now());
    // The device has been moved to another terminal since.
    terminal = u"term-9"_s;
    await(engine->syncPending());
    const QList<RecordedRequest> uploads = restaurant.requests("POST", kUploadTestPath);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].header("X-Cash-Terminal-Id"), "term-7");
    EXPECT_EQ(fieldOf(uploads[0].json(), "terminal_id"), "term-7");
    EXPECT_EQ(statusOf(sale.id()), u"synced"_s);
}

// A synced sale is kept while the next one is on its way: the disk's sync does not hold the
// next request back. The database worker is held from the first answer until the second sale
// reaches the server, or for five seconds when it never comes.
TEST_F(RestaurantOfflineUploadTest, TheNextSaleIsSentWhileTheOneBeforeIsBeingKept)
{
    const RestaurantOrderModel older = storeCollected(clock.now().addSecs(-60));
    const RestaurantOrderModel newer = storeCollected(clock.now());
    auto secondArrived = std::make_shared<std::atomic<bool>>(false);
    auto sawSecond = std::make_shared<std::atomic<bool>>(false);
    std::optional<QCoro::Task<>> holding;
    int answered = 0;
    restaurant.onFilter(
        "POST", kUploadTestPath,
        [&, secondArrived, sawSecond](const RecordedRequest &, const RouteParams &,
                                      const FakeBackend::Next &next) {
            FakeResponse response = next();
            if (++answered == 1) {
                holding = database->run([secondArrived, sawSecond](SqliteConnection &) {
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    while (!*secondArrived && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    *sawSecond = secondArrived->load();
                });
            } else {
                *secondArrived = true;
            }
            return response;
        });

    await(engine->syncPending());
    ASSERT_TRUE(holding.has_value());
    await(std::move(*holding));
    EXPECT_TRUE(sawSecond->load()) << "the second sale waited for the first one's commit";
    EXPECT_EQ(uploadedRequestIds(), (QStringList{newer.id(), older.id()}));
    EXPECT_EQ(statusOf(newer.id()), u"synced"_s);
    EXPECT_EQ(statusOf(older.id()), u"synced"_s);
}

// A commit that fails marks its sale for retry and ends the run; a sale sent meanwhile stays
// pending, is sent again under its id and is recorded once.
TEST_F(RestaurantOfflineUploadTest, AFailedCommitIsRetriedAndASaleSentMeanwhileIsRecordedOnce)
{
    const RestaurantOrderModel oldest = storeCollected(clock.now().addSecs(-120));
    const RestaurantOrderModel middle = storeCollected(clock.now().addSecs(-60));
    const RestaurantOrderModel newest = storeCollected(clock.now());
    await(database->run([id = middle.id()](SqliteConnection &connection) {
        connection.execute(u"CREATE TRIGGER upload_test_fail BEFORE DELETE ON restaurant_orders "
                           "WHEN OLD.id = '"_s +
                           id + u"' BEGIN SELECT RAISE(ABORT, 'disk is full'); END"_s);
    }));

    const QString failure = runFailure();
    EXPECT_TRUE(failure.contains(u"disk is full"_s)) << failure.toStdString();
    EXPECT_EQ(statusOf(newest.id()), u"synced"_s);
    EXPECT_EQ(statusOf(middle.id()), u"retry"_s);
    EXPECT_TRUE(messageOf(middle.id()).contains(u"disk is full"_s));
    EXPECT_EQ(statusOf(oldest.id()), u"pending"_s) << "what follows a failure waits";
    EXPECT_TRUE(await(database->restaurantOrderDao().getOrder(middle.id())).has_value())
        << "the failed commit left the local order";

    await(database->run([](SqliteConnection &connection) {
        connection.execute(u"DROP TRIGGER upload_test_fail"_s);
    }));
    await(engine->syncPending());
    QSet<QString> serverIds;
    for (const RestaurantOrderModel &sale : {oldest, middle, newest}) {
        EXPECT_EQ(statusOf(sale.id()), u"synced"_s);
        serverIds.insert(json::toQString(fieldOf(*record(sale.id()), "server_order_id")));
    }
    EXPECT_EQ(serverIds.size(), 3) << "each sale is one order on the server";
    const QStringList sent = uploadedRequestIds();
    EXPECT_EQ(QSet<QString>(sent.cbegin(), sent.cend()),
              (QSet<QString>{oldest.id(), middle.id(), newest.id()}));
}

} // namespace kelvra::test
