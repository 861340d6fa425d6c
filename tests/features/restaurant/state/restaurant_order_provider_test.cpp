// The current order holder over the real repository, the loopback order server, the bistro's
// offline cash engine, the floor state, the drawer service and recording printing services:
// the create's request id across an open outcome, the send with its intent written first, its
// printing notice and its one key until a definite answer, an addition told from a first send,
// a fired course's intent, a cancel the server refused, payments settled, left open or not
// released as the server's answer has it, cash that stands while the drawer's printer never
// answers, offline cash only, and a load that was overtaken.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/restaurant/restaurant_order_fixture.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "support/fake_network_state_source.h"
#include "support/fake_restaurant_printing.h"
#include "support/raw_tcp_fake.h"
#include "support/test_auth_notifier.h"
#include "support/unanswered_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class CurrentOrderTest : public RestaurantOrderFixture {
protected:
    CurrentOrderTest()
    {
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(network);
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
        container.overrideProvider(isOnlineProvider, [this](Ref &) { return online; });
        container.overrideProvider(restaurantOrderRepositoryProvider,
                                   [this](Ref &) { return repository; });
        container.overrideProvider(restaurantOfflineSalesProvider,
                                   [this](Ref &) { return engine; });
        container.overrideProvider(
            restaurantPreparationPrintServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantPreparationPrintService> {
                return tickets;
            });
        container.overrideProvider(
            restaurantDocumentServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantDocumentService> { return documents; });
        auth = overrideAuth(
            container,
            AuthState({.status = AuthStatus::staffLoggedIn,
                       .selectedStore = StoreModel(
                           {.id = bistroId(), .name = u"Bistro"_s, .currency = u"MVR"_s}),
                       .staff = StaffModel(
                           {.id = demo::bistroStaffId(601), .name = u"Fathimath Zahir"_s}),
                       .selectedStoreBackend = StoreBackend::restaurant}));
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
        await(container.notifier(floorPlanProvider)->loadFloorPlans());
    }

    std::shared_ptr<CurrentOrderNotifier> holder()
    {
        return container.notifier(currentOrderProvider);
    }
    CurrentOrderState current() { return container.read(currentOrderProvider); }
    std::optional<TableModel> floorTable(const QString &id)
    {
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (table.id() == id)
                return table;
        return std::nullopt;
    }
    // An available table of the shown floor, free on this device too.
    QString freeTable()
    {
        for (const TableModel &table : container.read(floorPlanProvider).tables) {
            if (table.status() == TableStatus::available) {
                storeFreeTable(table.id());
                return table.id();
            }
        }
        ADD_FAILURE() << "the bistro's floor shows no free table";
        return {};
    }
    RestaurantNewOrder dineInAt(const QString &tableId)
    {
        RestaurantNewOrder order;
        order.orderType = RestaurantOrderType::dineIn;
        order.tableId = tableId;
        order.guestCount = 2;
        return order;
    }
    // A server order with one unsent line, loaded into the holder.
    RestaurantOrderModel openOrderWithLine(const std::string &id, double price = 10.0,
                                           std::optional<std::string> tableId = std::nullopt)
    {
        storeServerOrder(serverOrder(
            id, "open", tableId, Json::array({serverLine(id + "-l1", id, "item-1", 1, price)})));
        await(holder()->loadOrderById(QString::fromStdString(id)));
        EXPECT_TRUE(current().order);
        return *current().order;
    }
    std::optional<QString> drawerJournal(const QString &operationId)
    {
        return await(
            database->cacheDao().get(cache_keys::restaurantOfflineDrawer(bistroId(), operationId)));
    }
    // A network receipt printer on loopback that opens the drawer with every print.
    void configureDrawer(std::optional<quint16> port = std::nullopt)
    {
        ThermalPrinterConfig config;
        config.name = u"Front"_s;
        config.address = u"127.0.0.1"_s;
        config.port = port.value_or(printer.port());
        config.openDrawerOnPrint = true;
        await(storeReceiptPrinter(container, config, false));
    }
    RestaurantOrderPayment cash(double amount, const QString &requestId)
    {
        RestaurantOrderPayment payment;
        payment.amountCents = toCents(amount);
        payment.method = u"cash"_s;
        payment.requestId = requestId;
        payment.cashTenderedCents = toCents(amount);
        return payment;
    }

    // The order server honouring a send's key: a key seen before answers its first result and
    // sends nothing again. The first send's answer never reaches the device as the server gave
    // it: `lost` arrives instead, after the server sent the lines when `committed`.
    void loseFirstSendAnswer(FakeResponse lost, bool committed)
    {
        auto answers = std::make_shared<std::map<QByteArray, FakeResponse>>();
        auto lostOne = std::make_shared<bool>(false);
        restaurant.onFilter("POST", u"/api/v1/orders/:id/submit"_s,
                            [answers, lostOne, lost, committed](const RecordedRequest &request,
                                                                const RouteParams &,
                                                                const FakeBackend::Next &next) {
                                const QByteArray key = request.header("idempotency-key");
                                if (const auto seen = answers->find(key); seen != answers->end())
                                    return seen->second;
                                if (!*lostOne) {
                                    *lostOne = true;
                                    if (committed)
                                        answers->emplace(key, next());
                                    return lost;
                                }
                                FakeResponse answer = next();
                                answers->emplace(key, answer);
                                return answer;
                            });
    }
    QList<QByteArray> sendKeys()
    {
        QList<QByteArray> keys;
        for (const RecordedRequest &request :
             restaurant.requests("POST", u"/api/v1/orders/:id/submit"_s))
            keys << request.header("idempotency-key");
        return keys;
    }

    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    std::shared_ptr<RecordingPreparationTickets> tickets =
        std::make_shared<RecordingPreparationTickets>();
    std::shared_ptr<RecordingRestaurantDocuments> documents =
        std::make_shared<RecordingRestaurantDocuments>();
    std::shared_ptr<TestAuthNotifier> auth;
    RawTcpFake printer;
};

} // namespace

