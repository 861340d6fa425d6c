// The restaurant order calls over the restaurant connection: the body of every write in its key
// order, the shapes of an order change's and a payment's answer, the check in two requests, the
// documents that must be PDFs, the history that must hold finished orders only, and ids that
// stay one path segment; beside them the reservation deletion and the staff list the floor's
// table actions use.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/api/restaurant/staff_api.h"
#include "data/api/restaurant/staff_api_provider.h"

#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/gui_thread_cpu_watchdog.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <functional>
#include <stdexcept>
#include <string>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json orderApiTestOrder(const char *id = "O1")
{
    return Json{{"id", id},
                {"order_number", "R-1"},
                {"status", "ready"},
                {"created_at", "2026-12-15T09:00:00Z"}};
}

Json orderApiTestTable(const char *id, const char *status)
{
    return Json{{"id", id}, {"name", id}, {"floor_plan_id", "P1"}, {"status", status}};
}

class RestaurantOrderApiTest : public test::BackendSessionFixture {
protected:
    RestaurantOrderApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
    }

    RestaurantOrderApi &orders() { return *container.read(restaurantOrderApiProvider); }
};

// A banquet's send answers with the whole order: `lines` lines, every one fired, the last one's
// menu item `lastItem`.
QByteArray orderApiTestSentBanquet(int lines, const char *lastItem)
{
    Json items = Json::array();
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i);
        items.push_back(Json{{"id", "L" + n},
                             {"order_id", "B1"},
                             {"menu_item_id", i + 1 == lines ? std::string(lastItem) : "M" + n},
                             {"menu_item_name", "Dish " + n},
                             {"quantity", 1 + i % 3},
                             {"unit_price", 12.5},
                             {"total_price", 12.5 * (1 + i % 3)},
                             {"created_at", "2026-12-15T08:00:00Z"},
                             {"status", "sent"},
                             {"is_fired", true},
                             {"course_id", "C" + std::to_string(i % 3)},
                             {"modifiers", Json::array({Json{{"id", "X"}, {"name", "Extra"}}})}});
    }
    Json order = orderApiTestOrder("B1");
    order["status"] = "sent";
    order["items"] = std::move(items);
    return QByteArray::fromStdString(
        Json{{"data", Json{{"order", std::move(order)}, {"table", nullptr}}}}.dump());
}

} // namespace

// The answer to a banquet's send is read into its order on the pool: the GUI thread turns on
// while thousands of lines are read, what arrives is whole, and an answer that cannot be read
// still fails the send as unreadable.
TEST_F(RestaurantOrderApiTest, ABanquetsSendAnswerIsReadOffTheGuiThread)
{
    constexpr int kLines = 2000;
    restaurant.on("POST", u"/api/v1/orders/B1/submit"_s,
                  test::FakeResponse::raw(200, orderApiTestSentBanquet(kLines, "M-last"),
                                          "application/json"));
    std::optional<OrderMutationResult> sent;
    test::GuiThreadCpuWatchdog watchdog;
    sent = test::await(orders().submitOrder(u"B1"_s, u"K-banquet"_s), std::chrono::seconds(60));
    // Read on the GUI thread, these lines held it for hundreds of milliseconds.
    EXPECT_LT(watchdog.longestMs(), 50.0);
    ASSERT_EQ(sent->order.items().size(), kLines);
    EXPECT_EQ(sent->order.items().constLast().menuItemId(), u"M-last"_s);
    EXPECT_EQ(sent->order.items().constFirst().status(), OrderItemStatus::sent);
    EXPECT_EQ(restaurant.lastRequest().header("idempotency-key"), "K-banquet");

    QByteArray garbled = orderApiTestSentBanquet(kLines, "M-last");
    garbled.replace(R"("quantity":3)", R"("quantity":"three")");
    restaurant.on("POST", u"/api/v1/orders/B1/submit"_s,
                  test::FakeResponse::raw(200, garbled, "application/json"));
    EXPECT_THROW(test::await(orders().submitOrder(u"B1"_s, u"K-banquet"_s)), RecordFormatException);
}

TEST_F(RestaurantOrderApiTest, PresentingACheckFindsItsIdThenPresentsIt)
{
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", {{"id", 42}}}});
    restaurant.onJson(
        "POST", u"/api/v1/orders/O1/checks/42/present"_s,
        Json{{"data", {{"id", 42}}}, {"table", orderApiTestTable("T1", "check_presented")}});
    const std::optional<TableModel> table = test::await(orders().presentCheck(u"O1"_s));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->status(), TableStatus::checkPresented);
    EXPECT_TRUE(restaurant.lastRequest().body.isEmpty());
    EXPECT_EQ(restaurant.requests().size(), 2);

    // The table is read beside "data" only; without one the floor reloads instead.
    restaurant.onJson("POST", u"/api/v1/orders/O1/checks/42/present"_s,
                      Json{{"data", {{"table", orderApiTestTable("T1", "check_presented")}}}});
    EXPECT_FALSE(test::await(orders().presentCheck(u"O1"_s)));
    restaurant.on("POST", u"/api/v1/orders/O1/checks/42/present"_s, test::FakeResponse::empty());
    EXPECT_FALSE(test::await(orders().presentCheck(u"O1"_s)));
}

