// The restaurant order store: orders and their lines written and read back through the rows,
// the stored forms of enumerations and JSON columns, the open order of a table, pending-sync
// saves, local edits and deletes as single transactions, and the watched lists.

#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_exception.h"
#include "data/local/database_probe.h"
#include "data/local/qt_printers.h"
#include "data/models/record_format_exception.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

const QDateTime kRestaurantOrderOpenedAt(QDate(2026, 12, 15), QTime(8, 0), Qt::LocalTime);

class RestaurantOrderDaoTest : public ::testing::Test {
protected:
    RestaurantOrderDaoTest() { db.setClock(clock); }

    static RestaurantOrderItemModel line(const QString &id, const QString &orderId,
                                         int minutesAfterOpening = 0)
    {
        return RestaurantOrderItemModel({
            .id = id,
            .orderId = orderId,
            .menuItemId = "menu-" + id,
            .menuItemName = "Dish " + id,
            .quantity = 1,
            .unitPriceCents = 500,
            .totalPriceCents = 500,
            .createdAt = kRestaurantOrderOpenedAt.addSecs(60 * minutesAfterOpening),
            .updatedAt = kRestaurantOrderOpenedAt,
        });
    }

    static RestaurantOrderModel order(const QString &id, const QString &storeId = "21",
                                      int minutesAfterOpening = 0)
    {
        return RestaurantOrderModel({
            .id = id,
            .storeId = storeId,
            .orderNumber = "N-" + id,
            .serverId = "staff-1",
            .serverName = "Ana",
            .createdAt = kRestaurantOrderOpenedAt.addSecs(60 * minutesAfterOpening),
            .status = RestaurantOrderStatus::open,
            .tableId = "T1",
            .items = {line(id + "-a", id), line(id + "-b", id, 1)},
            .subtotalCents = 1000,
            .taxCents = 100,
            .totalCents = 1100,
            .amountDueCents = 1100,
            .updatedAt = kRestaurantOrderOpenedAt,
        });
    }

    void save(const RestaurantOrderModel &o, bool needsSync = false)
    {
        test::await(dao.saveOrder(o, needsSync));
    }
    std::optional<RestaurantOrderModel> get(const QString &id)
    {
        return test::await(dao.getOrder(id));
    }
    void exec(const QString &sql)
    {
        test::await(db.run([sql](SqliteConnection &c) { c.execute(sql); }));
    }
    QStringList row(const QString &query) { return test::firstRow(db, query); }
    QStringList lineIds(const QString &orderId)
    {
        QStringList ids;
        for (const RestaurantOrderItemModel &l : test::await(dao.getOrderItems(orderId)))
            ids << l.id();
        return ids;
    }
    static QString secs(const QDateTime &t) { return QString::number(t.toSecsSinceEpoch()); }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    RestaurantOrderDao &dao = db.restaurantOrderDao();
};

QStringList restaurantOrderIdsOf(const RestaurantOrderDao::OrderList &orders)
{
    QStringList ids;
    for (const RestaurantOrderModel &o : orders)
        ids << o.id() + ":" + QString::number(o.items().size());
    return ids;
}

} // namespace

