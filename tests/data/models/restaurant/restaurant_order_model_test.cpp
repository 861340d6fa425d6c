// The restaurant order records' written forms (kept as text by the local order store), the
// modifier's strict reader, the value sets' stored and wire texts, and the order reader that
// brings the backend's order shapes to one before reading strictly.

#include "data/models/restaurant/restaurant_order_model.h"

#include "data/local/qt_printers.h"
#include "support/json_fields.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using kelvra::test::fieldOf;
using namespace kelvra;

TEST(RestaurantOrderModelTest, LineWritesEveryKeyInOrderWithNulls)
{
    const QDateTime created(QDate(2026, 12, 15), QTime(9, 30, 5), Qt::LocalTime);
    const RestaurantOrderItemModel line(RestaurantOrderItemModel::Fields{
        .id = "L1",
        .orderId = "O1",
        .menuItemId = "M1",
        .menuItemName = "Soup",
        .quantity = 2,
        .unitPriceCents = 450,
        .totalPriceCents = 900,
        .createdAt = created,
        .modifiers = {OrderItemModifier({.id = "X",
                                         .name = "Extra",
                                         .groupName = std::nullopt,
                                         .priceCents = 100,
                                         .quantity = 2})},
        .courseType = OrderItemCourseType::main,
        .status = OrderItemStatus::ready,
        .firedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 31), Qt::UTC),
        .seatNumber = 3,
    });
    EXPECT_EQ(
        json::dump(line.toJson()),
        R"({"id":"L1","order_id":"O1","menu_item_id":"M1","menu_item_name":"Soup",)"
        R"("quantity":2,"unit_price":4.5,"total_price":9.0,)"
        R"("created_at":"2026-12-15T09:30:05.000",)"
        R"("modifiers":[{"id":"X","name":"Extra","group_name":null,"price":1.0,"quantity":2}],)"
        R"("notes":null,"course_type":"main","course_id":null,"course_name":null,)"
        R"("course_status":"pending","prep_station_id":null,"requires_kitchen":true,)"
        R"("status":"ready","is_fired":false,"fired_at":"2026-12-15T09:31:00.000Z",)"
        R"("ready_at":null,"seat_number":3,"updated_at":null})");
}

TEST(RestaurantOrderModelTest, ModifierReaderTakesDefaultsAndRefusesWrongKinds)
{
    const OrderItemModifier bare = OrderItemModifier::fromJson(Json{{"id", "m"}, {"name", "Salt"}});
    EXPECT_EQ(bare, OrderItemModifier({.id = "m", .name = "Salt"}));
    EXPECT_FALSE(bare.groupName());
    EXPECT_EQ(bare.priceCents(), 0);
    EXPECT_EQ(bare.quantity(), 1);

    const OrderItemModifier full = OrderItemModifier::fromJson(Json{
        {"id", "m"}, {"name", "Salt"}, {"group_name", "Sides"}, {"price", 2}, {"quantity", 2.7}});
    EXPECT_EQ(full.groupName(), QString("Sides"));
    EXPECT_EQ(full.priceCents(), 200);
    EXPECT_EQ(full.quantity(), 2) << "cut toward zero";
    EXPECT_EQ(OrderItemModifier::fromJson(full.toJson()), full);

    const Json bad[] = {
        Json{{"id", 5}, {"name", "Salt"}},
        Json{{"id", "m"}},
        Json{{"id", "m"}, {"name", "Salt"}, {"group_name", 1}},
        Json{{"id", "m"}, {"name", "Salt"}, {"price", "1,50"}},
        Json{{"id", "m"}, {"name", "Salt"}, {"price", "1.50"}},
        Json{{"id", "m"}, {"name", "Salt"}, {"price", true}},
        Json{{"id", "m"}, {"name", "Salt"}, {"quantity", "2"}},
        Json{{"id", "m"}, {"name", "Salt"}, {"quantity", true}},
        Json::array(),
    };
    for (const Json &j : bad)
        EXPECT_THROW(OrderItemModifier::fromJson(j), RecordFormatException) << j.dump();
}