TEST_F(RestaurantOrderApiTest, ACheckWithoutAnIdIsNeverPresented)
{
    const Json answers[] = {
        Json{{"data", {{"id", ""}}}},
        Json{{"data", {{"total", 10}}}},
        Json{{"data", Json::array({{{"id", "C1"}}})}},
        Json{{"id", "C1"}},
    };
    for (const Json &answer : answers) {
        SCOPED_TRACE(answer.dump());
        restaurant.clearRequests();
        restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, answer);
        try {
            test::await(orders().presentCheck(u"O1"_s));
            ADD_FAILURE() << "presented";
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), "The backend did not return a check ID");
        }
        EXPECT_EQ(restaurant.requests().size(), 1);
    }
    // A refusal of the check read arrives as the client raised it.
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"message", "No check"}}, 404);
    EXPECT_EQ(failureStatus(test::failureOf(orders().presentCheck(u"O1"_s))), 404);
}

TEST_F(RestaurantOrderApiTest, ATransferNamesItsTargetAndReadsBothTables)
{
    restaurant.onJson("POST", u"/api/v1/orders/O1/transfer"_s,
                      Json{{"data",
                            {{"order", orderApiTestOrder()},
                             {"target_table", orderApiTestTable("T2", "ordered")},
                             {"source_table", orderApiTestTable("T1", "dirty")}}}});
    const OrderMutationResult result = test::await(orders().transferOrder(u"O1"_s, u"T2"_s));
    EXPECT_EQ(restaurant.lastRequest().body, R"({"table_id":"T2"})");
    EXPECT_EQ(result.order.id(), "O1");
    EXPECT_EQ(result.order.status(), RestaurantOrderStatus::ready);
    ASSERT_TRUE(result.table);
    EXPECT_EQ(result.table->id(), "T2");
    ASSERT_TRUE(result.sourceTable);
    EXPECT_EQ(result.sourceTable->status(), TableStatus::dirty);

    restaurant.onJson("POST", u"/api/v1/orders/O1/close"_s, Json{{"data", orderApiTestOrder()}});
    const OrderMutationResult closed = test::await(orders().closeOrder(u"O1"_s));
    EXPECT_EQ(closed.order.orderNumber(), "R-1");
    EXPECT_FALSE(closed.table);
    EXPECT_TRUE(restaurant.lastRequest().body.isEmpty());

    restaurant.onJson("POST", u"/api/v1/orders/O1/close"_s, Json{{"success", true}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().closeOrder(u"O1"_s))),
                 FormatException);
    restaurant.onJson("POST", u"/api/v1/orders/O1/close"_s,
                      Json{{"data", {{"order", {{"id", "O1"}}}}}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().closeOrder(u"O1"_s))),
                 RecordFormatException);
}

TEST(OrderMutationResultShapes, TheOrderAndItsTablesComeFromTheirMembers)
{
    struct Case {
        const char *name;
        Json answer;
        std::optional<QString> table;
        std::optional<QString> source;
    };
    const Case cases[] = {
        {"the whole object is the order", orderApiTestOrder(), std::nullopt, std::nullopt},
        {"an order that is no object leaves the whole as the order",
         [] {
             Json j = orderApiTestOrder();
             j["order"] = "O1";
             j["table"] = orderApiTestTable("T1", "ordered");
             return j;
         }(),
         std::nullopt, std::nullopt},
        {"table wins over target table",
         Json{{"order", orderApiTestOrder()},
              {"table", orderApiTestTable("T1", "ordered")},
              {"target_table", orderApiTestTable("T2", "ordered")}},
         u"T1"_s, std::nullopt},
        {"a null table gives way to the target",
         Json{{"order", orderApiTestOrder()},
              {"table", nullptr},
              {"target_table", orderApiTestTable("T2", "ordered")}},
         u"T2"_s, std::nullopt},
        {"tables that are no objects are none",
         Json{{"order", orderApiTestOrder()},
              {"table", "T1"},
              {"target_table", orderApiTestTable("T2", "ordered")},
              {"source_table", 3}},
         std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderMutationResult result = OrderMutationResult::fromJson(c.answer);
        EXPECT_EQ(result.order.id(), "O1");
        EXPECT_EQ(result.table ? std::optional(result.table->id()) : std::nullopt, c.table);
        EXPECT_EQ(result.sourceTable ? std::optional(result.sourceTable->id()) : std::nullopt,
                  c.source);
    }
    // A table that fails to read fails the answer.
    EXPECT_THROW(
        OrderMutationResult::fromJson(
            Json{{"order", orderApiTestOrder()}, {"table", orderApiTestTable("T1", "occupied")}}),
        std::invalid_argument);
}

TEST_F(RestaurantOrderApiTest, AReservationIsDeletedByItsPath)
{
    restaurant.on("DELETE", u"/api/v1/reservations/RES 1"_s, test::FakeResponse::empty());
    test::await(container.read(reservationApiProvider)->deleteReservation(u"RES 1"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/reservations/RES%201");
    restaurant.onJson("DELETE", u"/api/v1/reservations/R2"_s, Json{{"message", "Gone"}}, 404);
    EXPECT_EQ(failureStatus(test::failureOf(
                  container.read(reservationApiProvider)->deleteReservation(u"R2"_s))),
              404);
}

TEST_F(RestaurantOrderApiTest, TheStaffListAsksForEveryoneAndIsReadWhole)
{
    const Json aisha{{"id", "S1"}, {"first_name", "Aisha"}, {"role", "server"}};
    const Json ali{{"id", "S2"}, {"first_name", "Ali"}, {"status", "inactive"}};
    restaurant.onJson("GET", u"/api/v1/staff"_s, Json{{"data", Json::array({aisha, ali})}});
    const auto staff = container.read(staffApiProvider);
    const QList<RestaurantStaffModel> members = test::await(staff->getStaff());
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "active_only=false");
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].id(), "S1");
    EXPECT_EQ(members[1].status(), StaffStatus::inactive);

    const Json bad[] = {
        Json{{"data", Json::array({aisha, "S2"})}},
        Json{{"data", Json::array({aisha, {{"id", "S3"}, {"hourly_rate", "ten"}}})}},
        Json{{"data", aisha}},
    };
    for (const Json &answer : bad) {
        SCOPED_TRACE(answer.dump());
        restaurant.onJson("GET", u"/api/v1/staff"_s, answer);
        EXPECT_TRUE(test::failureOf(staff->getStaff()));
    }
}