TEST_F(CurrentOrderTest, ACreateWithAnOpenOutcomeIsRetriedUnderTheSameKey)
{
    const QString tableId = freeTable();
    const std::optional<TableModel> before = floorTable(tableId);
    restaurant.onJson("POST", u"/api/v1/orders"_s, Json{{"message", "Gateway Timeout"}}, 504);

    EXPECT_FALSE(await(holder()->createOrder(dineInAt(tableId))));
    EXPECT_EQ(current().error, u"Gateway Timeout"_s);
    EXPECT_FALSE(current().isSaving);
    EXPECT_EQ(floorTable(tableId), before);

    serveOrders();
    const std::optional<RestaurantOrderModel> created =
        await(holder()->createOrder(dineInAt(tableId)));
    ASSERT_TRUE(created);
    const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/orders"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(current().order, created);
    EXPECT_EQ(floorTable(tableId)->currentOrderId(), created->id());

    // A definite answer ends the key: the next order is a write of its own.
    await(holder()->createOrder(dineInAt(freeTable())));
    EXPECT_NE(restaurant.lastRequest().header("idempotency-key"),
              sent[0].header("idempotency-key"));
}

TEST_F(CurrentOrderTest, ASendRecordsItsIntentBeforeTheServerHearsOfIt)
{
    openOrderWithLine("srv-s1");
    int submitsWhenRecorded = -1;
    tickets->onRecord = [&] {
        submitsWhenRecorded = restaurant.count("POST", u"/api/v1/orders/:id/submit"_s);
    };
    await(holder()->submitOrder());

    EXPECT_EQ(submitsWhenRecorded, 0);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/submit"_s), 1);
    ASSERT_EQ(tickets->recorded.size(), 1);
    EXPECT_EQ(tickets->recorded[0].kind, PreparationPrintKind::initial);
    EXPECT_FALSE(tickets->recorded[0].offlineLocalSend);
    EXPECT_EQ(tickets->completed.size(), 1);
    EXPECT_EQ(current().order->status(), RestaurantOrderStatus::sent);
    EXPECT_FALSE(current().error);
    EXPECT_FALSE(current().isSaving);
}