TEST(RestaurantOrderModelTest, SetsKeepTheirNamesApartFromTheirWireTexts)
{
    struct Case {
        QString name;
        QString wire;
        QString stored;
    };
    const Case cases[] = {
        {memberName(RestaurantOrderStatus::inProgress), wireText(RestaurantOrderStatus::inProgress),
         "inProgress|in_progress"},
        {memberName(RestaurantOrderStatus::refunded), wireText(RestaurantOrderStatus::refunded),
         "refunded|refunded"},
        {memberName(RestaurantOrderType::dineIn), wireText(RestaurantOrderType::dineIn),
         "dineIn|dine_in"},
        {memberName(RestaurantOrderType::driveThru), wireText(RestaurantOrderType::driveThru),
         "driveThru|drive_thru"},
        {memberName(RestaurantOrderType::quickService), wireText(RestaurantOrderType::quickService),
         "quickService|quick_service"},
        {memberName(RestaurantOrderType::bar), wireText(RestaurantOrderType::bar), "bar|bar"},
        {memberName(OrderItemStatus::preparing), wireText(OrderItemStatus::preparing),
         "preparing|preparing"},
        {memberName(OrderItemCourseType::beverage), wireText(OrderItemCourseType::beverage),
         "beverage|beverage"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.name + "|" + c.wire, c.stored);

    EXPECT_EQ(allRestaurantOrderStatuses().size(), 12);
    EXPECT_EQ(allRestaurantOrderTypes().size(), 8);
    for (const RestaurantOrderStatus s : allRestaurantOrderStatuses())
        EXPECT_EQ(restaurantOrderStatusFromName(memberName(s)), s);
    for (const RestaurantOrderType t : allRestaurantOrderTypes())
        EXPECT_EQ(restaurantOrderTypeFromName(memberName(t)), t);
    EXPECT_FALSE(restaurantOrderStatusFromName("in_progress")) << "names only, case included";
    EXPECT_FALSE(restaurantOrderTypeFromName("DineIn"));
    EXPECT_EQ(enumText(RestaurantOrderStatus::inProgress), "RestaurantOrderStatus.inProgress");
}

namespace kelvra {
namespace {

// The keys an order needs after normalisation, with `extra` laid over them.
Json restaurantOrderTestJson(const char *extra)
{
    Json json{{"id", "O1"}, {"order_number", "R-1"}, {"created_at", "2026-12-15T09:00:00Z"}};
    const Json more = json::parse(QByteArray(extra));
    EXPECT_TRUE(more.is_object()) << extra;
    for (const auto &[key, value] : more.items())
        json[key] = value;
    return json;
}

} // namespace

TEST(RestaurantOrderReader, BringsTheBackendsShapesToOneBeforeReading)
{
    using Order = RestaurantOrderModel;
    struct Case {
        const char *name;
        const char *extra;
        std::function<void(const Order &)> check;
    };
    const Case cases[] = {
        {"no type is dine-in, no status pending, the rest defaults", "{}",
         [](const Order &o) {
             EXPECT_EQ(o.orderType(), RestaurantOrderType::dineIn);
             EXPECT_EQ(o.status(), RestaurantOrderStatus::pending);
             EXPECT_EQ(o.storeId(), "");
             EXPECT_EQ(o.serverId(), "");
             EXPECT_EQ(o.serverName(), "");
             EXPECT_EQ(o.guestCount(), 1);
             EXPECT_EQ(o.taxLabel(), "Tax");
             EXPECT_TRUE(o.items().isEmpty());
             EXPECT_EQ(o.createdAt(), QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));
         }},
        {"the other key names", R"({"type": "takeout", "restaurant_id": "R7",
             "tax_amount": 4.5, "paid_amount": 10, "balance": 3})",
         [](const Order &o) {
             EXPECT_EQ(o.orderType(), RestaurantOrderType::takeout);
             EXPECT_EQ(o.storeId(), "R7");
             EXPECT_EQ(o.taxCents(), 450);
             EXPECT_EQ(o.amountPaidCents(), 1000);
             EXPECT_EQ(o.amountDueCents(), 300);
         }},
        {"balance due comes before balance", R"({"balance_due": 2, "balance": 3})",
         [](const Order &o) { EXPECT_EQ(o.amountDueCents(), 200); }},
        {"the order's own key wins", R"({"amount_due": 1, "balance_due": 2, "tax": 1,
             "tax_amount": 9, "order_type": "bar", "type": "takeout"})",
         [](const Order &o) {
             EXPECT_EQ(o.amountDueCents(), 100);
             EXPECT_EQ(o.taxCents(), 100);
             EXPECT_EQ(o.orderType(), RestaurantOrderType::bar);
         }},
        {"server and table objects", R"({"server": {"full_name": "Aisha N"},
             "table": {"name": "T4", "floor_plan_id": "P1"}})",
         [](const Order &o) {
             EXPECT_EQ(o.serverName(), "Aisha N");
             EXPECT_EQ(o.tableName(), QString("T4"));
             EXPECT_EQ(o.floorPlanId(), QString("P1"));
         }},
        {"a customer with only a first name", R"({"customer": {"id": "C1", "first_name": "Ali",
             "phone": "+9607771234"}})",
         [](const Order &o) {
             EXPECT_EQ(o.customerId(), QString("C1"));
             EXPECT_EQ(o.customerName(), QString("Ali"));
             EXPECT_EQ(o.customerPhone(), QString("+9607771234"));
             EXPECT_FALSE(o.customerEmail());
         }},
        {"a customer without a name is the empty text", R"({"customer": {"id": "C1"}})",
         [](const Order &o) { EXPECT_EQ(o.customerName(), QString("")); }},
        {"a customer that is no object is ignored", R"({"customer": "C1"})",
         [](const Order &o) { EXPECT_FALSE(o.customerId()); }},
        {"foreign statuses", R"({"status": "confirmed"})",
         [](const Order &o) { EXPECT_EQ(o.status(), RestaurantOrderStatus::inProgress); }},
        {"draft", R"({"status": "draft"})",
         [](const Order &o) { EXPECT_EQ(o.status(), RestaurantOrderStatus::pending); }},
        {"submitted", R"({"status": "submitted"})",
         [](const Order &o) { EXPECT_EQ(o.status(), RestaurantOrderStatus::sent); }},
        {"unknown", R"({"status": "on_hold"})",
         [](const Order &o) { EXPECT_EQ(o.status(), RestaurantOrderStatus::pending); }},
        {"a zone offset is held in UTC", R"({"updated_at": "2026-12-15T14:00:00+05:00"})",
         [](const Order &o) {
             EXPECT_EQ(o.updatedAt(), QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));
             EXPECT_EQ(o.updatedAt()->timeSpec(), Qt::UTC);
         }},
        {"lines are normalised with the order's id, non-objects dropped",
         R"({"items": [
               {"id": "L1", "name": "Soup", "quantity": 2, "price": 4.5, "subtotal": 9,
                "status": "fired", "created_at": "2026-12-15T09:01:00"},
               "placeholder",
               {"id": "L2", "menu_item": {"id": "M2", "name": "Tea", "price": 2},
                "quantity": 1.8, "total": 2, "sent_at": "2026-12-15T09:02:00Z",
                "special_instructions": "hot", "created_at": "2026-12-15T09:01:00"},
               {"id": "L3", "menu_item_snapshot": {"name": "Cake"}, "quantity": 1,
                "unit_price": 3, "total_price": 3, "status": "pending", "is_fired": false,
                "modifiers": "none", "created_at": "2026-12-15T09:01:00"},
               {"id": "L4", "quantity": 1, "unit_price": 1, "total_price": 1, "status": "comped",
                "created_at": "2026-12-15T09:01:00"},
               {"id": "L5", "quantity": 1, "unit_price": 1, "total_price": 1, "status": "ready",
                "created_at": "2026-12-15T09:01:00"}]})",
         [](const Order &o) {
             ASSERT_EQ(o.items().size(), 5);
             const RestaurantOrderItemModel &soup = o.items()[0];
             EXPECT_EQ(soup.orderId(), "O1");
             EXPECT_EQ(soup.menuItemName(), "Soup");
             EXPECT_EQ(soup.menuItemId(), "");
             EXPECT_EQ(soup.unitPriceCents(), 450);
             EXPECT_EQ(soup.totalPriceCents(), 900);
             EXPECT_EQ(soup.status(), OrderItemStatus::sent);
             EXPECT_TRUE(soup.isFired());
             const RestaurantOrderItemModel &tea = o.items()[1];
             EXPECT_EQ(tea.menuItemId(), "M2");
             EXPECT_EQ(tea.menuItemName(), "Tea");
             EXPECT_EQ(tea.unitPriceCents(), 200);
             EXPECT_EQ(tea.quantity(), 1);
             EXPECT_EQ(tea.notes(), QString("hot"));
             EXPECT_EQ(tea.firedAt(), QDateTime(QDate(2026, 12, 15), QTime(9, 2), Qt::UTC));
             EXPECT_TRUE(tea.isFired());
             EXPECT_EQ(tea.status(), OrderItemStatus::pending);
             const RestaurantOrderItemModel &cake = o.items()[2];
             EXPECT_EQ(cake.menuItemName(), "Cake");
             EXPECT_FALSE(cake.isFired());
             EXPECT_TRUE(cake.modifiers().isEmpty());
             EXPECT_EQ(o.items()[3].status(), OrderItemStatus::served);
             EXPECT_TRUE(o.items()[3].isFired()) << "comped is past waiting";
             EXPECT_EQ(o.items()[4].status(), OrderItemStatus::ready);
             EXPECT_TRUE(o.items()[4].isFired());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json json = restaurantOrderTestJson(c.extra);
        const Json before = json;
        c.check(RestaurantOrderModel::fromJson(json));
        EXPECT_EQ(json, before) << "the caller's object is not changed";
    }
}