namespace {

// What every order write of the table below is answered: an order both as "data" and as its
// "order", a line id and a recorded payment, so each reader finds what it reads.
Json orderApiTestAnswer()
{
    Json data = orderApiTestOrder();
    data["order"] = orderApiTestOrder();
    data["payment"] = Json{{"amount", 10}};
    return Json{{"data", data}};
}

const char *const kOrderApiTestServer = "8f14e45f-ceea-467f-a2b9-1b2c3d4e5f60";

// The text of a thrown std::logic_error (the state failures), or a test failure.
std::string orderApiTestStateFailure(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::logic_error &error) {
        return error.what();
    } catch (...) {
        ADD_FAILURE() << "not a state failure";
    }
    return {};
}

} // namespace

TEST_F(RestaurantOrderApiTest, EveryWriteSendsItsBodyInKeyOrder)
{
    restaurant.onJson("*", u"/api/v1/orders/*"_s, orderApiTestAnswer());
    restaurant.onJson("POST", u"/api/v1/orders/O1/split"_s,
                      Json{{"data", Json::array({orderApiTestOrder("O1-1")})}});
    RestaurantOrderApi &api = orders();
    // Each call starts when its case runs: a task begins as soon as it is made.
    using Call = std::function<void()>;
    struct Case {
        const char *name;
        QByteArray method;
        QString path;
        const char *body; // empty: no body at all
        Call call;
    };
    RestaurantOrderCreateRequest full;
    full.type = RestaurantOrderType::delivery;
    full.items = Json::array({{{"menu_item_id", "M1"}, {"quantity", 1}}});
    full.guestCount = 2;
    full.tableId = u"T1"_s;
    full.serverId = QString::fromLatin1(kOrderApiTestServer);
    full.customerId = u"C1"_s;
    full.guestName = u"Ali"_s;
    full.guestPhone = u"+9607771234"_s;
    full.guestEmail = u"ali@example.mv"_s;
    full.scheduledAt = u"2026-12-15T19:00:00+05:00"_s;
    full.deliveryAddress = Json{{"city", "Male"}};
    full.deliveryInstructions = u"Gate 2"_s;
    full.currency = u"MVR"_s;
    RestaurantOrderCreateRequest bare;
    bare.type = RestaurantOrderType::quickService;
    bare.serverId = u"21"_s;
    bare.tableId = u""_s;
    bare.guestName = u""_s;
    bare.deliveryInstructions = u""_s;
    OrderPaymentRequest card;
    card.amountCents = 1850;
    card.method = u"card"_s;
    card.requestId = u"REQ-1"_s;
    OrderPaymentRequest cash;
    cash.amountCents = 1850;
    cash.method = u"cash"_s;
    cash.reference = u"R"_s;
    cash.requestId = u"REQ-2"_s;
    cash.tipAmountCents = 200;
    cash.cashTenderedCents = 5000;
    cash.currency = u"MVR"_s;
    cash.transferId = u"BT-1"_s;
    const Json modifiers = Json::array({{{"modifier_option_id", "X"}, {"quantity", 1}}});
    const Case cases[] = {
        {"a full create", "POST", u"/api/v1/orders"_s,
         R"({"type":"delivery","source":"pos","guest_count":2,)"
         R"("items":[{"menu_item_id":"M1","quantity":1}],"currency":"MVR","table_id":"T1",)"
         R"("server_id":"8f14e45f-ceea-467f-a2b9-1b2c3d4e5f60","customer_id":"C1",)"
         R"("guest_name":"Ali","guest_phone":"+9607771234","guest_email":"ali@example.mv",)"
         R"("scheduled_at":"2026-12-15T19:00:00+05:00","delivery_address":{"city":"Male"},)"
         R"("delivery_instructions":"Gate 2"})",
         [&] { test::await(api.createOrder(full, u"K-1"_s)); }},
        {"a bare quick-service create", "POST", u"/api/v1/orders"_s,
         R"({"type":"takeout","source":"pos","guest_count":1,"items":[]})",
         [&] { test::await(api.createOrder(bare, u"K-2"_s)); }},
        {"a line", "POST", u"/api/v1/orders/O1/items"_s,
         R"({"menu_item_id":"M1","quantity":2,"modifiers":[{"modifier_option_id":"X","quantity":1}]})",
         [&] { test::await(api.addItemToOrder(u"O1"_s, u"M1"_s, modifiers, 2, u"K-3"_s)); }},
        {"a quantity", "PUT", u"/api/v1/orders/O1/items/L1"_s, R"({"quantity":3})",
         [&] { test::await(api.updateOrderItem(u"O1"_s, u"L1"_s, 3)); }},
        {"a removal", "DELETE", u"/api/v1/orders/O1/items/L1"_s, "",
         [&] { test::await(api.removeOrderItem(u"O1"_s, u"L1"_s)); }},
        {"a send", "POST", u"/api/v1/orders/O1/submit"_s, "",
         [&] { test::await(api.submitOrder(u"O1"_s)); }},
        {"a cancel is a close", "POST", u"/api/v1/orders/O1/close"_s, "",
         [&] { test::await(api.cancelOrder(u"O1"_s)); }},
        {"a customer", "PUT", u"/api/v1/orders/O1"_s, R"({"customer_id":"C1"})",
         [&] { test::await(api.setCustomer(u"O1"_s, u"C1"_s)); }},
        {"no customer", "PUT", u"/api/v1/orders/O1"_s, R"({"customer_id":null})",
         [&] { test::await(api.setCustomer(u"O1"_s, std::nullopt)); }},
        {"a tip", "POST", u"/api/v1/orders/O1/tip"_s, R"({"amount":12.5})",
         [&] { test::await(api.addTip(u"O1"_s, Money::fromCents(1250))); }},
        {"a discount with its reason", "POST", u"/api/v1/orders/O1/discount"_s,
         R"({"name":"Staff","type":"percentage","value":10.0,"reason":"Team"})",
         [&] {
             test::await(api.applyDiscount(u"O1"_s, u"Staff"_s, u"percentage"_s, 10, u"Team"_s));
         }},
        {"a discount without one", "POST", u"/api/v1/orders/O1/discount"_s,
         R"({"name":"Staff","type":"fixed","value":5.5})",
         [&] {
             test::await(api.applyDiscount(u"O1"_s, u"Staff"_s, u"fixed"_s, 5.5, std::nullopt));
         }},
        {"an even split", "POST", u"/api/v1/orders/O1/split"_s,
         R"({"split_type":"evenly","count":3})",
         [&] { test::await(api.splitOrder(u"O1"_s, u"evenly"_s, 3)); }},
        {"a split by seat", "POST", u"/api/v1/orders/O1/split"_s, R"({"split_type":"by_seat"})",
         [&] { test::await(api.splitOrder(u"O1"_s, u"by_seat"_s, std::nullopt)); }},
        {"a card payment", "POST", u"/api/v1/orders/O1/payment"_s,
         R"({"method":"credit_card","amount":18.5,"reference":"","request_id":"REQ-1"})",
         [&] { test::await(api.processPayment(u"O1"_s, card)); }},
        {"a cash payment with everything", "POST", u"/api/v1/orders/O1/payment"_s,
         R"({"method":"cash","amount":18.5,"tip_amount":2.0,"cash_tendered":50.0,)"
         R"("reference":"R","request_id":"REQ-2","currency":"MVR","transfer_id":"BT-1"})",
         [&] { test::await(api.processPayment(u"O1"_s, cash)); }},
        {"a comp", "POST", u"/api/v1/orders/O1/items/L1/comp"_s,
         R"({"reason":"Cold","percentage":50})",
         [&] { test::await(api.compItem(u"O1"_s, u"L1"_s, 50, u"Cold"_s)); }},
        {"a void", "POST", u"/api/v1/orders/O1/items/L1/void"_s,
         R"({"reason":"Wrong","restock":true})",
         [&] { test::await(api.voidItem(u"O1"_s, u"L1"_s, u"Wrong"_s, true)); }},
        {"a rush", "POST", u"/api/v1/orders/O1/items/L1/rush"_s, "",
         [&] { test::await(api.rushItem(u"O1"_s, u"L1"_s)); }},
        {"a course", "PUT", u"/api/v1/orders/O1/items/L1"_s, R"({"course_id":"crs-2"})",
         [&] { test::await(api.assignCourse(u"O1"_s, u"L1"_s, u"crs-2"_s)); }},
        {"out of its course", "PUT", u"/api/v1/orders/O1/items/L1"_s, R"({"course_id":null})",
         [&] { test::await(api.assignCourse(u"O1"_s, u"L1"_s, std::nullopt)); }},
        {"a held course", "POST", u"/api/v1/orders/O1/courses/crs-2/hold"_s, "",
         [&] { test::await(api.holdCourse(u"O1"_s, u"crs-2"_s)); }},
        {"a fired course", "POST", u"/api/v1/orders/O1/courses/crs-2/fire"_s, "",
         [&] { test::await(api.fireCourse(u"O1"_s, u"crs-2"_s)); }},
        {"a check by e-mail", "POST", u"/api/v1/orders/O1/check/email"_s,
         R"({"email":"ali@example.mv"})",
         [&] { test::await(api.emailCheck(u"O1"_s, u"ali@example.mv"_s)); }},
        {"a receipt by e-mail", "POST", u"/api/v1/orders/O1/receipt/email"_s,
         R"({"email":"ali@example.mv"})",
         [&] { test::await(api.emailReceipt(u"O1"_s, u"ali@example.mv"_s)); }},
        {"a refund receipt by e-mail", "POST", u"/api/v1/orders/O1/receipt/refunds/RF1/email"_s,
         R"({"email":"ali@example.mv"})",
         [&] { test::await(api.emailRefund(u"O1"_s, u"RF1"_s, u"ali@example.mv"_s)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.clearRequests();
        c.call();
        const QList<test::RecordedRequest> sent = restaurant.requests(c.method, c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].body, QByteArray(c.body));
        // The item actions and the course assignment read the whole order again.
        if (c.path.contains(u"/items/L1"_s) && c.method != "DELETE" &&
            !QByteArray(c.body).contains("quantity")) {
            EXPECT_EQ(restaurant.lastRequest().method, "GET");
            EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/orders/O1"_s);
        }
    }
}

TEST_F(RestaurantOrderApiTest, ABarOrderIsCreatedAsDineInWithoutANonUuidServerOrAnEmptyTable)
{
    restaurant.onJson(
        "POST", u"/api/v1/orders"_s,
        Json{{"data",
              {{"order", orderApiTestOrder()}, {"table", orderApiTestTable("T1", "seated")}}}},
        201);
    RestaurantOrderCreateRequest bar;
    bar.type = RestaurantOrderType::bar;
    bar.serverId = u"12"_s;
    bar.tableId = u""_s;
    const OrderMutationResult created = test::await(orders().createOrder(bar, u"create-key-1"_s));
    const test::RecordedRequest sent = restaurant.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, u"/api/v1/orders"_s);
    EXPECT_TRUE(sent.body.startsWith(R"({"type":"dine_in","source":"pos",)"))
        << sent.body.toStdString();
    EXPECT_FALSE(sent.body.contains("server_id")) << sent.body.toStdString();
    EXPECT_FALSE(sent.body.contains("table_id")) << sent.body.toStdString();
    // The caller's key goes with the create, and again with its retry.
    EXPECT_EQ(sent.header("Idempotency-Key"), "create-key-1");
    test::await(orders().createOrder(bar, u"create-key-1"_s));
    EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "create-key-1");
    EXPECT_EQ(created.order.id(), "O1");
    ASSERT_TRUE(created.table);
    EXPECT_EQ(created.table->id(), "T1");

    // A UUID server goes along, in either case; anything else does not.
    for (const QString &server : {QString::fromLatin1(kOrderApiTestServer),
                                  QString::fromLatin1(kOrderApiTestServer).toUpper()}) {
        bar.serverId = server;
        test::await(orders().createOrder(bar, u"create-key-2"_s));
        EXPECT_EQ(restaurant.lastRequest().json()["server_id"], server.toStdString());
    }
    for (const char *notUuid : {"8f14e45f-ceea-967f-a2b9-1b2c3d4e5f60",
                                "8f14e45f-ceea-467f-c2b9-1b2c3d4e5f60", "8f14e45fceea467fa2b9"}) {
        EXPECT_FALSE(RestaurantOrderApi::isUuid(QString::fromLatin1(notUuid))) << notUuid;
    }
    EXPECT_FALSE(RestaurantOrderApi::isUuid(std::nullopt));

    // Without the caller's key nothing is sent: a retry could not be told from a new order.
    restaurant.clearRequests();
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().createOrder(bar, QString()))),
                 std::invalid_argument);
    EXPECT_THROW(std::rethrow_exception(test::failureOf(
                     orders().addItem(u"O1"_s, u"M1"_s, Json::array(), 1, QString()))),
                 std::invalid_argument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(RestaurantOrderApiTest, ANewLinesIdComesFromItsItemOrItsData)
{
    struct Case {
        const char *name;
        Json answer;
        std::optional<QString> id;
    };
    const Case cases[] = {
        {"the item's numeric id", Json{{"data", {{"item", {{"id", 42}}}, {"id", "O1"}}}}, u"42"_s},
        {"the data's own id", Json{{"data", {{"id", "L7"}}}}, u"L7"_s},
        {"no id", Json{{"data", {{"item", {{"name", "Soup"}}}}}}, std::nullopt},
        {"an empty id", Json{{"data", {{"id", ""}}}}, std::nullopt},
        {"no data", Json{{"success", true}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("POST", u"/api/v1/orders/O1/items"_s, c.answer, 201);
        auto call = orders().addItem(u"O1"_s, u"M1"_s, Json::array(), 1, u"K"_s);
        if (c.id) {
            EXPECT_EQ(test::await(std::move(call)), *c.id);
        } else {
            EXPECT_EQ(orderApiTestStateFailure(test::failureOf(std::move(call))),
                      "The backend did not return the created order-item ID");
        }
        EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "K");
    }
}

TEST(OrderPaymentAnswers, OnlyAConfirmedAmountCountsAsRecorded)
{
    Json orderWithTable = orderApiTestOrder();
    orderWithTable["table"] = orderApiTestTable("T1", "dirty");
    struct Case {
        const char *name;
        Json answer;
        std::optional<std::int64_t> amountCents;
        bool order = false;
        std::optional<QString> table;
    };
    const Case cases[] = {
        {"a zero payment", Json{{"data", {{"payment", {{"amount", 0}}}}}}, {}, false, {}},
        {"an amount as text", Json{{"data", {{"amount", "18.5"}}}}, {}, false, {}},
        {"no data", Json{{"success", true}}, {}, false, {}},
        {"no body", Json(), {}, false, {}},
        {"a negative amount", Json{{"data", {{"payment", {{"amount", -5}}}}}}, {}, false, {}},
        // Less than a cent, or more than any shop takes, confirms nothing.
        {"under a cent", Json{{"data", {{"amount", 0.004}}}}, {}, false, {}},
        {"beyond the shop's range", Json{{"data", {{"amount", 1e17}}}}, {}, false, {}},
        {"the amount under data, the order at the top with its table",
         Json{{"data", {{"amount", 18.5}}}, {"order", orderWithTable}}, 1850, true, u"T1"_s},
        {"a real amount, rounded once to the cent",
         Json{{"data", {{"amount", 12.345}}}},
         1235,
         false,
         {}},
        {"the payment and order under data, the table at the top",
         Json{{"data", {{"payment", {{"amount", 5}}}, {"order", orderApiTestOrder()}}},
              {"table", orderApiTestTable("T2", "dirty")}},
         500, true, u"T2"_s},
        {"an order that is no object",
         Json{{"data", {{"amount", 3}, {"order", "O1"}}}},
         300,
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.amountCents) {
            try {
                OrderPaymentResult::fromAnswer(c.answer);
                ADD_FAILURE() << "counted as recorded";
            } catch (const PaymentNotConfirmedException &error) {
                EXPECT_EQ(error.message(),
                          "Payment recording was not confirmed. Review transactions before "
                          "retrying.");
                // The payment may have been recorded: only the same request may follow.
                EXPECT_TRUE(isUncertainOutcome(std::current_exception()));
            }
            continue;
        }
        const OrderPaymentResult result = OrderPaymentResult::fromAnswer(c.answer);
        EXPECT_EQ(result.amountCents, *c.amountCents);
        EXPECT_EQ(result.order.has_value(), c.order);
        EXPECT_EQ(result.table ? std::optional(result.table->id()) : std::nullopt, c.table);
    }
}

TEST_F(RestaurantOrderApiTest, APaymentTravelsWithItsRequestIdAndMustBeConfirmed)
{
    restaurant.onJson("POST", u"/api/v1/orders/O1/payment"_s,
                      Json{{"data", {{"payment", {{"amount", 0}}}}}});
    OrderPaymentRequest payment;
    payment.amountCents = 4000;
    payment.method = u"card"_s;
    payment.requestId = u"pay-request-1"_s;
    const std::exception_ptr failure = test::failureOf(orders().processPayment(u"O1"_s, payment));
    EXPECT_EQ(userMessage(failure),
              "Payment recording was not confirmed. Review transactions before retrying.");
    const Json sent = restaurant.lastRequest().json();
    EXPECT_EQ(fieldOf(sent, "method"), "credit_card");
    EXPECT_EQ(fieldOf(sent, "request_id"), "pay-request-1");

    restaurant.clearRequests();
    payment.requestId.clear();
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().processPayment(u"O1"_s, payment))),
                 std::invalid_argument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(RestaurantOrderApiTest, DocumentsMustBePdfsAndNameTheirRestaurant)
{
    RestaurantOrderApi documents(restaurantClient(), u"21"_s);
    const QByteArray pdf = "%PDF-1.4\n%demo\n";
    const QString receipt = u"/api/v1/orders/O1/receipt/pdf"_s;

    restaurant.on("GET", receipt, test::FakeResponse::raw(200, pdf, "application/pdf"));
    EXPECT_EQ(test::await(documents.getReceiptPdf(u"O1"_s, false, u"80mm"_s)), pdf);
    const test::RecordedRequest sent = restaurant.lastRequest();
    EXPECT_EQ(sent.rawQuery, "reprint=false&paper_format=80mm");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_EQ(sent.header("X-Restaurant-Id"), "21") << "the client's own restaurant";
    test::await(documents.getHistoryReceiptPdf(u"O1"_s));
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "reprint=true");

    const std::string notAPdf = "The server did not return a PDF document. No print was sent. "
                                "Check the restaurant API deployment and sign-in, then retry.";
    for (const QByteArray &body :
         {QByteArray("<!DOCTYPE html><html>Sign in</html>"), QByteArray("%PD"), QByteArray()}) {
        SCOPED_TRACE(body.toStdString());
        restaurant.on("GET", receipt, test::FakeResponse::raw(200, body, "text/html"));
        EXPECT_EQ(orderApiTestStateFailure(test::failureOf(documents.getReceiptPdf(u"O1"_s, true))),
                  notAPdf);
    }

    // A refusal that explains itself keeps its words, its status and its request.
    restaurant.onJson("GET", receipt, Json{{"message", "Paper format not supported"}}, 422);
    const std::exception_ptr refused = test::failureOf(documents.getReceiptPdf(u"O1"_s, true));
    EXPECT_EQ(failureStatus(refused), 422);
    try {
        std::rethrow_exception(refused);
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.message(), u"Paper format not supported"_s);
        EXPECT_EQ(failure.request().path, receipt);
        EXPECT_EQ(failure.kind(), FailureKind::BadResponse);
    }
    restaurant.onJson("GET", receipt, Json{{"error", "nope"}}, 500);
    EXPECT_EQ(failureStatus(test::failureOf(documents.getReceiptPdf(u"O1"_s, true))), 500);

    // The guest check asks for the check first, and its id is one segment.
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", {{"id", "C/1"}}}});
    restaurant.on("GET", u"/api/v1/orders/O1/checks/:check/pdf"_s,
                  test::FakeResponse::raw(200, pdf, "application/pdf"));
    EXPECT_EQ(test::await(documents.getGuestCheckPdf(u"O1"_s)), pdf);
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/orders/O1/checks/C%2F1/pdf");
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/orders/O1/check"_s)
                  .constLast()
                  .header("X-Restaurant-Id"),
              "21");
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", Json::object()}});
    restaurant.clearRequests();
    EXPECT_EQ(orderApiTestStateFailure(test::failureOf(documents.getGuestCheckPdf(u"O1"_s))),
              "No check was returned");
    EXPECT_EQ(restaurant.requests().size(), 1);

    restaurant.on("GET", u"/api/v1/orders/O1/receipt/refunds/RF1/pdf"_s,
                  test::FakeResponse::raw(200, pdf, "application/pdf"));
    EXPECT_EQ(test::await(documents.getRefundPdf(u"O1"_s, u"RF1"_s, u"a4"_s)), pdf);
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "paper_format=a4");

    // Without a restaurant of its own the connection names the stored one.
    test::await(orders().getRefundPdf(u"O1"_s, u"RF1"_s));
    EXPECT_EQ(restaurant.lastRequest().header("X-Restaurant-Id"), "7");
}