TEST_F(CurrentOrderTest, ATicketPrintFailureLeavesTheOrderSentAndSaysNotToResend)
{
    openOrderWithLine("srv-s2");
    tickets->batch = PreparationPrintBatchResult{
        {PreparationPrintJob{.status = PreparationPrintStatus::submitted},
         PreparationPrintJob{.status = PreparationPrintStatus::failed,
                             .message = u"Kitchen printer offline"_s},
         PreparationPrintJob{.status = PreparationPrintStatus::uncertain,
                             .message = std::nullopt}}};
    await(holder()->submitOrder());

    const QString notice = u"Order sent to preparation. Printing needs attention: Bad state: "
                           u"Kitchen printer offline\nuncertain Open Printers to check output and "
                           u"retry; do not resend the order."_s;
    EXPECT_EQ(current().error, notice);
    EXPECT_FALSE(current().canRetrySend);
    EXPECT_EQ(current().order->status(), RestaurantOrderStatus::sent);
    EXPECT_EQ(container.read(restaurantPreparationOrderErrorsProvider).value(u"srv-s2"_s), notice);
}

TEST_F(CurrentOrderTest, ASendTheServerRefusedMayBeSentAgain)
{
    openOrderWithLine("srv-s3");
    restaurant.onJson("POST", u"/api/v1/orders/:id/submit"_s, Json{{"message", "Station closed"}},
                      422);
    await(holder()->submitOrder());
    EXPECT_EQ(current().error, u"Station closed"_s);
    EXPECT_TRUE(current().canRetrySend);
    EXPECT_TRUE(current().order->hasUnsentItems());
    EXPECT_TRUE(tickets->completed.isEmpty());

    // A refused intent fails the send before the server is asked.
    restaurant.clearRequests();
    tickets->recordFailure = std::make_exception_ptr(
        std::invalid_argument("There are no pending preparation lines to record."));
    await(holder()->submitOrder());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/submit"_s), 0);
    EXPECT_TRUE(current().canRetrySend);
}

TEST_F(CurrentOrderTest, ACancelTheServerRefusedKeepsTheOrderAndItsTable)
{
    const QString tableId = freeTable();
    ASSERT_TRUE(await(holder()->createOrder(dineInAt(tableId))));
    restaurant.onJson("POST", u"/api/v1/orders/:id/close"_s, Json{{"message", "Till closed"}}, 500);

    await(holder()->cancelOrder());
    EXPECT_EQ(current().error, u"Till closed"_s);
    ASSERT_TRUE(current().order);
    EXPECT_TRUE(current().order->canModify());
    EXPECT_EQ(floorTable(tableId)->status(), TableStatus::occupied);
    EXPECT_EQ(localTable(tableId)->status(), TableStatus::occupied);
    EXPECT_EQ(outboxRows(), 0);
}

TEST_F(CurrentOrderTest, APaymentLeavingUnderHalfACentDueClosesTheOrder)
{
    openOrderWithLine("srv-p1", 10.0);
    restaurant.onJson(
        "POST", u"/api/v1/orders/:id/payment"_s,
        Json{{"data", {{"payment", {{"amount", 9.996}}}}}, {"order", [&] {
                                                                Json order = serverOrders["srv-p1"];
                                                                order["amount_paid"] = 9.996;
                                                                order["amount_due"] = 0.004;
                                                                return order;
                                                            }()}});
    RestaurantOrderPayment card;
    card.amountCents = 1000;
    card.method = u"card"_s;
    card.requestId = u"pay-1"_s;
    EXPECT_TRUE(await(holder()->processPayment(card)));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/close"_s), 1);
    EXPECT_FALSE(current().order);
    EXPECT_FALSE(current().error);
    EXPECT_EQ(localOrder(u"srv-p1"_s)->status(), RestaurantOrderStatus::closed);
}

