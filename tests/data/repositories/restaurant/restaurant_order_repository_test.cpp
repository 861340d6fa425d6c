// The restaurant order repository over the loopback order server, a real database file, the
// bistro's offline cash engine and the fake clock: where a create ends up online, after an open
// outcome and offline; what a server-owned order refuses offline; a cancel that the server
// refused; lines added on the device; a line tapped again and the check's figures; the refresh of
// the store's orders; what a failure logs.

#include "data/repositories/restaurant/restaurant_order_fixture.h"

#include "data/api/request_failure.h"
#include "data/local/cache_keys.h"
#include "data/local/database/app_database.h"
#include "data/local/database/watch_subscription.h"
#include "support/json_fields.h"
#include "support/log_capture.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantOrderRepositoryTest : public RestaurantOrderFixture {
protected:
    RestaurantNewOrder dineIn(const QString &tableId, const QString &requestId = {})
    {
        RestaurantNewOrder order;
        order.storeId = bistroId();
        order.serverId = demo::bistroStaffId(601);
        order.serverName = u"Fathimath Zahir"_s;
        order.currency = u"MVR"_s;
        order.orderType = RestaurantOrderType::dineIn;
        order.tableId = tableId;
        order.tableName = tableId;
        order.guestCount = 2;
        order.requestId = requestId;
        return order;
    }
};

} // namespace

TEST_F(RestaurantOrderRepositoryTest, AnOnlineCreateKeepsOneServerCopyUnderTheServersId)
{
    storeFreeTable(u"tbl-2"_s);
    const OrderMutationResult created =
        await(repository->createOrder(dineIn(u"tbl-2"_s, u"key-1"_s)));

    EXPECT_EQ(created.order.id(), u"srv-1"_s);
    EXPECT_EQ(created.order.orderNumber(), u"B-srv-1"_s);
    // Kept from the device: who serves and for how many.
    EXPECT_EQ(created.order.serverName(), u"Fathimath Zahir"_s);
    EXPECT_EQ(created.order.guestCount(), 2);
    EXPECT_EQ(storedOrderIds(), QStringList{u"srv-1"_s});
    EXPECT_TRUE(pendingSyncIds().isEmpty());
    const std::optional<TableModel> table = localTable(u"tbl-2"_s);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->status(), TableStatus::occupied);
    EXPECT_EQ(table->currentOrderId(), u"srv-1"_s);

    const RecordedRequest request = restaurant.requests("POST", u"/api/v1/orders"_s).first();
    EXPECT_EQ(request.header("idempotency-key"), "key-1");
    EXPECT_EQ(request.json()["table_id"], "tbl-2");
    EXPECT_EQ(request.json()["source"], "pos");
}

TEST_F(RestaurantOrderRepositoryTest, AnOpenCreateOutcomeKeepsTheCopyAndTableForTheSameKey)
{
    for (const int status : {408, 500, 504}) {
        SCOPED_TRACE(status);
        serveOrders();
        storeFreeTable(u"tbl-3"_s);
        const QString key = u"key-%1"_s.arg(status);
        restaurant.onJson("POST", u"/api/v1/orders"_s, Json{{"message", "Gateway"}}, status);
        const std::exception_ptr failure =
            failureOf(repository->createOrder(dineIn(u"tbl-3"_s, key)));
        EXPECT_EQ(failureStatus(failure), status);
        EXPECT_TRUE(RestaurantOrderRepository::isUncertainWrite(failure));

        // The server may hold it: nothing is taken back.
        EXPECT_TRUE(localOrder(key));
        EXPECT_EQ(localTable(u"tbl-3"_s)->status(), TableStatus::occupied);
        EXPECT_EQ(localTable(u"tbl-3"_s)->currentOrderId(), key);

        // The retry sends the same key, and the answer replaces the waiting copy.
        serveOrders();
        const OrderMutationResult created = await(repository->createOrder(dineIn(u"tbl-3"_s, key)));
        const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/orders"_s);
        ASSERT_GE(sent.size(), 2);
        EXPECT_EQ(sent[sent.size() - 2].header("idempotency-key"), key.toUtf8());
        EXPECT_EQ(sent.last().header("idempotency-key"), key.toUtf8());
        EXPECT_FALSE(localOrder(key));
        EXPECT_TRUE(localOrder(created.order.id()));
        EXPECT_EQ(localTable(u"tbl-3"_s)->currentOrderId(), created.order.id());
        await(database->restaurantOrderDao().deleteOrder(created.order.id()));
    }

    // A refusal is definite: the copy goes and the table is free again.
    storeFreeTable(u"tbl-4"_s);
    restaurant.onJson("POST", u"/api/v1/orders"_s, Json{{"message", "Table is closed"}}, 422);
    EXPECT_EQ(failureStatus(failureOf(repository->createOrder(dineIn(u"tbl-4"_s, u"key-r"_s)))),
              422);
    EXPECT_FALSE(localOrder(u"key-r"_s));
    EXPECT_EQ(localTable(u"tbl-4"_s)->status(), TableStatus::available);
    EXPECT_FALSE(localTable(u"tbl-4"_s)->currentOrderId());
}