TEST(RestaurantOrderReader, ALineWithoutATimeIsStampedNowInLocalTime)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const RestaurantOrderModel order = RestaurantOrderModel::fromJson(restaurantOrderTestJson(
        R"({"items": [{"id": "L1", "menu_item_id": "M1", "quantity": 1, "unit_price": 1,
             "total_price": 1}]})"));
    ASSERT_EQ(order.items().size(), 1);
    const QDateTime stamped = order.items()[0].createdAt();
    EXPECT_EQ(stamped.timeSpec(), Qt::LocalTime);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime().addSecs(1));
}

TEST(RestaurantOrderReader, WrongKindsAndTextsOutsideTheSetsFail)
{
    struct Case {
        const char *name;
        const char *extra;
        bool argumentError; // else a record format failure
    };
    const Case cases[] = {
        {"an order type outside the set", R"({"order_type": "room_service"})", true},
        {"a line course outside the set",
         R"({"items": [{"id": "L1", "quantity": 1, "unit_price": 1, "total_price": 1,
             "created_at": "2026-12-15T09:01:00", "course_type": "starter"}]})",
         true},
        {"a money field that is no number", R"({"total": "twelve"})", false},
        {"a money field sent as text", R"({"total": "12.50"})", false},
        {"a tax given under its other key as text", R"({"tax_amount": "4.50"})", false},
        {"a line price sent as text",
         R"({"items": [{"id": "L1", "quantity": 1, "unit_price": "4.50", "total_price": 4.5,
             "created_at": "2026-12-15T09:01:00"}]})",
         false},
        {"a total beyond the shop's range", R"({"total": 1e17})", false},
        {"a discount beyond the shop's range below zero", R"({"discount_amount": -1000000000.01})",
         false},
        {"a line priced beyond the shop's range",
         R"({"items": [{"id": "L1", "quantity": 1, "unit_price": 1e17, "total_price": 1,
             "created_at": "2026-12-15T09:01:00"}]})",
         false},
        {"a modifier priced beyond the shop's range",
         R"({"items": [{"id": "L1", "quantity": 1, "unit_price": 1, "total_price": 1,
             "created_at": "2026-12-15T09:01:00",
             "modifiers": [{"id": "m", "name": "Salt", "price": 1e10}]}]})",
         false},
        {"a number for a text", R"({"order_number": 12})", false},
        {"no order number", R"({"order_number": null})", false},
        {"a status that is no text", R"({"status": 3})", false},
        {"a server that is no object", R"({"server": "Aisha"})", false},
        {"a table that is no object", R"({"table": 4})", false},
        {"a date that is no date", R"({"created_at": "noon"})", false},
        {"a line without a quantity",
         R"({"items": [{"id": "L1", "unit_price": 1, "total_price": 1,
             "created_at": "2026-12-15T09:01:00"}]})",
         false},
        {"a menu item that is no object",
         R"({"items": [{"id": "L1", "quantity": 1, "menu_item": "M1", "total_price": 1,
             "created_at": "2026-12-15T09:01:00"}]})",
         false},
        {"guest names that are no texts", R"({"guest_names": [1]})", false},
        {"a delivery address that is no object", R"({"delivery_address": "Male"})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json json = restaurantOrderTestJson(c.extra);
        if (c.argumentError)
            EXPECT_THROW(RestaurantOrderModel::fromJson(json), std::invalid_argument);
        else
            EXPECT_THROW(RestaurantOrderModel::fromJson(json), RecordFormatException);
    }
    try {
        RestaurantOrderModel::fromJson(
            restaurantOrderTestJson(R"({"order_type": "room_service"})"));
    } catch (const std::invalid_argument &error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("\"room_service\""), std::string::npos) << text;
        EXPECT_NE(text.find(R"("dine_in", "takeout", "delivery", "pickup", "drive_thru", )"
                            R"("catering", "bar", "quick_service")"),
                  std::string::npos)
            << text;
    }
    // The shop's most either way still reads.
    EXPECT_NO_THROW(RestaurantOrderModel::fromJson(
        restaurantOrderTestJson(R"({"total": 1000000000, "discount_amount": -1000000000})")));
    // A menu item object is not looked into when the line names its item itself.
    EXPECT_NO_THROW(RestaurantOrderModel::fromJson(restaurantOrderTestJson(
        R"({"items": [{"id": "L1", "menu_item_id": "M1", "menu_item_name": "Soup",
             "unit_price": 1, "menu_item": 5, "quantity": 1, "total_price": 1,
             "created_at": "2026-12-15T09:01:00"}]})")));
}