TEST_F(CurrentOrderTest, SettledCashOpensTheDrawerOnceAndAFailedReleaseNever)
{
    configureDrawer();
    openOrderWithLine("srv-p2", 10.0);
    EXPECT_TRUE(await(holder()->processPayment(cash(10.0, u"pay-cash-1"_s))));
    EXPECT_FALSE(current().order);
    EXPECT_EQ(drawerJournal(u"pay-cash-1"_s), u"submitted"_s);
    EXPECT_TRUE(waitUntil([&] { return printer.connectionCount() == 1; }));

    openOrderWithLine("srv-p3", 10.0);
    restaurant.onJson("POST", u"/api/v1/orders/:id/close"_s, Json{{"message", "Table locked"}},
                      409);
    EXPECT_FALSE(await(holder()->processPayment(cash(10.0, u"pay-cash-2"_s))));
    EXPECT_EQ(current().error,
              u"Payment recorded, but table release failed. Do not pay again. Table locked"_s);
    ASSERT_TRUE(current().order);
    EXPECT_EQ(current().order->amountPaidCents(), 1000);
    EXPECT_FALSE(drawerJournal(u"pay-cash-2"_s));
    EXPECT_EQ(printer.connectionCount(), 1);
}

TEST_F(CurrentOrderTest, APrinterThatNeverAnswersLeavesTheCashRecordedAndANotice)
{
    UnansweredPort silent;
    configureDrawer(silent.port());
    openOrderWithLine("srv-p4", 10.0);
    QCoro::Task<bool> paying = holder()->processPayment(cash(10.0, u"pay-cash-3"_s));
    // Settled on screen while the kick still waits for the printer.
    ASSERT_TRUE(waitUntil([&] { return !current().order && !current().isSaving; }));
    EXPECT_EQ(localOrder(u"srv-p4"_s)->status(), RestaurantOrderStatus::closed);
    ASSERT_TRUE(waitUntil(
        [&] {
            clock.advance(1s);
            return container.read(restaurantHardwareNoticeProvider).has_value();
        },
        20s));
    EXPECT_TRUE(await(std::move(paying)));
    EXPECT_FALSE(current().error);
    EXPECT_EQ(container.read(restaurantHardwareNoticeProvider),
              u"Cash operation is recorded. Drawer needs attention: Bad state: Network error: "
              u"Connection timed out"_s);
    EXPECT_EQ(drawerJournal(u"pay-cash-3"_s), u"sending"_s);
}

