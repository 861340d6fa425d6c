// The restaurant order records' written forms (kept as text by the local order store), the
// modifier's strict reader and the value sets' stored and wire texts.

#include "data/models/restaurant/restaurant_order_model.h"

#include <gtest/gtest.h>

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
        .unitPrice = 4.5,
        .totalPrice = 9.0,
        .createdAt = created,
        .modifiers = {OrderItemModifier(
            {.id = "X", .name = "Extra", .groupName = std::nullopt, .price = 1.0, .quantity = 2})},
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
    EXPECT_EQ(bare.price(), 0.0);
    EXPECT_EQ(bare.quantity(), 1);

    const OrderItemModifier full = OrderItemModifier::fromJson(Json{
        {"id", "m"}, {"name", "Salt"}, {"group_name", "Sides"}, {"price", 2}, {"quantity", 2.7}});
    EXPECT_EQ(full.groupName(), QString("Sides"));
    EXPECT_EQ(full.price(), 2.0);
    EXPECT_EQ(full.quantity(), 2) << "cut toward zero";
    EXPECT_EQ(OrderItemModifier::fromJson(full.toJson()), full);

    const Json bad[] = {
        Json{{"id", 5}, {"name", "Salt"}},
        Json{{"id", "m"}},
        Json{{"id", "m"}, {"name", "Salt"}, {"group_name", 1}},
        Json{{"id", "m"}, {"name", "Salt"}, {"price", "1.50"}},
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