TEST_F(RestaurantOrderApiTest, TheHistoryHoldsFinishedOrdersOnly)
{
    Json closed = orderApiTestOrder("H1");
    closed["status"] = "closed";
    Json refunded = orderApiTestOrder("H2");
    refunded["status"] = "refunded";
    restaurant.onJson(
        "GET", u"/api/v1/orders"_s,
        Json{{"data", Json::array({closed, refunded})}, {"meta", {{"last_page", 3}}}});
    const RestaurantOrderHistoryPage page = test::await(orders().getOrderHistory(
        u"2026-12-01"_s, u"2026-12-15"_s, 2, QString(), std::nullopt, std::nullopt));
    EXPECT_EQ(restaurant.lastRequest().rawQuery,
              "history_only=true&from=2026-12-01&to=2026-12-15&page=2&per_page=25");
    EXPECT_EQ(page.lastPage, 3);
    ASSERT_EQ(page.orders.size(), 2);
    EXPECT_EQ(page.orders[1].status(), RestaurantOrderStatus::refunded);
    test::await(orders().getOrderHistory(u"a"_s, u"b"_s, 1, u"Ali K"_s, u"paid"_s, u"takeout"_s));
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"search"_s), u"Ali K"_s);
    EXPECT_TRUE(restaurant.lastRequest().rawQuery.endsWith("&status=paid&type=takeout"));

    Json active = orderApiTestOrder("A1");
    active["status"] = "sent";
    Json unknown = orderApiTestOrder("A2");
    unknown["status"] = "on_hold"; // the reader would make it pending
    struct Case {
        const char *name;
        Json answer;
        const char *refusal; // none: the contract refusal
    };
    const Case cases[] = {
        {"a last page of 0", Json{{"data", Json::array({closed})}, {"meta", {{"last_page", 0}}}},
         "Invalid order history response"},
        {"a last page that is no whole number",
         Json{{"data", Json::array({closed})}, {"meta", {{"last_page", 1.0}}}},
         "Invalid order history response"},
        {"no meta", Json{{"data", Json::array({closed})}}, "Invalid order history response"},
        {"data that is no list", Json{{"data", closed}, {"meta", {{"last_page", 1}}}},
         "Invalid order history response"},
        {"a row that is no order",
         Json{{"data", Json::array({closed, "H3"})}, {"meta", {{"last_page", 1}}}},
         "Invalid history order"},
        {"an order still in service",
         Json{{"data", Json::array({closed, active})}, {"meta", {{"last_page", 1}}}}, nullptr},
        {"a status outside the set",
         Json{{"data", Json::array({unknown})}, {"meta", {{"last_page", 1}}}}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("GET", u"/api/v1/orders"_s, c.answer);
        const std::exception_ptr failure = test::failureOf(
            orders().getOrderHistory(u"a"_s, u"b"_s, 1, QString(), std::nullopt, std::nullopt));
        if (c.refusal) {
            EXPECT_EQ(orderApiTestStateFailure(failure), c.refusal);
            continue;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const OrderHistoryContractException &error) {
            EXPECT_STREQ(error.what(),
                         "The server returned active or unsupported orders for History. Deploy "
                         "the matching restaurant backend and retry.");
        } catch (...) {
            ADD_FAILURE() << "not the contract refusal";
        }
    }
}