TEST_F(CurrentOrderTest, AnOfflineOrderTakesFullCashOnly)
{
    terminal = u"term-1"_s;
    prepare();
    online = false;
    RestaurantNewOrder order;
    order.orderType = RestaurantOrderType::takeout;
    order.items = Json::array({seedLine(plainMenuItemId().c_str(), 1)});
    ASSERT_TRUE(await(holder()->createOrder(order)));
    restaurant.clearRequests();

    RestaurantOrderPayment card;
    card.amountCents = current().order->totalCents();
    card.method = u"card"_s;
    card.requestId = u"pay-off-1"_s;
    EXPECT_FALSE(await(holder()->processPayment(card)));
    EXPECT_EQ(current().error, CurrentOrderNotifier::offlineCashOnlyMessage());
    EXPECT_TRUE(current().order);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(CurrentOrderTest, ALoadAnsweredAfterClearOrderChangesNothing)
{
    storeServerOrder(serverOrder("srv-late", "open"));
    restaurant.on("GET", u"/api/v1/orders/srv-late"_s,
                  FakeResponse::json(200, Json{{"data", serverOrders["srv-late"]}}).withDelay(2s));
    auto loading = holder()->loadOrderById(u"srv-late"_s);
    EXPECT_TRUE(
        waitUntil([&] { return restaurant.count("GET", u"/api/v1/orders/srv-late"_s) == 1; }));
    EXPECT_TRUE(current().isLoading);
    holder()->clearOrder();
    clock.advance(2s);
    await(std::move(loading));
    EXPECT_EQ(current(), CurrentOrderState{});
}

TEST_F(CurrentOrderTest, ANewLineWithAnOpenOutcomeIsRetriedUnderTheSameKey)
{
    storeServerOrder(serverOrder("srv-a1", "open"));
    await(holder()->loadOrderById(u"srv-a1"_s));
    RestaurantNewOrderLine line;
    line.menuItemId = u"item-3"_s;
    line.menuItemName = u"Soup"_s;
    line.quantity = 1;
    line.unitPrice = Money::fromCents(600);
    restaurant.onJson("POST", u"/api/v1/orders/:id/items"_s, Json{{"message", "Upstream"}}, 503);
    await(holder()->addItem(line));
    EXPECT_EQ(current().error, u"Upstream"_s);
    EXPECT_TRUE(current().order->items().isEmpty());

    serveOrders();
    await(holder()->addItem(line));
    const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/orders/:id/items"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(current().order->items().size(), 1);
    EXPECT_FALSE(current().error);
}

TEST_F(CurrentOrderTest, AServerActionOfAHolderClearedMeanwhileSendsNothing)
{
    openOrderWithLine("srv-gone");
    const auto writes = [&] {
        int count = 0;
        for (const RecordedRequest &request : restaurant.requests())
            count += request.method != "GET" ? 1 : 0;
        return count;
    };
    const int before = writes();
    // The check whether the order is a local draft waits on the device; a store switch or a
    // sign-out clears the holder during it.
    auto acting = holder()->setCustomer(u"cust-1"_s);
    container.invalidate(currentOrderProvider);
    await(std::move(acting));
    drainEvents();
    EXPECT_EQ(writes(), before);
}

// A send whose answer comes after a store switch or a sign-out cleared its holder: the device
// keeps what the server did, and the holder that took its place, on another order, hears
// nothing of it.
TEST_F(CurrentOrderTest, ASendAnsweredAfterItsHolderWasClearedLeavesTheNextHolderAlone)
{
    openOrderWithLine("srv-late-send");
    storeServerOrder(serverOrder("srv-next", "open"));
    Json answered = serverOrders["srv-late-send"];
    for (Json &line : answered["items"]) {
        line["status"] = "sent";
        line["is_fired"] = true;
    }
    answered["status"] = "sent";
    restaurant.on("POST", u"/api/v1/orders/:id/submit"_s,
                  FakeResponse::json(200, Json{{"data", {{"order", answered}}}}).withDelay(2s));
    auto sending = holder()->submitOrder();
    ASSERT_TRUE(
        waitUntil([&] { return restaurant.count("POST", u"/api/v1/orders/:id/submit"_s) == 1; }));
    container.invalidate(currentOrderProvider);
    await(holder()->loadOrderById(u"srv-next"_s));
    const CurrentOrderState next = current();
    ASSERT_TRUE(next.order);

    clock.advance(2s);
    await(std::move(sending));
    drainEvents();
    EXPECT_EQ(current(), next);
    ASSERT_TRUE(localOrder(u"srv-late-send"_s));
    EXPECT_EQ(localOrder(u"srv-late-send"_s)->status(), RestaurantOrderStatus::sent);
}

TEST_F(CurrentOrderTest, ASendKeepsOneKeyUntilADefiniteAnswer)
{
    struct Case {
        const char *name;
        FakeResponse lost;
        bool committed;
        // A line added before "Send" is pressed again: another send.
        bool linesChange;
        // "Send" pressed again goes under the first attempt's key.
        bool sameKey;
    };
    const QList<Case> cases{
        {"a 500 the server did not act on",
         FakeResponse::json(500, Json{{"message", "Server Error"}}), false, false, true},
        {"an unreadable answer after the lines went",
         FakeResponse::raw(200, "<html><body>Portal</body></html>", "text/html"), true, false,
         true},
        {"a connection dropped after the lines went",
         FakeResponse::json(200, Json::object()).withEnding(FakeResponse::Ending::reset), true,
         false, true},
        {"a 500, then the unsent lines changed",
         FakeResponse::json(500, Json{{"message", "Server Error"}}), false, true, false},
        {"a refusal, a definite answer",
         FakeResponse::json(422, Json{{"message", "Station closed"}}), false, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-k" + std::to_string(++n);
        serveOrders();
        openOrderWithLine(id);
        restaurant.clearRequests();
        loseFirstSendAnswer(c.lost, c.committed);

        await(holder()->submitOrder());
        if (current().order->hasUnsentItems()) {
            EXPECT_TRUE(current().canRetrySend);
            if (c.linesChange) {
                serverOrders[id]["items"].push_back(serverLine(id + "-l2", id, "item-2", 1, 4.0));
                reprice(serverOrders[id]);
                await(holder()->loadOrderById(QString::fromStdString(id)));
            }
            await(holder()->submitOrder());
        }
        EXPECT_FALSE(current().error);
        EXPECT_FALSE(current().order->hasUnsentItems());
        const QList<QByteArray> keys = sendKeys();
        ASSERT_GE(keys.size(), 2);
        EXPECT_FALSE(keys.first().isEmpty());
        for (const QByteArray &key : keys.mid(1))
            EXPECT_EQ(key == keys.first(), c.sameKey);

        // A send that went through ends its key: the next lines go under a new one.
        serverOrders[id]["items"].push_back(serverLine(id + "-l3", id, "item-3", 1, 2.0));
        reprice(serverOrders[id]);
        await(holder()->loadOrderById(QString::fromStdString(id)));
        await(holder()->submitOrder());
        const QList<QByteArray> after = sendKeys();
        ASSERT_EQ(after.size(), keys.size() + 1);
        EXPECT_FALSE(keys.contains(after.last()));
    }
}

TEST_F(CurrentOrderTest, ASendAfterLinesReachedTheKitchenIsRecordedAsAnAddition)
{
    struct Case {
        const char *name;
        const char *earlierLine; // the status of a line before the new one; none: no line
        PreparationPrintKind kind;
    };
    const QList<Case> cases{
        {"the order's first send", nullptr, PreparationPrintKind::initial},
        {"a line already at the kitchen", "sent", PreparationPrintKind::addition},
        {"a line already served", "served", PreparationPrintKind::addition},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-add" + std::to_string(++n);
        Json lines = Json::array();
        if (c.earlierLine)
            lines.push_back(serverLine(id + "-l0", id, "item-0", 1, 3.0, c.earlierLine));
        lines.push_back(serverLine(id + "-l1", id, "item-1", 1, 5.0));
        storeServerOrder(serverOrder(id, "open", std::nullopt, lines));
        await(holder()->loadOrderById(QString::fromStdString(id)));
        tickets->recorded.clear();

        await(holder()->submitOrder());
        ASSERT_EQ(tickets->recorded.size(), 1);
        EXPECT_EQ(tickets->recorded[0].kind, c.kind);
        EXPECT_EQ(current().order->status(), RestaurantOrderStatus::sent);
    }
}

TEST_F(CurrentOrderTest, AFiredCourseRecordsItsUnsentLinesBeforeTheServerFiresThem)
{
    Json mains = serverLine("srv-c1-main", "srv-c1", "item-main", 1, 20.0);
    mains["course_id"] = "crs-2";
    Json dessert = serverLine("srv-c1-dessert", "srv-c1", "item-dessert", 1, 8.0);
    dessert["course_id"] = "crs-3";
    Json starter = serverLine("srv-c1-starter", "srv-c1", "item-starter", 1, 6.0, "sent");
    starter["course_id"] = "crs-1";
    storeServerOrder(
        serverOrder("srv-c1", "open", std::nullopt, Json::array({starter, mains, dessert})));
    await(holder()->loadOrderById(u"srv-c1"_s));
    restaurant.on("POST", u"/api/v1/orders/:id/courses/:course/fire"_s,
                  [this](const RecordedRequest &, const RouteParams &params) {
                      Json &order = serverOrders[params.value(u"id"_s).toStdString()];
                      for (Json &line : order["items"]) {
                          if (line["course_id"] != params.value(u"course"_s).toStdString())
                              continue;
                          line["status"] = "sent";
                          line["is_fired"] = true;
                      }
                      return FakeResponse::json(200, Json{{"data", {{"order", order}}}});
                  });
    int firesWhenRecorded = -1;
    tickets->onRecord = [&] {
        firesWhenRecorded = restaurant.count("POST", u"/api/v1/orders/:id/courses/:course/fire"_s);
    };

    await(holder()->fireCourse(u"crs-2"_s));
    EXPECT_FALSE(current().error);
    EXPECT_EQ(firesWhenRecorded, 0);
    ASSERT_EQ(tickets->recorded.size(), 1);
    EXPECT_EQ(tickets->recorded[0].lineIds, QStringList{u"srv-c1-main"_s});
    EXPECT_EQ(tickets->recorded[0].kind, PreparationPrintKind::addition);
    ASSERT_EQ(tickets->completed.size(), 1);
    EXPECT_EQ(tickets->completed[0], std::make_pair(u"intent-1"_s, u"srv-c1"_s));
    EXPECT_TRUE(current().order->hasUnsentItems()) << "the dessert waits for its course";
}

TEST_F(CurrentOrderTest, WhatTheServersAnswerToAPaymentLeavesOpenOrReleases)
{
    struct Case {
        const char *name;
        double amount;
        // The order the answer carries beside the payment: paid and due; none: no order.
        std::optional<std::pair<double, double>> answered;
        bool stillOpen;
        double paid;
        double due;
    };
    const QList<Case> cases{
        {"the server's copy still owes", 4.0, std::make_pair(4.0, 6.0), true, 4.0, 6.0},
        // Read before the payment landed, the copy owes all; the payment covers the total.
        {"a copy from before the payment of the whole check", 10.0, std::make_pair(0.0, 10.0),
         false, 0, 0},
        {"no order in the answer, part of the check", 4.0, std::nullopt, true, 4.0, 6.0},
        {"no order in the answer, the whole check", 10.0, std::nullopt, false, 0, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-pay" + std::to_string(++n);
        openOrderWithLine(id, 10.0);
        restaurant.clearRequests();
        Json answer{{"data", {{"payment", {{"amount", c.amount}}}}}};
        if (c.answered) {
            Json order = serverOrders[id];
            order["amount_paid"] = c.answered->first;
            order["amount_due"] = c.answered->second;
            answer["order"] = order;
        }
        restaurant.onJson("POST", u"/api/v1/orders/:id/payment"_s, answer);
        RestaurantOrderPayment card;
        card.amountCents = toCents(c.amount);
        card.method = u"card"_s;
        card.requestId = QString::fromStdString("pay-" + id);

        EXPECT_TRUE(await(holder()->processPayment(card)));
        EXPECT_FALSE(current().error);
        EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/close"_s), c.stillOpen ? 0 : 1);
        ASSERT_EQ(current().order.has_value(), c.stillOpen);
        if (c.stillOpen) {
            EXPECT_EQ(current().order->amountPaidCents(), toCents(c.paid));
            EXPECT_EQ(current().order->amountDueCents(), toCents(c.due));
            EXPECT_EQ(localOrder(QString::fromStdString(id))->amountDueCents(), toCents(c.due));
        } else {
            EXPECT_EQ(localOrder(QString::fromStdString(id))->status(),
                      RestaurantOrderStatus::closed);
        }
    }
}