// Every amount of the order, its lines and their modifiers, read where it is held: a JSON number
// only (a text holding one is refused), in whole cents as every amount is rounded; within the
// shop's range; below 0 only where an amount may be (a discount, what is due after an overpayment,
// a line or a modifier that takes off).
TEST(RestaurantOrderReader, AmountsReadIntoCentsWithinTheShopsRange)
{
    using Order = RestaurantOrderModel;
    struct Field {
        const char *key;
        // The test order with `value` put in the field's place.
        std::function<Json(const Json &value)> holding;
        std::function<std::int64_t(const Order &)> cents;
        bool mayBeNegative;
    };
    const auto orderHolding = [](const char *key) {
        return [key](const Json &value) {
            Json json = restaurantOrderTestJson("{}");
            json[key] = value;
            return json;
        };
    };
    const auto lineHolding = [](const char *key) {
        return [key](const Json &value) {
            Json line{{"id", "L1"},
                      {"menu_item_id", "M1"},
                      {"menu_item_name", "Soup"},
                      {"quantity", 1},
                      {"unit_price", 1},
                      {"total_price", 1},
                      {"created_at", "2026-12-15T09:01:00"}};
            line[key] = value;
            Json json = restaurantOrderTestJson("{}");
            json["items"] = Json::array({line});
            return json;
        };
    };
    const auto modifierHolding = [lineHolding](const Json &value) {
        Json json = lineHolding("unit_price")(1);
        json["items"][0]["modifiers"] =
            Json::array({{{"id", "m"}, {"name", "Salt"}, {"price", value}}});
        return json;
    };
    const Field fields[] = {
        {"subtotal", orderHolding("subtotal"), [](const Order &o) { return o.subtotalCents(); },
         false},
        {"tax", orderHolding("tax"), [](const Order &o) { return o.taxCents(); }, false},
        {"service fee", orderHolding("service_fee"),
         [](const Order &o) { return o.serviceFeeCents(); }, false},
        {"discount", orderHolding("discount_amount"),
         [](const Order &o) { return o.discountAmountCents(); }, true},
        {"tip", orderHolding("tip_amount"), [](const Order &o) { return o.tipAmountCents(); },
         false},
        {"automatic gratuity", orderHolding("auto_gratuity_amount"),
         [](const Order &o) { return o.autoGratuityAmountCents(); }, false},
        {"delivery fee", orderHolding("delivery_fee"),
         [](const Order &o) { return o.deliveryFeeCents(); }, false},
        {"total", orderHolding("total"), [](const Order &o) { return o.totalCents(); }, false},
        {"amount paid", orderHolding("amount_paid"),
         [](const Order &o) { return o.amountPaidCents(); }, false},
        {"amount due", orderHolding("amount_due"),
         [](const Order &o) { return o.amountDueCents(); }, true},
        {"line unit price", lineHolding("unit_price"),
         [](const Order &o) { return o.items().at(0).unitPriceCents(); }, false},
        {"line total", lineHolding("total_price"),
         [](const Order &o) { return o.items().at(0).totalPriceCents(); }, true},
        {"modifier price", modifierHolding,
         [](const Order &o) { return o.items().at(0).modifiers().at(0).priceCents(); }, true},
    };
    constexpr std::optional<std::int64_t> refused = std::nullopt;
    struct Value {
        const char *name;
        Json value;
        std::optional<std::int64_t> cents;
        // What a field that takes no negative gives, when it differs.
        std::optional<std::optional<std::int64_t>> unsignedCents = {};
    };
    const Value values[] = {
        {"a real rounded half away from zero", 12.345, 1235},
        {"a text holding one", "12.345", refused},
        {"a text holding a whole number", "7", refused},
        {"a whole number", 7, 700},
        {"the shop's most", 1e9, 100'000'000'000},
        {"a cent past the shop's most", 1'000'000'000.01, refused},
        {"far past it", "1e17", refused},
        {"a negative", -5.5, -550, refused},
        {"far below zero", -1e17, refused},
        {"a text that is no number", "abc", refused},
        {"a grouped text", "1,234.50", refused},
        {"not a number", "nan", refused},
        {"a flag", true, refused},
        {"a list", Json::array(), refused},
    };
    for (const Field &field : fields) {
        for (const Value &v : values) {
            SCOPED_TRACE(std::string(field.key) + ": " + v.name);
            const std::optional<std::int64_t> expected =
                !field.mayBeNegative && v.unsignedCents ? *v.unsignedCents : v.cents;
            const Json json = field.holding(v.value);
            if (!expected) {
                EXPECT_THROW(Order::fromJson(json), RecordFormatException);
                continue;
            }
            const Order order = Order::fromJson(json);
            EXPECT_EQ(field.cents(order), *expected);
            // Written once as the real, and read back to the same cents.
            EXPECT_EQ(field.cents(Order::fromJson(order.toJson())), *expected);
        }
    }
    // The same rules for a modifier read on its own, as the local order store reads them.
    EXPECT_EQ(OrderItemModifier::fromJson(Json{{"id", "m"}, {"name", "n"}, {"price", 12.345}})
                  .priceCents(),
              1235);
    EXPECT_THROW(OrderItemModifier::fromJson(Json{{"id", "m"}, {"name", "n"}, {"price", "1.50"}}),
                 RecordFormatException);
    EXPECT_THROW(OrderItemModifier::fromJson(Json{{"id", "m"}, {"name", "n"}, {"price", 1e10}}),
                 RecordFormatException);
    // The money getters are in the order's currency, else the default one.
    EXPECT_EQ(
        Order::fromJson(restaurantOrderTestJson(R"({"currency": "EUR", "total": 12.5})")).total(),
        Money::fromCents(1250, "EUR"));
    EXPECT_EQ(Order::fromJson(restaurantOrderTestJson(R"({"total": 12.5})")).total(),
              Money::fromCents(1250, "MVR"));
}

TEST(RestaurantOrderReader, AWrittenLineReadsBackAsItWas)
{
    const RestaurantOrderItemModel line(RestaurantOrderItemModel::Fields{
        .id = "L1",
        .orderId = "O1",
        .menuItemId = "M1",
        .menuItemName = "Soup",
        .quantity = 2,
        .unitPriceCents = 450,
        .totalPriceCents = 900,
        .createdAt = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5), Qt::LocalTime),
        .modifiers = {OrderItemModifier({.id = "X", .name = "Extra", .priceCents = 100})},
        .courseType = OrderItemCourseType::soup,
        .courseStatus = "held",
        .status = OrderItemStatus::cooking,
        .isFired = true,
        .firedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 31), Qt::UTC),
        .seatNumber = 3,
    });
    EXPECT_EQ(RestaurantOrderItemModel::fromJson(line.toJson()), line);
    // On its own a line is read strictly: a foreign status is not mapped.
    Json foreign = line.toJson();
    foreign["status"] = "fired";
    EXPECT_THROW(RestaurantOrderItemModel::fromJson(foreign), std::invalid_argument);
}