TEST_F(RestaurantOrderDaoTest, OrdersRoundTripThroughTheirRows)
{
    using F = RestaurantOrderModel::Fields;
    struct Case {
        const char *name;
        std::function<void(F &)> change;
        QString columns; // selected from the stored row
        QStringList stored;
        std::function<void(F &)> readBack; // what a read gives beyond the saved record
    };
    const Case cases[] = {
        {"enumerations stored by their names",
         [](F &f) {
             f.status = RestaurantOrderStatus::inProgress;
             f.orderType = RestaurantOrderType::driveThru;
         },
         "status, order_type",
         {"inProgress", "driveThru"},
         {}},
        {"no guest names stored as NULL",
         [](F &f) { f.guestNames = {}; },
         "guest_names_json",
         {"<null>"},
         {}},
        {"guest names as a JSON array",
         [](F &f) {
             f.guestNames = {"Ann", "Bo \"B\""};
         },
         "guest_names_json",
         {R"(["Ann","Bo \"B\""])"},
         {}},
        {"pricing display holds exactly its four keys",
         [](F &f) {
             f.taxLabel = "GST";
             f.currency = std::nullopt;
             f.taxInclusive = true;
             f.autoGratuityAmountCents = 0;
         },
         "pricing_display_json",
         {R"({"tax_label":"GST","currency":null,"tax_inclusive":true,"auto_gratuity_amount":0.0})"},
         {}},
        {"currency and gratuity kept",
         [](F &f) {
             f.currency = "MVR";
             f.autoGratuityAmountCents = 250;
         },
         "pricing_display_json",
         {R"({"tax_label":"Tax","currency":"MVR","tax_inclusive":false,"auto_gratuity_amount":2.5})"},
         {}},
        {"overpaid order owes nothing",
         [](F &f) {
             f.totalCents = 1000;
             f.amountPaidCents = 1200;
             f.amountDueCents = 300;
         },
         "total, paid_amount",
         {"10.0", "12.0"},
         [](F &f) { f.amountDueCents = 0; }},
        {"amount due recomputed from total and paid",
         [](F &f) {
             f.totalCents = 1000;
             f.amountPaidCents = 400;
         },
         "paid_amount",
         {"4.0"},
         [](F &f) { f.amountDueCents = 600; }},
        {"every optional field written",
         [](F &f) {
             f.tableName = "Window 4";
             f.floorPlanId = "P1";
             f.guestCount = 3;
             f.customerId = "C1";
             f.customerName = "Ali";
             f.customerPhone = "+9607771234";
             f.customerEmail = "ali@example.com";
             f.serviceFeeCents = 150;
             f.discountAmountCents = 50;
             f.tipAmountCents = 200;
             f.deliveryFeeCents = 300;
             f.notes = "no nuts";
             f.guestName = "Guest";
             f.guestPhone = "123";
             f.guestEmail = "g@example.com";
             f.scheduledAt = kRestaurantOrderOpenedAt.addSecs(3600);
             f.deliveryAddress = Json{{"street", "Main"}, {"floor", 2}};
             f.deliveryInstructions = "ring twice";
         },
         "table_display_name, service_charge, delivery_address_json, server_staff_id",
         {"Window 4", "1.5", R"({"street":"Main","floor":2})", "staff-1"},
         {}},
        {"no delivery address stored as NULL",
         [](F &f) { f.deliveryAddress = std::nullopt; },
         "delivery_address_json",
         {"<null>"},
         {}},
        {"a line without an order id is filed under its order",
         [](F &f) { f.items = {line("loose", "")}; },
         "id",
         {"O1"},
         [](F &f) { f.items = {line("loose", "O1")}; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        F fields = order("O1").fields();
        c.change(fields);
        const RestaurantOrderModel saved(fields);
        save(saved);
        EXPECT_EQ(row("SELECT " + c.columns + " FROM restaurant_orders WHERE id = 'O1'"), c.stored);
        if (c.readBack)
            c.readBack(fields);
        const std::optional<RestaurantOrderModel> read = get("O1");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->toString(), RestaurantOrderModel(fields).toString());
        EXPECT_TRUE(*read == RestaurantOrderModel(fields));
        test::await(dao.deleteOrder("O1"));
    }
    EXPECT_FALSE(get("O1"));
}

TEST_F(RestaurantOrderDaoTest, RowsThatNoSaveWritesReadWithTheirFallbacks)
{
    // Older rows: wire texts, no order number, no pricing display.
    exec("INSERT INTO restaurant_orders (id, store_id, table_id, status, order_type, items_json, "
         "created_at) VALUES ('abcdefghij', '99', 'T7', 'in_progress', 'drive_thru', '[]', 100)");
    const auto active = test::await(dao.getActiveOrderForTable("T7"));
    ASSERT_TRUE(active) << "any store, and the wire spelling of in progress counts as open";
    EXPECT_EQ(active->status(), RestaurantOrderStatus::pending);
    EXPECT_EQ(active->orderType(), RestaurantOrderType::dineIn);
    EXPECT_EQ(active->orderNumber(), "ABCDEFGH");
    EXPECT_EQ(active->taxLabel(), "Tax");
    EXPECT_FALSE(active->currency());
    EXPECT_FALSE(active->taxInclusive());
    EXPECT_EQ(active->guestCount(), 1);
    EXPECT_EQ(active->serverId(), "");

    exec("UPDATE restaurant_orders SET pricing_display_json = "
         "'{\"tax_label\":null,\"tax_inclusive\":1}' WHERE id = 'abcdefghij'");
    EXPECT_EQ(get("abcdefghij")->taxLabel(), "Tax");
    EXPECT_FALSE(get("abcdefghij")->taxInclusive()) << "only the JSON value true";
}

