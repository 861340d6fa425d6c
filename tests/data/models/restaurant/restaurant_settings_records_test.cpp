// The restaurant settings answers as records: what a rate, a tip preset or a party size out of
// its range reads as, and which members the layout and switch maps keep.

#include "data/models/restaurant/restaurant_settings_records.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TEST(RestaurantSettingsRecordsTest, RatesAndPercentagesOutsideTheirRangeReadAsAbsent)
{
    struct Case {
        const char *what;
        Json stored;
        std::optional<double> rate;
    };
    const Case rates[] = {
        {"a fraction", 0.075, 0.075},
        {"numeric text", "0.1", 0.1},
        {"none", 0, 0.0},
        {"all of it", 1, 1.0},
        {"above one whole", 1.5, std::nullopt},
        {"negative", -0.01, std::nullopt},
        {"no number", "abc", std::nullopt},
        {"null", nullptr, std::nullopt},
    };
    for (const Case &c : rates) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RestaurantTaxConfig::fromJson(Json{{"default_rate", c.stored}}).defaultRate,
                  c.rate);
        EXPECT_EQ(RestaurantServiceSettings::fromJson(Json{{"service_charge_rate", c.stored}})
                      .serviceChargeRate,
                  c.rate);
    }

    const RestaurantTipConfig tips = RestaurantTipConfig::fromJson(
        Json{{"tip_percentages", Json::array({-5, 0, 12.5, "20", 100, 100.5, nullptr,
                                              std::numeric_limits<double>::infinity()})},
             {"auto_gratuity_party_size", 101},
             {"auto_gratuity_percentage", 18}});
    EXPECT_EQ(tips.tipPercentages, (QList<double>{0, 12.5, 100}));
    EXPECT_EQ(tips.autoGratuityPartySize, std::nullopt) << "a party beyond 100";
    EXPECT_EQ(tips.autoGratuityPercentage, 18.0);

    struct Party {
        Json stored;
        std::optional<std::int64_t> size;
    };
    for (const Party &p : {Party{6, 6}, Party{"8", 8}, Party{0, std::nullopt},
                           Party{2.5, std::nullopt}, Party{100, 100}}) {
        SCOPED_TRACE(p.stored.dump());
        EXPECT_EQ(RestaurantTipConfig::fromJson(Json{{"auto_gratuity_party_size", p.stored}})
                      .autoGratuityPartySize,
                  p.size);
    }
    EXPECT_EQ(RestaurantTipConfig::fromJson(Json{{"tip_percentages", "18"}}).tipPercentages,
              std::nullopt)
        << "no list is no presets, not an empty list";
    EXPECT_EQ(restaurantPercentText(15), u"15"_s);
    EXPECT_EQ(restaurantPercentText(12.5), u"12.5"_s);
}

TEST(RestaurantSettingsRecordsTest, DocumentsKeepTheirTextsSwitchesAndEntriesInOrder)
{
    const RestaurantReceiptConfig receipt = RestaurantReceiptConfig::fromJson(Json::parse(
        R"({"display_name": "Reef", "tax_id": 20031, "font_size": null, "show_table": true,
            "show_logo": "true", "logo_data_uri": 7, "lines": ["a"]})"));
    EXPECT_EQ(receipt.text(u"display_name"_s), u"Reef"_s);
    EXPECT_EQ(receipt.text(u"tax_id"_s), u"20031"_s) << "a number by its digits";
    EXPECT_EQ(receipt.text(u"font_size"_s), std::nullopt) << "null is no text";
    EXPECT_EQ(receipt.text(u"lines"_s), std::nullopt);
    EXPECT_EQ(receipt.switches, (FlagMap{{u"show_table"_s, true}})) << "only booleans switch";
    EXPECT_EQ(receipt.logoDataUri, std::nullopt);

    const RestaurantServiceSettings settings = RestaurantServiceSettings::fromJson(
        Json::parse(R"({"takeout": true, "tax_label": 7, "auto_fire": false,
            "service_charge_order_types": ["delivery", 3, "dine_in"]})"));
    EXPECT_TRUE(settings.present);
    EXPECT_EQ(settings.rules, (FlagMap{{u"takeout"_s, true}, {u"auto_fire"_s, false}}));
    EXPECT_EQ(settings.taxLabel, u"7"_s);
    EXPECT_EQ(settings.serviceChargeOrderTypes, (QStringList{u"delivery"_s, u"dine_in"_s}));
    EXPECT_FALSE(RestaurantServiceSettings::fromJson(Json::object()).present);

    EXPECT_EQ(RestaurantFeatureSwitches::fromJson(
                  Json::parse(R"({"reservations": "true", "delivery": true})"))
                  .switches,
              (FlagMap{{u"reservations"_s, false}, {u"delivery"_s, true}}))
        << "every feature listed, on only for true";

    const RestaurantHoursRecord hours = RestaurantHoursRecord::fromJson(Json::parse(
        R"({"hours": [{"day": "Friday", "open": 9, "is_closed": "true", "slot_id": 4}, 5]})"));
    ASSERT_EQ(hours.entries.size(), 1);
    EXPECT_EQ(hours.entries.at(0).open, u"9"_s);
    EXPECT_FALSE(hours.entries.at(0).closed);
    EXPECT_EQ(hours.entries.at(0).members.dump(),
              R"({"day":"Friday","open":9,"is_closed":"true","slot_id":4})")
        << "sent back as it came";
}

TEST(RestaurantSettingsRecordsTest, KitchenStationsKeepTheirRoutingInOrder)
{
    const QList<RestaurantKitchenStation> stations = restaurantKitchenStations(Json::parse(
        R"([{"id": 4, "name": "Grill", "type": "grill", "output_mode": "kds_and_printer",
             "printer_ids": ["p1", 2, "p3"], "menu_category_ids": ["mains"]},
            "not a station",
            {"id": "s2", "is_active": false, "printer_ids": "p9"},
            {"id": "s3", "is_active": "false"}])"));
    const QList<RestaurantKitchenStation> expected{
        {.id = u"4"_s,
         .name = u"Grill"_s,
         .type = u"grill"_s,
         .outputMode = u"kds_and_printer"_s,
         .printerIds = {u"p1"_s, u"p3"_s},
         .menuCategoryIds = {u"mains"_s}},
        {.id = u"s2"_s, .isActive = false},
        {.id = u"s3"_s},
    };
    EXPECT_EQ(stations, expected);
    EXPECT_TRUE(restaurantKitchenStations(Json::object()).isEmpty());
}

} // namespace