TEST(RestaurantOrderReader, AWrittenOrderReadsBackEqualWithItsBarTypeKept)
{
    const QDateTime opened(QDate(2026, 12, 15), QTime(18, 0), Qt::UTC);
    const RestaurantOrderItemModel pending(RestaurantOrderItemModel::Fields{
        .id = "L1",
        .orderId = "O1",
        .menuItemId = "M1",
        .menuItemName = "Soup",
        .quantity = 2,
        .unitPriceCents = 1000,
        .totalPriceCents = 2600,
        .createdAt = opened,
        .modifiers = {OrderItemModifier(
            {.id = "X", .name = "Extra", .priceCents = 150, .quantity = 2})},
    });
    const RestaurantOrderModel order(RestaurantOrderModel::Fields{
        .id = "O1",
        .storeId = "11",
        .orderNumber = "A-7",
        .createdAt = opened,
        .orderType = RestaurantOrderType::bar,
        .status = RestaurantOrderStatus::ready,
        .guestNames = {"Ali"},
        .items = {pending},
        .currency = QStringLiteral("MVR"),
        .totalCents = 2940,
        .deliveryAddress = Json{{"city", "Male"}},
        .updatedAt = QDateTime(QDate(2026, 12, 15), QTime(18, 5, 1, 250), Qt::LocalTime),
    });
    const Json written = order.toJson();
    EXPECT_EQ(written.size(), 39u);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ(std::prev(written.end()).key(), "updated_at");
    EXPECT_EQ(fieldOf(written, "order_type"), "bar");
    EXPECT_EQ(fieldOf(written, "table_id"), nullptr);
    EXPECT_EQ(fieldOf(written, "created_at"), "2026-12-15T18:00:00.000Z");
    EXPECT_EQ(fieldOf(written, "updated_at"), "2026-12-15T18:05:01.250");
    EXPECT_EQ(RestaurantOrderModel::fromJson(written), order);
    EXPECT_EQ(restaurantOrderTypeWireValue(order.orderType()), "dine_in");
    EXPECT_EQ(restaurantOrderTypeLabel(order.orderType()), "Dine-in");
    EXPECT_EQ(restaurantOrderTypeWireValue(RestaurantOrderType::quickService), "takeout");
    EXPECT_EQ(restaurantOrderTypeLabel(RestaurantOrderType::driveThru), "Drive-through");
    EXPECT_EQ(pending.calculatedTotalPriceCents(), 2600);
}