TEST_F(RestaurantOrderDaoTest, ActiveOrderOfATableIsTheNewestStillOpen)
{
    RestaurantOrderModel older = order("older", "21", 0);
    RestaurantOrderModel newer = order("newer", "21", 5);
    save(older);
    save(newer);
    for (const auto status : {RestaurantOrderStatus::paid, RestaurantOrderStatus::cancelled}) {
        save(order("done", "21", 10).copyWith({.status = status}));
        EXPECT_EQ(test::await(dao.getActiveOrderForTable("T1"))->id(), "newer");
    }
    save(order("elsewhere", "21", 20).copyWith({.tableId = QString("T2")}));
    const auto active = test::await(dao.getActiveOrderForTable("T1"));
    ASSERT_TRUE(active);
    EXPECT_EQ(active->id(), "newer");
    EXPECT_EQ(active->items().size(), 2);
    EXPECT_FALSE(test::await(dao.getActiveOrderForTable("T9")));
}

TEST_F(RestaurantOrderDaoTest, ServerCopyReplacesLinesAndLocalSaveKeepsThem)
{
    save(order("O1"), true);
    EXPECT_EQ(row("SELECT needs_sync, synced_at FROM restaurant_orders"),
              (QStringList{"1", "<null>"}));

    const QDateTime firstSync = clock.now();
    RestaurantOrderModel server = order("O1");
    server = server.copyWith({.items = QList{line("O1-a", "O1"), line("O1-c", "O1", 2)}});
    save(server, false);
    EXPECT_EQ(lineIds("O1"), (QStringList{"O1-a", "O1-c"}));
    EXPECT_EQ(row("SELECT needs_sync, synced_at FROM restaurant_orders"),
              (QStringList{"0", secs(firstSync)}));

    clock.advance(1h);
    save(server.copyWith({.items = QList{line("O1-d", "O1", 3)}}), true);
    EXPECT_EQ(lineIds("O1"), (QStringList{"O1-a", "O1-c", "O1-d"}))
        << "a local save keeps the lines it does not list";
    EXPECT_EQ(row("SELECT needs_sync, synced_at FROM restaurant_orders"),
              (QStringList{"1", secs(firstSync)}));
    EXPECT_EQ(get("O1")->items().size(), 3);
}

