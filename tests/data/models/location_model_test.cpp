#include "data/models/inventory_level_model.h"
#include "data/models/location_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

TEST(LocationModelTest, ReadsWithDefaultsAndWritesEveryKey)
{
    const LocationModel l = LocationModel::fromJson(
        Json{{"id", "7"}, {"name", "Main"}, {"pickup_lead_time_minutes", 45.9}, {"city", nullptr}});
    EXPECT_TRUE(l.isActive());
    EXPECT_FALSE(l.pickupEnabled());
    EXPECT_TRUE(l.fulfillsOnlineOrders());
    EXPECT_EQ(l.pickupLeadTimeMinutes(), 45);
    EXPECT_FALSE(l.city());
    const Json written = l.toJson();
    EXPECT_EQ(written.size(), 12u);
    EXPECT_TRUE(fieldOf(written, "address1").is_null());
    EXPECT_EQ(LocationModel::fromJson(written), l);
    EXPECT_TRUE(l.toString().startsWith("LocationModel(id: 7, name: Main, address1: null"));
}

TEST(LocationModelTest, AValueOfTheWrongTypeFailsTheRead)
{
    const Json bad[] = {
        Json{{"id", 7}, {"name", "Main"}},
        Json{{"name", "Main"}},
        Json{{"id", "7"}, {"name", "Main"}, {"is_active", "yes"}},
        Json{{"id", "7"}, {"name", "Main"}, {"pickup_lead_time_minutes", "30"}},
        Json{{"id", "7"}, {"name", "Main"}, {"city", 3}},
    };
    for (const Json &j : bad)
        EXPECT_ANY_THROW(LocationModel::fromJson(j)) << j.dump();
}

TEST(LocationModelTest, ShortAddressUsesCityAndCountryOrTheName)
{
    const auto with = [](Json extra) {
        Json j{{"id", "1"}, {"name", "Main"}};
        j.update(extra);
        return LocationModel::fromJson(j).shortAddress();
    };
    EXPECT_EQ(with({{"city", "Male"}, {"country", "MV"}}), "Male, MV");
    EXPECT_EQ(with({{"city", ""}, {"country", "MV"}}), "MV");
    EXPECT_EQ(with(Json::object()), "Main");
}

TEST(InventoryLevelTest, RoundTripsKeepingIntegersAndRealsApart)
{
    const InventoryLevel level = InventoryLevel::fromJson(
        Json{{"variant_id", 12}, {"available", 2.0}, {"on_hand", 3}, {"sku", "S"}});
    EXPECT_EQ(level.variantId(), "12");
    EXPECT_EQ(level.productId(), "");
    EXPECT_EQ(level.lowStockThreshold(), StockQuantity(10));
    const Json written = level.toJson();
    EXPECT_EQ(written.size(), 19u);
    EXPECT_EQ(json::dump(fieldOf(written, "available")), "2.0");
    EXPECT_EQ(json::dump(fieldOf(written, "on_hand")), "3");
    EXPECT_EQ(InventoryLevel::fromJson(written), level);
    EXPECT_TRUE(level.toString().startsWith("InventoryLevel(variantId: 12, productId: , "));
    for (const Json &bad :
         {Json{{"available", "3"}}, Json{{"location_id", 4}}, Json{{"product_title", 1}}})
        EXPECT_ANY_THROW(InventoryLevel::fromJson(bad)) << bad.dump();
}