TEST(RestaurantOrderReader, UnsentLinesCountsAndDurations)
{
    const QDateTime opened(QDate(2026, 12, 15), QTime(18, 0), Qt::LocalTime);
    auto line = [&](const QString &id, bool fired, const QString &course, std::int64_t qty) {
        return RestaurantOrderItemModel(RestaurantOrderItemModel::Fields{
            .id = id,
            .orderId = "O1",
            .menuItemId = "M",
            .menuItemName = "Dish",
            .quantity = qty,
            .createdAt = opened,
            .courseStatus = course,
            .isFired = fired,
        });
    };
    const RestaurantOrderModel order(RestaurantOrderModel::Fields{
        .id = "O1",
        .storeId = "11",
        .orderNumber = "1",
        .createdAt = opened,
        .status = RestaurantOrderStatus::ready,
        .items = {line("new", false, "pending", 1), line("fired", true, "pending", 2),
                  line("held", false, "held", 3)},
    });
    ASSERT_EQ(order.unsentItems().size(), 1);
    EXPECT_EQ(order.unsentItems().first().id(), "new");
    EXPECT_TRUE(order.hasUnsentItems());
    EXPECT_EQ(order.itemCount(), 6);
    EXPECT_TRUE(order.canModify());
    EXPECT_FALSE(order.copyWith({.status = RestaurantOrderStatus::paid}).canModify());

    const struct {
        int minutes;
        const char *shown;
    } durations[] = {{30, "30m"}, {125, "2h 5m"}, {60, "1h 0m"}, {0, "0m"}};
    for (const auto &c : durations)
        EXPECT_EQ(order.durationFormatted(opened.addSecs(c.minutes * 60)), c.shown) << c.minutes;
}