TEST_F(RestaurantOrderApiTest, HistoryDetailsAreTheBackendsMapAfterTheirChecks)
{
    Json details = orderApiTestOrder("H1");
    details["status"] = "paid";
    details["items"] = Json::array();
    details["payments"] = Json::array({{{"method", "cash"}, {"amount", 10}}});
    details["type"] = "takeout"; // kept as sent: not normalised
    restaurant.onJson("GET", u"/api/v1/orders/H1"_s, Json{{"data", {{"order", details}}}});
    EXPECT_EQ(test::await(orders().getHistoryOrderDetails(u"H1"_s)), details);
    restaurant.onJson("GET", u"/api/v1/orders/H1"_s, Json{{"data", details}});
    EXPECT_EQ(test::await(orders().getHistoryOrderDetails(u"H1"_s)), details);

    Json open = details;
    open["status"] = "open";
    Json unpaid = details;
    unpaid.erase("payments");
    Json numbered = details;
    numbered["id"] = 7;
    const struct {
        Json answer;
        const char *refusal;
    } cases[] = {
        {Json{{"data", Json::array()}}, "Invalid order details response"},
        {Json{{"success", true}}, "Invalid order details response"},
        {Json{{"data", unpaid}}, "Incomplete order details response"},
        {Json{{"data", numbered}}, "Incomplete order details response"},
        {Json{{"data", open}}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        restaurant.onJson("GET", u"/api/v1/orders/H1"_s, c.answer);
        const std::exception_ptr failure =
            test::failureOf(orders().getHistoryOrderDetails(u"H1"_s));
        if (c.refusal)
            EXPECT_EQ(orderApiTestStateFailure(failure), c.refusal);
        else
            EXPECT_THROW(std::rethrow_exception(failure), OrderHistoryContractException);
    }
}

TEST_F(RestaurantOrderApiTest, OrderReadsTakeTheirShapesOrFail)
{
    Json nested{{"data", {{"order", orderApiTestOrder("O2")}}}};
    restaurant.onJson("GET", u"/api/v1/orders/O2"_s, nested);
    EXPECT_EQ(test::await(orders().getOrder(u"O2"_s)).id(), "O2");
    restaurant.onJson("GET", u"/api/v1/orders/O2"_s, Json{{"data", orderApiTestOrder("O2")}});
    EXPECT_EQ(test::await(orders().getOrder(u"O2"_s)).id(), "O2");
    restaurant.onJson("GET", u"/api/v1/orders/O2"_s, Json{{"data", Json::array()}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().getOrder(u"O2"_s))),
                 FormatException);

    restaurant.onJson(
        "GET", u"/api/v1/orders"_s,
        Json{{"data", Json::array({orderApiTestOrder("O1"), orderApiTestOrder("O2")})}});
    const QList<RestaurantOrderModel> list = test::await(orders().getOrders());
    EXPECT_TRUE(restaurant.lastRequest().rawQuery.isEmpty());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].id(), "O2");
    restaurant.onJson("GET", u"/api/v1/orders"_s,
                      Json{{"data", Json::array({orderApiTestOrder("O1"), "O2"})}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().getOrders())), FormatException);

    restaurant.onJson("POST", u"/api/v1/orders/O1/split"_s, Json{{"data", orderApiTestOrder()}});
    EXPECT_THROW(std::rethrow_exception(
                     test::failureOf(orders().splitOrder(u"O1"_s, u"by_item"_s, std::nullopt))),
                 FormatException);

    // Courses: objects of a list, turned into text; a missing name is the text "null".
    restaurant.onJson(
        "GET", u"/api/v1/courses"_s,
        Json{{"data",
              Json::array({{{"id", 1}, {"name", "Starters"}}, "Mains", {{"id", "crs-3"}}})}});
    EXPECT_EQ(test::await(orders().getCourses()),
              (QList<RestaurantCourse>{{u"1"_s, u"Starters"_s}, {u"crs-3"_s, u"null"_s}}));
    restaurant.onJson("GET", u"/api/v1/courses"_s, Json{{"data", {{"id", "crs-1"}}}});
    EXPECT_TRUE(test::await(orders().getCourses()).isEmpty());
}