TEST_F(RestaurantOrderRepositoryTest, AnOfflineDineInCreateIsADraftOfTheOfflineEngine)
{
    terminal = u"term-1"_s;
    prepare();
    storeFreeTable(u"tbl-2"_s);
    online = false;
    restaurant.clearRequests();

    RestaurantNewOrder order = dineIn(u"tbl-2"_s);
    order.items = Json::array({seedLine(plainMenuItemId().c_str(), 2)});
    const OrderMutationResult created = await(repository->createOrder(order));

    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_FALSE(created.table);
    EXPECT_TRUE(
        QRegularExpression(u"^R\\d{2}\\d{1,5}$"_s).match(created.order.orderNumber()).hasMatch())
        << created.order.orderNumber().toStdString();
    EXPECT_EQ(created.order.items().size(), 1);
    EXPECT_EQ(pendingSyncIds(), QStringList{created.order.id()});
    const std::optional<Json> sale = cached(u"restaurant_offline_sale_21_"_s + created.order.id());
    ASSERT_TRUE(sale);
    EXPECT_EQ(fieldOf((*sale), "status"), "draft");
    EXPECT_EQ(localTable(u"tbl-2"_s)->currentOrderId(), created.order.id());
}

TEST_F(RestaurantOrderRepositoryTest, AServerOwnedOrderIsReadOnlyOffline)
{
    const std::string lineId = "srv-line-a";
    storeServerOrder(serverOrder("srv-9", "open", "tbl-5",
                                 Json::array({serverLine(lineId, "srv-9", "item-1", 1, 5.0)})));
    const std::optional<RestaurantOrderModel> stored = localOrder(u"srv-9"_s);
    ASSERT_TRUE(stored);
    online = false;
    restaurant.clearRequests();
    const QString line = QString::fromStdString(lineId);
    RestaurantNewOrderLine added;
    added.menuItemId = u"item-2"_s;

    const struct {
        const char *action;
        QString sentence;
        std::function<QCoro::Task<>()> run;
    } cases[] = {
        {"add", RestaurantOrderRepository::reconnectToEditMessage(),
         [&]() -> QCoro::Task<> {
             auto task = repository->addItemToOrder(u"srv-9"_s, added);
             co_await std::move(task);
         }},
        {"quantity", RestaurantOrderRepository::reconnectToEditMessage(),
         [&]() -> QCoro::Task<> {
             auto task = repository->updateItemQuantity(u"srv-9"_s, line, 3);
             co_await std::move(task);
         }},
        {"remove", RestaurantOrderRepository::reconnectToEditMessage(),
         [&]() -> QCoro::Task<> {
             auto task = repository->removeItemFromOrder(u"srv-9"_s, line);
             co_await std::move(task);
         }},
        {"send", RestaurantOrderRepository::reconnectToSendMessage(),
         [&]() -> QCoro::Task<> {
             auto task = repository->submitOrder(u"srv-9"_s, u"K-send"_s);
             co_await std::move(task);
         }},
        {"cancel", RestaurantOrderRepository::reconnectToCancelMessage(),
         [&]() -> QCoro::Task<> {
             auto task = repository->cancelOrder(u"srv-9"_s);
             co_await std::move(task);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(orderStateError(c.run()), c.sentence);
        EXPECT_EQ(localOrder(u"srv-9"_s), stored);
    }
    EXPECT_TRUE(pendingSyncIds().isEmpty());
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(outboxRows(), 0);
}

TEST_F(RestaurantOrderRepositoryTest, ACancelTheServerRefusedIsNeverDone)
{
    storeFreeTable(u"tbl-6"_s);
    const OrderMutationResult created = await(repository->createOrder(dineIn(u"tbl-6"_s)));
    const QString id = created.order.id();
    restaurant.onJson("POST", u"/api/v1/orders/:id/close"_s, Json{{"message", "Till closed"}}, 500);

    EXPECT_EQ(failureStatus(failureOf(repository->cancelOrder(id))), 500);
    EXPECT_EQ(localOrder(id)->status(), RestaurantOrderStatus::open);
    EXPECT_TRUE(pendingSyncIds().isEmpty());
    EXPECT_EQ(localTable(u"tbl-6"_s)->status(), TableStatus::occupied);
    EXPECT_EQ(outboxRows(), 0);

    // Confirmed by the server: cancelled here, and the table free.
    serveOrders();
    await(repository->cancelOrder(id));
    EXPECT_FALSE(localOrder(id)->canModify());
    EXPECT_EQ(localTable(u"tbl-6"_s)->status(), TableStatus::available);
    EXPECT_FALSE(localTable(u"tbl-6"_s)->currentOrderId());
    EXPECT_EQ(outboxRows(), 0);
}

TEST_F(RestaurantOrderRepositoryTest, ALineKeptOffTheServerIsStillSentThroughIt)
{
    // The server opened the order without the lines it was given.
    storeServerOrder(serverOrder("srv-7", "open"));
    RestaurantNewOrderLine line;
    line.menuItemId = u"item-1"_s;
    line.menuItemName = u"Tuna"_s;
    line.quantity = 2;
    line.unitPrice = Money::fromCents(500);
    line.syncToServer = false;

    const RestaurantOrderModel once = await(repository->addItemToOrder(u"srv-7"_s, line));
    ASSERT_EQ(once.items().size(), 1);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/items"_s), 1);
    EXPECT_TRUE(pendingSyncIds().isEmpty());
    // The same dish again is a line of its own.
    const RestaurantOrderModel twice = await(repository->addItemToOrder(u"srv-7"_s, line));
    EXPECT_EQ(twice.items().size(), 2);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/items"_s), 2);

    // A line the server shows by itself by now is not sent again.
    Json late = serverOrder("srv-8", "open");
    keep(late);
    await(repository->saveServerOrder(RestaurantOrderModel::fromJson(late)));
    late["items"].push_back(serverLine("srv-line-late", "srv-8", "item-1", 2, 5.0));
    keep(late);
    const RestaurantOrderModel held = await(repository->addItemToOrder(u"srv-8"_s, line));
    EXPECT_EQ(held.items().size(), 1);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/items"_s), 2);
}

// The same dish tapped again raises its line's quantity on the server. The check then shows
// the server's figures, service charge included; when the server cannot be read back, the
// device's own figures for the new subtotal, every charge of the rate it had moved with it.
TEST_F(RestaurantOrderRepositoryTest, ATappedAgainLineShowsOneSetOfFiguresWithItsServiceCharge)
{
    // The server's rule now: 10 % service and 10 % tax, both on the subtotal.
    restaurant.on("GET", u"/api/v1/orders/:id"_s,
                  [this](const RecordedRequest &, const RouteParams &params) {
                      Json order = serverOrders[params.value(u"id"_s).toStdString()];
                      const double subtotal = order["subtotal"].get<double>();
                      order["service_fee"] = subtotal * 0.1;
                      order["tax"] = subtotal * 0.1;
                      order["total"] = subtotal * 1.2;
                      return FakeResponse::json(200, Json{{"data", order}});
                  });
    struct Case {
        const char *name;
        bool serverAnswersTheRead;
        std::int64_t service, tax, total;
    };
    const Case cases[] = {
        {"the server's answer", true, 2000, 2000, 24000},
        {"the device's figures", false, 2000, 2200, 24200},
    };
    int orders = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-q" + std::to_string(++orders);
        Json order = serverOrder(id, "open", std::nullopt,
                                 Json::array({serverLine(id + "-l1", id, "item-1", 1, 100.0)}));
        order["service_fee"] = 10.0;
        order["tax"] = 11.0;
        order["total"] = 121.0;
        storeServerOrder(order);
        if (!c.serverAnswersTheRead)
            restaurant.onJson("GET", u"/api/v1/orders/"_s + QString::fromStdString(id),
                              Json{{"message", "Unavailable"}}, 503);
        RestaurantNewOrderLine again;
        again.menuItemId = u"item-1"_s;
        again.menuItemName = u"Dish item-1"_s;
        again.quantity = 1;
        again.unitPrice = Money::fromCents(10000);

        const RestaurantOrderModel shown =
            await(repository->addItemToOrder(QString::fromStdString(id), again));
        ASSERT_EQ(shown.items().size(), 1);
        EXPECT_EQ(shown.items().first().quantity(), 2);
        EXPECT_EQ(shown.subtotalCents(), 20000);
        EXPECT_EQ(shown.serviceFeeCents(), c.service);
        EXPECT_EQ(shown.taxCents(), c.tax);
        EXPECT_EQ(shown.totalCents(), c.total);
        EXPECT_EQ(shown.totalCents(),
                  shown.subtotalCents() + shown.serviceFeeCents() + shown.taxCents())
            << "every figure of the check adds up to its total";
    }
}

TEST_F(RestaurantOrderRepositoryTest, RemovingADraftLineTakesItsRowWithTheRepricedOrder)
{
    terminal = u"term-1"_s;
    prepare();
    online = false;
    RestaurantNewOrder order = dineIn({});
    order.orderType = RestaurantOrderType::takeout;
    order.tableId.reset();
    const std::string item = plainMenuItemId();
    order.items = Json::array({seedLine(item.c_str(), 1), seedLine(item.c_str(), 2)});
    const OrderMutationResult created = await(repository->createOrder(order));
    ASSERT_EQ(created.order.items().size(), 2);

    await(repository->removeItemFromOrder(created.order.id(), created.order.items().first().id()));
    const QList<RestaurantOrderItemModel> rows =
        await(database->restaurantOrderDao().getOrderItems(created.order.id()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().id(), created.order.items().last().id());
    EXPECT_LT(localOrder(created.order.id())->total(), created.order.total());
}

TEST_F(RestaurantOrderRepositoryTest, ARefreshRetiresStoredOrdersTheServerNoLongerLists)
{
    storeServerOrder(serverOrder("srv-keep", "open"));
    storeServerOrder(serverOrder("srv-gone", "open"));
    storeServerOrder(serverOrder("srv-closed", "open"));
    // Pending sync on the device: not the refresh's to retire.
    const RestaurantOrderModel pending = storeServerOrder(serverOrder("srv-pending", "open"));
    await(database->restaurantOrderDao().saveOrder(pending, true));
    serverOrders.erase("srv-gone");
    serverOrders.erase("srv-pending");
    Json closed = serverOrders["srv-closed"];
    closed["status"] = "closed";
    serverOrders.erase("srv-closed");
    // The list holds only what is open; the order itself answers as closed.
    restaurant.on("GET", u"/api/v1/orders/srv-closed"_s,
                  FakeResponse::json(200, Json{{"data", closed}}));

    await(repository->refreshOrders(bistroId()));
    EXPECT_EQ(storedOrderIds(), (QStringList{u"srv-closed"_s, u"srv-keep"_s, u"srv-pending"_s}));
    EXPECT_EQ(localOrder(u"srv-closed"_s)->status(), RestaurantOrderStatus::closed);
    EXPECT_EQ(pendingSyncIds(), QStringList{u"srv-pending"_s});
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/orders/srv-keep"_s), 0);

    // A failed list changes nothing.
    restaurant.onJson("GET", u"/api/v1/orders"_s, Json{{"message", "down"}}, 503);
    await(repository->refreshOrders(bistroId()));
    EXPECT_EQ(storedOrderIds().size(), 3);
}

TEST_F(RestaurantOrderRepositoryTest, ARefreshWritesInOneTransactionAndAnUnchangedOneNotAtAll)
{
    // Its own file, to count what the refresh runs.
    int transactions = 0;
    int orderWrites = 0;
    AppDatabase::Options options;
    options.traceStatement = [&](const QString &sql) {
        if (sql.startsWith(QLatin1String("BEGIN")))
            ++transactions;
        else if (sql.startsWith(QLatin1String("INSERT INTO \"restaurant_orders\"")))
            ++orderWrites;
    };
    auto counted =
        std::make_shared<AppDatabase>(folder.filePath(u"refresh_counted.sqlite"_s), options);
    auto refreshing = std::make_shared<RestaurantOrderRepository>(
        std::make_shared<RestaurantOrderApi>(restaurantClient()), counted, [] { return true; },
        restaurantOfflineDraftsOf(engine), clock);
    for (const char *id : {"srv-a", "srv-b", "srv-c"})
        keep(serverOrder(id, "open"));
    int notices = 0;
    WatchSubscription watching = refreshing->watchOrdersByStatus(
        bistroId(), [&](const RestaurantOrderRepository::OrderList &) { ++notices; });
    ASSERT_TRUE(waitUntil([&] { return notices == 1; }));
    // Opening the file ran the schema's own transaction.
    transactions = 0;

    await(refreshing->refreshOrders(bistroId()));
    EXPECT_EQ(transactions, 1) << "the whole list in one";
    EXPECT_EQ(orderWrites, 3);
    ASSERT_TRUE(waitUntil([&] { return notices == 2; }));

    transactions = 0;
    orderWrites = 0;
    await(refreshing->refreshOrders(bistroId()));
    drainEvents();
    EXPECT_EQ(orderWrites, 0) << "an unchanged list writes nothing";
    EXPECT_LE(transactions, 1);
    EXPECT_EQ(notices, 2) << "and wakes no watcher";
    watching.cancel();
    counted->close();
}

TEST_F(RestaurantOrderRepositoryTest, IdsTravelAsOneSegmentAndFailuresLogNoRequestDetail)
{
    const LogCapture log("kelvra.RestaurantOrderRepository");
    restaurant.on("GET", u"/api/v1/orders/:id"_s,
                  FakeResponse::json(500, Json{{"message", "Server trouble"}}));
    storeServerOrder(serverOrder("a b#c", "open"));
    // The read falls back to the device's copy.
    EXPECT_TRUE(await(repository->getOrder(u"a b#c"_s)));
    const RecordedRequest read = restaurant.lastRequest();
    EXPECT_EQ(read.rawPath, "/api/v1/orders/a%20b%23c");
    EXPECT_TRUE(read.rawQuery.isEmpty());
    EXPECT_TRUE(log.all().contains(u"HTTP 500"_s)) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(u"/api/v1"_s));
    EXPECT_FALSE(log.all().contains(u"Bearer"_s));
    EXPECT_FALSE(log.all().contains(QString::fromLatin1(kDemoRestaurantToken)));
}
