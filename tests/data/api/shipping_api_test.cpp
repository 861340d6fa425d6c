// The shipping client against a loopback backend: zones with their rates fetched together,
// the rate calculation body, and answers of the wrong shape.

#include "data/api/endpoints/shipping_api.h"
#include "data/models/record_format_exception.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kShippingZones = QStringLiteral("/api/v1/shipping/zones");
const QString kShippingZoneRates = QStringLiteral("/api/v1/shipping/zones/:id/rates");

Json shippingZoneJson(const char *id)
{
    return {{"id", id},
            {"name", std::string("Zone ") + id},
            {"countries", {"MV"}},
            {"rates", {{{"id", "embedded"}, {"name", "Old"}}}}};
}

Json shippingRatesJson(const char *id)
{
    return {{"data", {{{"id", std::string("rate-") + id}, {"name", "Courier"}, {"price", 10}}}}};
}

class ShippingApiTest : public BackendSessionFixture {
protected:
    ShippingApi api{retailClient()};
};

} // namespace

TEST_F(ShippingApiTest, ZonesGetTheirRatesFromOneRequestEachMadeTogether)
{
    retail.onJson("GET", kShippingZones,
                  {{"data", {shippingZoneJson("a"), "skipped", shippingZoneJson("b")}}});
    // Zone a answers late: zone b's request must already be out by then.
    retail.on("GET", QStringLiteral("/api/v1/shipping/zones/a/rates"),
              FakeResponse::json(200, shippingRatesJson("a")).withDelay(std::chrono::seconds(1)));
    retail.onJson("GET", QStringLiteral("/api/v1/shipping/zones/b/rates"), shippingRatesJson("b"));

    auto task = api.listZonesWithRates();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kShippingZoneRates) == 2; }));
    clock.advance(std::chrono::seconds(1));
    const QList<ShippingZone> zones = await(std::move(task));

    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0].id(), "a");
    EXPECT_EQ(zones[0].name(), "Zone a");
    EXPECT_EQ(zones[0].countries(), QStringList{"MV"});
    ASSERT_EQ(zones[0].rates().size(), 1);
    EXPECT_EQ(zones[0].rates()[0].id(), "rate-a");
    EXPECT_EQ(zones[1].rates()[0].id(), "rate-b");
    EXPECT_EQ(retail.count("GET", kShippingZoneRates), 2);
}

TEST_F(ShippingApiTest, OneFailedRatesRequestFailsTheWholeList)
{
    retail.onJson("GET", kShippingZones,
                  {{"data", {shippingZoneJson("a"), shippingZoneJson("b")}}});
    retail.onJson("GET", QStringLiteral("/api/v1/shipping/zones/a/rates"), shippingRatesJson("a"));
    retail.onJson("GET", QStringLiteral("/api/v1/shipping/zones/b/rates"),
                  {{"message", "Zone is gone"}}, 500);
    EXPECT_ANY_THROW(await(api.listZonesWithRates()));
    EXPECT_EQ(retail.count("GET", kShippingZoneRates), 2);

    // No zones: no rates requests at all.
    retail.clearRequests();
    retail.onJson("GET", kShippingZones, {{"data", Json::array()}});
    EXPECT_TRUE(await(api.listZonesWithRates()).isEmpty());
    EXPECT_EQ(retail.count("GET", kShippingZoneRates), 0);
}

TEST_F(ShippingApiTest, ListAnswersWithoutADataListAreEmptyButMalformedRecordsFail)
{
    for (const Json &body : {Json{{"data", Json::object()}}, Json::object()}) {
        retail.onJson("GET", kShippingZones, body);
        EXPECT_TRUE(await(api.listZones()).isEmpty());
    }
    retail.on("GET", kShippingZones, FakeResponse::empty(200));
    EXPECT_TRUE(await(api.listZones()).isEmpty());

    retail.onJson("GET", kShippingZones,
                  {{"data",
                    {{{"id", "z"},
                      {"name", "Z"},
                      {"rates", {{{"id", "r"}, {"name", "R"}, {"price", "abc"}}}}}}}});
    EXPECT_THROW(await(api.listZones()), RecordFormatException);
}

TEST_F(ShippingApiTest, CalculateSendsTheDestinationAndReadsRatesFromDataOrTheBody)
{
    const QString path = QStringLiteral("/api/v1/shipping/calculate");
    retail.onJson(
        "POST", path,
        {{"data",
          {{"rates", {{{"id", "r"}, {"name", "R"}, {"calculated_price", "4.5"}}, "skipped"}}}}});
    const ShippingCalculateResult result =
        await(api.calculate(QStringLiteral("MV"), QString(), 120.5));
    EXPECT_EQ(retail.lastRequest().body, R"({"country_code":"MV","order_total":120.5})");
    ASSERT_EQ(result.rates().size(), 1);
    EXPECT_EQ(result.rates()[0].effectivePriceCents(), 450);

    retail.onJson("POST", path, {{"rates", {{{"id", "r2"}, {"name", "R2"}}}}});
    const ShippingCalculateResult fromBody =
        await(api.calculate(QStringLiteral("MV"), QStringLiteral("MLE"), 10));
    EXPECT_EQ(retail.lastRequest().json(),
              (Json{{"country_code", "MV"}, {"province_code", "MLE"}, {"order_total", 10.0}}));
    ASSERT_EQ(fromBody.rates().size(), 1);
    EXPECT_EQ(fromBody.rates()[0].id(), "r2");
}

TEST_F(ShippingApiTest, TheDemoBackendServesZonesRatesAndOrderFields)
{
    registerDemoShippingRoutes(retail);
    const QList<ShippingZone> zones = await(api.listZonesWithRates());
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0].locationLabel(), "MV");
    EXPECT_EQ(zones[1].locationLabel(), "Rest of world");
    ASSERT_EQ(zones[0].rates().size(), 2);
    EXPECT_EQ(zones[0].rates()[0].etaLabel(), QStringLiteral("2\u20135 days"));
    EXPECT_EQ(zones[0].rates()[1].etaLabel(), QStringLiteral("Same day"));

    const ShippingCalculateResult free =
        await(api.calculate(QStringLiteral("MV"), std::nullopt, 1500));
    ASSERT_FALSE(free.rates().isEmpty());
    EXPECT_EQ(SelectedShippingMethod::fromRate(free.rates()[0]).code(), "free");
}