TEST(RestaurantOrderReader, TheBackendsOtherWordsReadAndWriteBackInTheRecordsOwn)
{
    using Order = RestaurantOrderModel;
    struct Case {
        const char *name;
        const char *extra;
        std::function<void(const Order &, const Json &written)> check;
    };
    const auto line = [](const char *fields) {
        return std::string(R"({"items": [{"id": "L1", "menu_item_id": "M1", "quantity": 1,
            "unit_price": 1, "total_price": 1, "created_at": "2026-12-15T09:01:00", )") +
               fields + "}]}";
    };
    const std::string sentToKitchen = line(R"("status": "sent_to_kitchen")");
    const std::string fresh = line(R"("status": "new", "is_fired": false)");
    const std::string kitchenTime = line(R"("sent_to_kitchen_at": "2026-12-15T09:03:00Z")");
    const Case cases[] = {
        {"confirmed is written back as in_progress", R"({"status": "confirmed"})",
         [](const Order &o, const Json &written) {
             EXPECT_EQ(o.status(), RestaurantOrderStatus::inProgress);
             EXPECT_EQ(fieldOf(written, "status"), "in_progress");
         }},
        {"preparing is in progress", R"({"status": "preparing"})",
         [](const Order &o, const Json &) {
             EXPECT_EQ(o.status(), RestaurantOrderStatus::inProgress);
         }},
        {"a line sent to the kitchen is sent and fired", sentToKitchen.c_str(),
         [](const Order &o, const Json &written) {
             EXPECT_EQ(o.items().at(0).status(), OrderItemStatus::sent);
             EXPECT_TRUE(o.items().at(0).isFired());
             EXPECT_EQ(fieldOf(fieldOf(written, "items")[0], "status"), "sent");
         }},
        {"a new line waits", fresh.c_str(),
         [](const Order &o, const Json &) {
             EXPECT_EQ(o.items().at(0).status(), OrderItemStatus::pending);
             EXPECT_FALSE(o.items().at(0).isFired());
             EXPECT_EQ(o.unsentItems().size(), 1);
         }},
        {"the kitchen's send time is the fired time", kitchenTime.c_str(),
         [](const Order &o, const Json &) {
             EXPECT_EQ(o.items().at(0).firedAt(),
                       QDateTime(QDate(2026, 12, 15), QTime(9, 3), Qt::UTC));
             EXPECT_TRUE(o.items().at(0).isFired());
         }},
        {"whole money is a real", R"({"total": 12, "subtotal": 12.5})",
         [](const Order &o, const Json &written) {
             EXPECT_EQ(o.totalCents(), 1200);
             EXPECT_EQ(o.subtotalCents(), 1250);
             EXPECT_EQ(json::dump(fieldOf(written, "total")), "12.0");
         }},
        {"null amounts give way like missing ones",
         R"({"amount_due": null, "balance_due": null, "balance": 3, "tax": null,
             "tax_amount": 4.5})",
         [](const Order &o, const Json &) {
             EXPECT_EQ(o.amountDueCents(), 300);
             EXPECT_EQ(o.taxCents(), 450);
         }},
        {"microseconds are cut, never rounded into the next day",
         R"({"created_at": "2026-12-15T23:59:59.999600Z",
             "updated_at": "2026-12-15T10:00:00.612584+05:00"})",
         [](const Order &o, const Json &written) {
             EXPECT_EQ(o.createdAt(),
                       QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 999), Qt::UTC));
             EXPECT_EQ(fieldOf(written, "created_at"), "2026-12-15T23:59:59.999Z");
             EXPECT_EQ(fieldOf(written, "updated_at"), "2026-12-15T05:00:00.612Z");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Order order = RestaurantOrderModel::fromJson(restaurantOrderTestJson(c.extra));
        const Json written = order.toJson();
        c.check(order, written);
        EXPECT_EQ(RestaurantOrderModel::fromJson(written).status(), order.status());
    }
}

TEST(RestaurantOrderReader, ATimeOfAnotherZoneIsWrittenInUtc)
{
    const QDateTime local(QDate(2026, 12, 15), QTime(18, 0), Qt::LocalTime);
    const RestaurantOrderModel order(RestaurantOrderModel::Fields{
        .id = "O1",
        .storeId = "21",
        .orderNumber = "1",
        .createdAt = local,
        .scheduledAt = QDateTime(QDate(2026, 12, 15), QTime(19, 30), QTimeZone("Asia/Karachi")),
        .updatedAt = QDateTime(QDate(2026, 12, 15), QTime(19, 30), Qt::OffsetFromUTC, 3600),
    });
    const Json written = order.toJson();
    EXPECT_EQ(fieldOf(written, "created_at"), "2026-12-15T18:00:00.000");
    EXPECT_EQ(fieldOf(written, "scheduled_at"), "2026-12-15T14:30:00.000Z");
    EXPECT_EQ(fieldOf(written, "updated_at"), "2026-12-15T18:30:00.000Z");
    EXPECT_EQ(RestaurantOrderModel::fromJson(written).scheduledAt(), order.scheduledAt());
}

} // namespace kelvra