TEST_F(RestaurantOrderApiTest, IdsStayOneEncodedSegment)
{
    restaurant.onJson("*", u"/api/v1/orders/*"_s, orderApiTestAnswer());
    const QString order = u"A/1 2"_s;
    struct Case {
        const char *name;
        std::function<void()> call;
        QByteArray rawPath;
    };
    const Case cases[] = {
        {"a comp", [&] { test::await(orders().compItem(order, u"L 9/x"_s, 10, u"r"_s)); },
         "/api/v1/orders/A%2F1%202/items/L%209%2Fx/comp"},
        {"a held course", [&] { test::await(orders().holdCourse(order, u"c/1"_s)); },
         "/api/v1/orders/A%2F1%202/courses/c%2F1/hold"},
        {"a refund receipt",
         [&] { test::await(orders().emailRefund(order, u"R 1"_s, u"a@b.mv"_s)); },
         "/api/v1/orders/A%2F1%202/receipt/refunds/R%201/email"},
        {"a payment",
         [&] {
             OrderPaymentRequest payment;
             payment.amountCents = 100;
             payment.method = u"cash"_s;
             payment.requestId = u"r"_s;
             test::await(orders().processPayment(order, payment));
         },
         "/api/v1/orders/A%2F1%202/payment"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.clearRequests();
        c.call();
        EXPECT_EQ(restaurant.requests().constFirst().rawPath, c.rawPath);
    }

    // The server's check id goes back as one segment too.
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", {{"id", "chk/9 a"}}}});
    restaurant.on("POST", u"/api/v1/orders/O1/checks/:check/present"_s,
                  test::FakeResponse::json(200, Json{{"data", Json::object()}}));
    test::await(orders().presentCheck(u"O1"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/orders/O1/checks/chk%2F9%20a/present");

    // An empty id never reaches the network.
    restaurant.clearRequests();
    EXPECT_TRUE(test::failureOf(orders().rushItem(u"O1"_s, QString())));
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