TEST_F(RestaurantOrderDaoTest, ColumnsNoWriteSetsKeepTheirValues)
{
    save(order("O1"));
    const QString kept = "server_id, discount_reason, payments_json, kitchen_notes, sent_at, "
                         "completed_at";
    exec("UPDATE restaurant_orders SET server_id = 's', discount_reason = 'r', payments_json = "
         "'[]', kitchen_notes = 'k', sent_at = 5, completed_at = 6");
    save(order("O1"), false);
    save(order("O1"), true);
    RestaurantOrderLocalUpdate update;
    update.status = "sent";
    test::await(dao.updateOrderLocal("O1", update));
    EXPECT_EQ(row("SELECT " + kept + " FROM restaurant_orders"),
              (QStringList{"s", "r", "[]", "k", "5", "6"}));
    save(order("O2"));
    EXPECT_EQ(row("SELECT " + kept + " FROM restaurant_orders WHERE id = 'O2'"),
              (QStringList{"<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}));
}

TEST_F(RestaurantOrderDaoTest, LocalUpdateMarksTheOrderAndSetsOnlyWhatIsGiven)
{
    save(order("O1"));
    clock.advance(10min);
    test::await(dao.updateOrderLocal("O1", RestaurantOrderLocalUpdate()));
    EXPECT_EQ(row("SELECT needs_sync, updated_at, status, subtotal, tax, total FROM "
                  "restaurant_orders"),
              (QStringList{"1", secs(clock.now()), "open", "10.0", "1.0", "11.0"}));
    EXPECT_EQ(lineIds("O1"), (QStringList{"O1-a", "O1-b"}));

    RestaurantOrderLocalUpdate update;
    update.items = QList{line("O1-z", "")};
    update.status = "cancelled";
    update.subtotal = Money::fromCents(500);
    update.taxAmount = Money::fromCents(50);
    update.total = Money::fromCents(550);
    test::await(dao.updateOrderLocal("O1", update));
    EXPECT_EQ(row("SELECT status, subtotal, tax, total, json_array_length(items_json), "
                  "json_extract(items_json, '$[0].order_id') FROM restaurant_orders"),
              (QStringList{"cancelled", "5.0", "0.5", "5.5", "1", "O1"}));
    EXPECT_EQ(lineIds("O1"), QStringList{"O1-z"});

    update = RestaurantOrderLocalUpdate();
    update.items = QList<RestaurantOrderItemModel>();
    test::await(dao.updateOrderLocal("O1", update));
    EXPECT_EQ(row("SELECT items_json FROM restaurant_orders"), QStringList{"[]"});
    EXPECT_TRUE(lineIds("O1").isEmpty());
}

TEST_F(RestaurantOrderDaoTest, AFailedEditOrDeleteLosesNoLine)
{
    save(order("O1"), true);
    const QStringList before = row("SELECT * FROM restaurant_orders");
    exec("CREATE TRIGGER refuse_line BEFORE INSERT ON restaurant_order_items "
         "WHEN NEW.menu_item_name = 'Dish boom' BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON restaurant_orders "
         "BEGIN SELECT RAISE(ABORT, 'delete refused'); END");
    clock.advance(1min);

    RestaurantOrderLocalUpdate update;
    update.items = QList{line("O1-new", "O1"), line("boom", "O1")};
    update.total = Money::fromCents(9900);
    EXPECT_THROW(test::await(dao.updateOrderLocal("O1", update)), DatabaseException);
    EXPECT_THROW(test::await(dao.deleteOrder("O1")), DatabaseException);
    EXPECT_EQ(row("SELECT * FROM restaurant_orders"), before);
    EXPECT_EQ(lineIds("O1"), (QStringList{"O1-a", "O1-b"}));

    // Inside a caller's transaction the edit is a savepoint: the caller may go on.
    test::await(db.transaction([update](SqliteConnection &c) {
        c.execute("INSERT INTO cache_entries (key, data) VALUES ('k', 'v')");
        try {
            RestaurantOrderDao::updateOrderLocal(c, "O1", update,
                                                 QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        } catch (const DatabaseException &) {
        }
    }));
    EXPECT_EQ(test::rowCount(db, "cache_entries"), "1");
    EXPECT_EQ(row("SELECT * FROM restaurant_orders"), before);
    EXPECT_EQ(lineIds("O1"), (QStringList{"O1-a", "O1-b"}));

    exec("DROP TRIGGER refuse_delete");
    save(order("O2"));
    test::await(dao.deleteOrder("O1"));
    EXPECT_FALSE(get("O1"));
    EXPECT_TRUE(lineIds("O1").isEmpty());
    EXPECT_EQ(lineIds("O2"), (QStringList{"O2-a", "O2-b"}));
}

TEST_F(RestaurantOrderDaoTest, WatchedStatusListFollowsCommittedSavesOnly)
{
    save(order("A", "21", 1));
    save(order("B", "21", 3).copyWith({.items = QList{line("B-1", "B")}}));
    save(order("other-store", "22", 4));
    save(order("sent", "21", 5).copyWith({.status = RestaurantOrderStatus::sent}));

    std::vector<QStringList> seen;
    std::vector<QString> errors;
    WatchSubscription watching = dao.watchOrdersByStatus(
        "21", {"open"},
        [&](const RestaurantOrderDao::OrderList &l) { seen.push_back(restaurantOrderIdsOf(l)); },
        [&](std::exception_ptr) { errors.push_back("error"); });
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.back(), (QStringList{"B:1", "A:2"}));

    // Another caller's save: the new order comes first, with its lines.
    save(order("C", "21", 9), true);
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.back(), (QStringList{"C:2", "B:1", "A:2"}));

    const QDateTime now = clock.now();
    EXPECT_THROW(test::await(db.transaction([now](SqliteConnection &c) {
                     RestaurantOrderDao::saveOrder(c, RestaurantOrderDaoTest::order("D", "21", 12),
                                                   true, now);
                     throw std::runtime_error("sale abandoned");
                 })),
                 std::runtime_error);
    test::drainEvents();
    EXPECT_EQ(seen.size(), 2u) << "a rolled-back save is never seen";
    EXPECT_TRUE(errors.empty());

    // Statuses are bound values, never part of the statement.
    std::vector<QStringList> injected;
    WatchSubscription odd = dao.watchOrdersByStatus("21", {"open') OR 1=1 --", "sent"},
                                                    [&](const RestaurantOrderDao::OrderList &l) {
                                                        injected.push_back(restaurantOrderIdsOf(l));
                                                    });
    ASSERT_TRUE(test::waitUntil([&] { return injected.size() == 1; }));
    EXPECT_EQ(injected.back(), QStringList{"sent:2"});
}

TEST_F(RestaurantOrderDaoTest, PendingListIsOldestFirstAndLoadsLinesInOneQuery)
{
    std::mutex mutex;
    QStringList lineQueries;
    AppDatabase::Options options;
    options.traceStatement = [&](const QString &sql) {
        if (sql.startsWith("SELECT") && sql.contains("restaurant_order_items")) {
            std::lock_guard lock(mutex);
            lineQueries << sql;
        }
    };
    AppDatabase traced(AppDatabase::defaultPath(), options);
    traced.setClock(clock);
    RestaurantOrderDao &orders = traced.restaurantOrderDao();
    for (int i = 0; i < 5; ++i)
        test::await(orders.saveOrder(order(QString("P%1").arg(i), "21", 10 - i), true));
    test::await(orders.saveOrder(order("synced"), false));

    std::vector<QStringList> watched;
    WatchSubscription watching =
        orders.watchPendingSyncOrders([&](const RestaurantOrderDao::OrderList &l) {
            watched.push_back(restaurantOrderIdsOf(l));
        });
    ASSERT_TRUE(test::waitUntil([&] { return watched.size() == 1; }));
    {
        std::lock_guard lock(mutex);
        lineQueries.clear();
    }
    const auto pending = test::await(orders.getPendingSyncOrders());
    EXPECT_EQ(restaurantOrderIdsOf(pending), (QStringList{"P4:2", "P3:2", "P2:2", "P1:2", "P0:2"}));
    EXPECT_EQ(watched.back(), restaurantOrderIdsOf(pending));
    std::lock_guard lock(mutex);
    EXPECT_EQ(lineQueries.size(), 1) << lineQueries.join("\n").toStdString();
}

TEST_F(RestaurantOrderDaoTest, LinesKeepTheirStoredFormsAndReadWithFallbacks)
{
    RestaurantOrderItemModel plain = line("L1", "O1", 2).copyWith({.updatedAt = std::nullopt});
    RestaurantOrderItemModel full =
        line("L2", "O1", 1)
            .copyWith({
                .modifiers = QList{OrderItemModifier({.id = "m", .name = "Ice", .priceCents = 50})},
                .notes = QString("cold"),
                .courseType = OrderItemCourseType::beverage,
                .courseId = QString("course-1"),
                .courseName = QString("Drinks"),
                .courseStatus = QString("held"),
                .prepStationId = QString("bar"),
                .requiresKitchen = false,
                .status = OrderItemStatus::cooking,
                .isFired = true,
                .firedAt = kRestaurantOrderOpenedAt,
                .seatNumber = std::int64_t(2),
            });
    clock.advance(5min);
    test::await(dao.saveOrderItem(plain));
    test::await(dao.saveOrderItem(full));
    EXPECT_EQ(row("SELECT modifiers_json, course_type, status, updated_at FROM "
                  "restaurant_order_items WHERE id = 'L1'"),
              (QStringList{"<null>", "<null>", "pending", secs(clock.now())}));
    EXPECT_EQ(
        row("SELECT modifiers_json, course_type, status, course_id, course_name, course_status "
            "FROM restaurant_order_items WHERE id = 'L2'"),
        (QStringList{R"([{"id":"m","name":"Ice","group_name":null,"price":0.5,"quantity":1}])",
                     "beverage", "cooking", "course-1", "Drinks", "held"}));

    const auto lines = test::await(dao.getOrderItems("O1"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].id(), "L2") << "oldest created_at first";
    // The course too: a line of a held course reads back held, in its course.
    EXPECT_EQ(lines[0], full);
    EXPECT_EQ(lines[1], plain.copyWith({.updatedAt = clock.now()}));

    exec("UPDATE restaurant_order_items SET status = 'in_progress', course_type = 'Main', "
         "is_voided = 1, void_reason = 'spilt' WHERE id = 'L1'");
    EXPECT_EQ(test::await(dao.getOrderItems("O1"))[1].status(), OrderItemStatus::pending);
    EXPECT_EQ(test::await(dao.getOrderItems("O1"))[1].courseType(), OrderItemCourseType::main);
    test::await(dao.saveOrderItem(plain.copyWith({.quantity = std::int64_t(3)})));
    EXPECT_EQ(row("SELECT quantity, is_voided, void_reason FROM restaurant_order_items WHERE "
                  "id = 'L1'"),
              (QStringList{"3", "1", "spilt"}));
    EXPECT_TRUE(test::await(dao.getOrderItems("nothing")).isEmpty());
}

TEST_F(RestaurantOrderDaoTest, ADamagedColumnFailsOnlyItsOrdersRead)
{
    struct Case {
        const char *damage;
        const char *message;
    };
    const Case cases[] = {
        {"UPDATE restaurant_order_items SET modifiers_json = 'not json' WHERE id = 'bad-a'",
         "line bad-a of order bad, modifiers_json: not valid JSON"},
        {"UPDATE restaurant_order_items SET modifiers_json = '{\"id\":\"m\"}' WHERE id = 'bad-a'",
         "modifiers_json: expected a JSON array"},
        {"UPDATE restaurant_order_items SET modifiers_json = '[{\"id\":\"m\",\"name\":\"n\","
         "\"price\":\"one\"}]' WHERE id = 'bad-a'",
         "OrderItemModifier.price: expected an amount"},
        {"UPDATE restaurant_orders SET guest_names_json = '{' WHERE id = 'bad'",
         "order bad, guest_names_json: not valid JSON"},
        {"UPDATE restaurant_orders SET guest_names_json = '[1]' WHERE id = 'bad'",
         "guest_names_json: expected a text"},
        {"UPDATE restaurant_orders SET pricing_display_json = '[]' WHERE id = 'bad'",
         "pricing_display_json: expected an object"},
        {"UPDATE restaurant_orders SET pricing_display_json = '{\"currency\":5}' WHERE id = 'bad'",
         "pricing_display_json.currency"},
        {"UPDATE restaurant_orders SET delivery_address_json = '\"x\"' WHERE id = 'bad'",
         "delivery_address_json: expected an object"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        save(order("good"));
        save(order("bad", "21", 1));
        exec(c.damage);
        try {
            get("bad");
            ADD_FAILURE() << "the damaged order was read";
        } catch (const RecordFormatException &error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        ASSERT_TRUE(get("good"));
        EXPECT_EQ(get("good")->items().size(), 2);
        test::await(dao.deleteOrder("bad"));
        test::await(dao.deleteOrder("good"));
    }

    // A watched list that meets one hands the error over in place of the list.
    save(order("good"));
    save(order("bad", "21", 1));
    exec(cases[0].damage);
    int lists = 0;
    QString failure;
    WatchSubscription watching = dao.watchOrdersByStatus(
        "21", {"open"}, [&](const RestaurantOrderDao::OrderList &) { ++lists; },
        [&](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const RecordFormatException &e) {
                failure = e.message();
            }
        });
    ASSERT_TRUE(test::waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_EQ(lists, 0);
    EXPECT_TRUE(failure.contains("modifiers_json"));
    test::await(dao.deleteOrder("bad"));
    ASSERT_TRUE(test::waitUntil([&] { return lists == 1; })) << "the next write reads again";
}
