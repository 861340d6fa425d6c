// Shipping records: the strict readers, the choice made from a rate, and the two labels the
// pickers show.

#include "data/models/record_format_exception.h"
#include "data/models/shipping_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

ShippingRate shippingRateOf(Json json)
{
    Json base = {{"id", "r1"}, {"name", "Courier"}};
    base.update(json);
    return ShippingRate::fromJson(base);
}

} // namespace

TEST(ShippingModel, ChoiceFromARateUsesTheEffectivePriceAndMarksFreeRates)
{
    struct Case {
        const char *name;
        Json rate;
        std::int64_t priceCents;
        const char *code;
    };
    const Case cases[] = {
        {"worked-out price of 0 wins", {{"calculated_price", 0}, {"price", 12.5}}, 0, "free"},
        {"no worked-out price", {{"calculated_price", nullptr}, {"price", 12.5}}, 1250, "standard"},
        {"free kind keeps its price", {{"type", "free"}, {"price", 7}}, 700, "free"},
        {"no price at all", Json::object(), 0, "free"},
        {"negative price", {{"price", -2}}, -200, "standard"},
        {"price as text", {{"price", "9.90"}}, 990, "standard"},
        // Charged as 0.00, so free like a price of 0.
        {"price below half a cent", {{"price", 0.004}}, 0, "free"},
        {"three decimals, rounded once", {{"price", 1.125}}, 113, "standard"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SelectedShippingMethod method =
            SelectedShippingMethod::fromRate(shippingRateOf(c.rate));
        EXPECT_EQ(method.priceCents(), c.priceCents);
        EXPECT_EQ(method.code(), c.code);
        EXPECT_EQ(method.title(), "Courier");
        EXPECT_EQ(method.source(), "rate");
        EXPECT_EQ(method.refId(), QStringLiteral("r1"));
        EXPECT_TRUE(method.isRate(shippingRateOf(c.rate)));
    }
    EXPECT_FALSE(SelectedShippingMethod::inStorePickup(QStringLiteral("r1"))
                     .isRate(shippingRateOf(Json::object())));
}

TEST(ShippingModel, EtaAndLocationLabels)
{
    struct Eta {
        Json min;
        Json max;
        std::optional<QString> label;
    };
    const Eta etas[] = {
        {3, 3, QStringLiteral("3 days")},         {0, nullptr, QStringLiteral("Same day")},
        {nullptr, 1, QStringLiteral("1 day")},    {2, 5, QStringLiteral("2\u20135 days")},
        {2.9, nullptr, QStringLiteral("2 days")}, {nullptr, nullptr, std::nullopt},
    };
    for (const Eta &e : etas) {
        SCOPED_TRACE(e.min.dump() + " " + e.max.dump());
        EXPECT_EQ(shippingRateOf({{"estimated_days_min", e.min}, {"estimated_days_max", e.max}})
                      .etaLabel(),
                  e.label);
    }

    struct Location {
        Json countries;
        bool restOfWorld;
        const char *label;
    };
    const Location locations[] = {
        {Json::array(), true, "Rest of world"},
        {{"MV", "IN"}, true, "Rest of world"},
        {Json::array(), false, "Any location"},
        {{"MV", "IN", "LK"}, false, "MV, IN, LK"},
        {{"MV", "IN", "LK", "AE"}, false, "MV, IN +2"},
        {{"MV", "IN", "LK", "AE", "SG"}, false, "MV, IN +3"},
    };
    for (const Location &l : locations) {
        SCOPED_TRACE(l.label);
        const ShippingZone zone = ShippingZone::fromJson({{"id", "z"},
                                                          {"name", "Zone"},
                                                          {"countries", l.countries},
                                                          {"is_rest_of_world", l.restOfWorld}});
        EXPECT_EQ(zone.locationLabel(), l.label);
    }
}

TEST(ShippingModel, ReadersRefuseValuesOfTheWrongType)
{
    const Json malformed[] = {
        {{"id", 5}, {"name", "Zone"}},
        {{"id", "z"}, {"name", "Zone"}, {"countries", {"MV", 7}}},
        {{"id", "z"}, {"name", "Zone"}, {"rates", {"r1"}}},
        {{"id", "z"},
         {"name", "Zone"},
         {"rates", {{{"id", "r"}, {"name", "R"}, {"price", "abc"}}}}},
        {{"id", "z"},
         {"name", "Zone"},
         {"rates", {{{"id", "r"}, {"name", "R"}, {"estimated_days_min", "2"}}}}},
    };
    for (const Json &zone : malformed) {
        SCOPED_TRACE(zone.dump());
        EXPECT_THROW(ShippingZone::fromJson(zone), RecordFormatException);
    }

    EXPECT_THROW(SelectedShippingMethod::fromJson({{"title", "Courier"}, {"price", "5"}}),
                 RecordFormatException);
    EXPECT_THROW(SelectedShippingMethod::fromJson({{"title", "Courier"}}), RecordFormatException);
}

TEST(ShippingModel, AStoredShippingLineReadsBackWithItsDefaultsAndRoundTrips)
{
    const SelectedShippingMethod stored =
        SelectedShippingMethod::fromJson({{"title", "Courier"}, {"price", 25}});
    EXPECT_EQ(stored.code(), "standard");
    EXPECT_EQ(stored.source(), "rate");
    EXPECT_EQ(stored.refId(), std::nullopt);
    EXPECT_EQ(stored.priceCents(), 2500);

    const Json written = stored.toJson();
    QStringList keys;
    for (const auto &item : written.items())
        keys << QString::fromStdString(item.key());
    EXPECT_EQ(keys, (QStringList{"title", "price", "code", "source", "ref_id"}));
    EXPECT_TRUE(fieldOf(written, "ref_id").is_null());
    EXPECT_EQ(SelectedShippingMethod::fromJson(written), stored);

    const ShippingZone zone = ShippingZone::fromJson(
        {{"id", "z"},
         {"name", "Zone"},
         {"countries", {"MV"}},
         {"rates", {{{"id", "r"}, {"name", "R"}, {"price", 12.5}, {"estimated_days_max", 4}}}}});
    EXPECT_EQ(ShippingZone::fromJson(zone.toJson()), zone);
    EXPECT_EQ(zone.rates().at(0).isActive(), true);
    EXPECT_TRUE(zone.toString().contains(QStringLiteral("priceCents: 1250")));
}
