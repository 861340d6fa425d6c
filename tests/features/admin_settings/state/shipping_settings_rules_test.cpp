// The shipping section's texts and the editors' bodies: the zone kept selected, the countries
// label, a rate's price in the store's currency and its delivery estimate.

#include "features/admin_settings/state/shipping_settings_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(ShippingSettingsRulesTest, TheSelectionStaysWhileItsZoneExistsElseTheFirstZoneWithAnId)
{
    const QList<Json> zones{Json{{"name", "no id"}}, Json{{"id", 7}}, Json{{"id", "z2"}}};
    EXPECT_EQ(selectedShippingZoneId(zones, u"z2"_s), u"z2"_s);
    EXPECT_EQ(selectedShippingZoneId(zones, u"gone"_s), u"7"_s);
    EXPECT_EQ(selectedShippingZoneId(zones, std::nullopt), u"7"_s);
    EXPECT_EQ(selectedShippingZoneId({Json{{"id", ""}}}, std::nullopt), std::nullopt);
    EXPECT_EQ(shippingEntries(Json::array({Json{{"id", 1}}, Json(2)})).size(), 1);
}

TEST(ShippingSettingsRulesTest, TheCountriesLabelNamesThreeThenCountsTheRest)
{
    const struct {
        Json zone;
        const char *shown;
    } cases[] = {
        {Json{{"countries", {"MV", "US", "GB", "CA"}}},
         "Maldives, United States, United Kingdom +1 more"},
        {Json{{"countries", {"MV", "US", "GB", "CA", "AU"}}},
         "Maldives, United States, United Kingdom +2 more"},
        {Json{{"countries", {"MV", "XX"}}}, "Maldives, XX"},
        {Json{{"countries", {"MV"}}, {"is_rest_of_world", true}}, "Rest of World"},
        {Json{{"countries", Json::array()}}, "None"},
        {Json::object(), "None"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone.dump());
        EXPECT_EQ(shippingZoneCountriesLabel(c.zone), QString::fromUtf8(c.shown));
    }
}

TEST(ShippingSettingsRulesTest, APriceIsInTheStoresCurrencyAndADeliveryEstimateInBusinessDays)
{
    EXPECT_EQ(shippingRatePrice(Json{{"type", "free"}, {"price", 40}}, u"USD"_s), u"USD 0.00"_s);
    EXPECT_EQ(shippingRatePrice(Json{{"price", 12.5}}, u"MVR"_s), u"MVR 12.50"_s);
    EXPECT_EQ(shippingRatePrice(Json{{"price", "12.5"}}, u"USD"_s), u"USD 12.50"_s);
    EXPECT_EQ(shippingRatePrice(Json{{"price", "abc"}}, u"MVR"_s), u"MVR 0.00"_s);
    const struct {
        Json rate;
        const char *shown;
    } cases[] = {
        {Json{{"estimated_days_min", 3}, {"estimated_days_max", 5}}, "3-5 business days"},
        {Json{{"estimated_days_max", 1}}, "1 business day"},
        {Json{{"estimated_days_min", 2}, {"estimated_days_max", 2}}, "2 business days"},
        {Json{{"estimated_days_min", 1.5}}, "-"},
        {Json::object(), "-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate.dump());
        EXPECT_EQ(estimatedShippingDelivery(c.rate), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(shippingRateTypeLabel(Json("carrier")), u"Carrier Calculated"_s);
    EXPECT_EQ(shippingRateTypeLabel(Json()), u"Flat Rate"_s);
}

TEST(ShippingSettingsRulesTest, TheEditorsBodiesFollowTheirFields)
{
    ShippingZoneDraft zone = ShippingZoneDraft::from(
        Json{{"name", " Asia "}, {"countries", {"MV", "", "IN"}}, {"position", 2}});
    EXPECT_EQ(zone.countries, (QStringList{u"MV"_s, u"IN"_s}));
    zone.restOfWorld = true;
    zone.position = u"abc"_s;
    EXPECT_EQ(zone.body().dump(),
              Json::parse(R"({"name":"Asia","is_rest_of_world":true,"countries":[],"position":0})")
                  .dump());
    zone.position = u"-3"_s;
    EXPECT_EQ(zone.body().at("position"), Json(-3));

    ShippingRateDraft rate = ShippingRateDraft::from(std::nullopt);
    rate.name = u"Pickup"_s;
    rate.type = u"flat"_s;
    rate.price = u"1,5"_s;
    EXPECT_FALSE(rate.canSubmit()) << "a comma price is no number";
    rate.price = u"1e3"_s;
    EXPECT_FALSE(rate.canSubmit()) << "an exponent is no price typed";
    rate.price = u"5"_s;
    rate.minOrder = u"1,5"_s;
    EXPECT_FALSE(rate.canSubmit()) << "a minimum that does not read is not sent as none";
    rate.minOrder = QString();
    ASSERT_TRUE(rate.canSubmit());
    rate.type = u"free"_s;
    rate.price = QString();
    ASSERT_TRUE(rate.canSubmit());
    rate.maxDays = u"x"_s;
    rate.minWeight = u"2.5"_s;
    EXPECT_EQ(rate.body().dump(),
              Json::parse(R"({"name":"Pickup","type":"free","price":0,"description":null,
                  "estimated_days_min":null,"estimated_days_max":null,"min_order_total":null,
                  "max_order_total":null,"min_weight":2.5,"max_weight":null,"position":0,
                  "is_active":true})")
                  .dump());
    const ShippingRateDraft carrier =
        ShippingRateDraft::from(Json{{"name", "DHL"}, {"type", "carrier"}, {"price", "9.90"}});
    EXPECT_EQ(carrier.body().at("type"), Json("carrier")) << "kept unless another is chosen";
    EXPECT_EQ(carrier.body().at("price"), Json(9.9));
}
