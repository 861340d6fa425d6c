// A finished order's details read as the history shows them: amounts in whole cents from a
// number or a numeric text, nothing for what no shop could charge, and the facts the backend
// writes in two spellings taken from either.

#include "data/models/restaurant/restaurant_history_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(RestaurantHistoryOrderTest, AnAmountIsWholeCentsWithinTheShopsRangeOrNothing)
{
    struct Case {
        Json value;
        std::optional<std::int64_t> cents;
    };
    const Case cases[] = {
        {Json(12.5), 1250},
        {Json("12.345"), 1235},
        {Json(" -4.5 "), -450},
        {Json(1e9), 100'000'000'000},
        {Json(-1e9), -100'000'000'000},
        {Json(1e9 + 0.01), std::nullopt},
        {Json("1e12"), std::nullopt},
        {Json("1,50"), std::nullopt},
        {Json("inf"), std::nullopt},
        {Json("nan"), std::nullopt},
        {Json(true), std::nullopt},
        {Json(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(historyAmountCents(c.value), c.cents);
    }
}

TEST(RestaurantHistoryOrderTest, TheOwnSpellingWinsAndTheFlatOneFillsIn)
{
    const RestaurantHistoryOrder nested = RestaurantHistoryOrder::fromJson(Json::parse(R"({
        "tax_amount": 4.5, "tax": 9,
        "customer": {"name": "Aminath", "email": ""},
        "customer_name": "Someone Else", "customer_email": "else@example.mv",
        "table": {"name": ""}, "table_name": "T9"
    })"));
    EXPECT_EQ(nested.taxCents, 450);
    ASSERT_TRUE(nested.customer);
    EXPECT_EQ(*nested.customer,
              (RestaurantHistoryCustomer{u"Aminath"_s, std::nullopt, std::nullopt}));
    EXPECT_EQ(nested.tableName, u""_s) << "an order's table object is its table, name or not";

    const RestaurantHistoryOrder flat = RestaurantHistoryOrder::fromJson(Json::parse(R"({
        "tax": "6.80", "customer": "rc-1",
        "customer_name": "Ann Marie Lee", "customer_phone": null, "customer_email": "ann@example.mv",
        "table_name": "T1"
    })"));
    EXPECT_EQ(flat.taxCents, 680);
    ASSERT_TRUE(flat.customer);
    EXPECT_EQ(*flat.customer,
              (RestaurantHistoryCustomer{u"Ann Marie Lee"_s, std::nullopt, u"ann@example.mv"_s}));
    EXPECT_EQ(flat.tableName, u"T1"_s);

    const RestaurantHistoryOrder guest = RestaurantHistoryOrder::fromJson(Json::parse(R"({
        "customer_name": "", "customer_phone": null, "table_name": ""
    })"));
    EXPECT_FALSE(guest.customer);
    EXPECT_FALSE(guest.tableName);
    EXPECT_FALSE(guest.taxCents);
}
