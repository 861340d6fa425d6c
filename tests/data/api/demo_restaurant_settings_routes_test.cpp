#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// The bistro's configuration routes, asked directly as a signed-in restaurant client would.
class DemoRestaurantSettingsRoutesTest : public ::testing::Test {
protected:
    DemoRestaurantSettingsRoutesTest() { registerDemoRestaurantRoutes(restaurant); }

    // The account's restaurant token, with the bistro chosen by header unless `bistro` is false.
    static RecordedRequest bistroRequest(const char *method, const QString &path,
                                         Json body = nullptr, bool bistro = true)
    {
        RecordedRequest request;
        request.method = method;
        const qsizetype query = path.indexOf(u'?');
        request.path = path.left(query);
        request.rawPath = request.path.toUtf8();
        if (query >= 0)
            request.query = QUrlQuery(path.mid(query + 1));
        request.headers.insert("authorization", "Bearer demo-restaurant.1001");
        if (bistro)
            request.headers.insert("x-restaurant-id", demo::kBistroId);
        if (!body.is_null())
            request.body = json::dump(body);
        return request;
    }
    FakeResponse ask(const char *method, const QString &path, Json body = nullptr,
                     FakeBackend *backend = nullptr)
    {
        return (backend ? *backend : restaurant).dispatch(bistroRequest(method, path, body));
    }

    FakeBackend restaurant;
};

const QString kDemoHoursPath = u"/api/v1/restaurant/hours"_s;
const QString kDemoProfilePath = u"/api/v1/restaurant"_s;
const QString kDemoSettingsPath = u"/api/v1/restaurant/settings"_s;

} // namespace

TEST_F(DemoRestaurantSettingsRoutesTest, HoursWrittenAreTheHoursReadUntilTheBackendGoes)
{
    const Json before = ask("GET", kDemoHoursPath).body["data"]["hours"];
    ASSERT_EQ(before.size(), 7u);
    EXPECT_EQ(fieldOf(before.at(0), "day"), "monday");

    Json week = before;
    week.at(6) = Json{{"day", "sunday"},
                      {"open", "09:00"},
                      {"close", "15:00"},
                      {"is_closed", true},
                      {"note", "family day"}};
    const FakeResponse written = ask("PUT", kDemoHoursPath, Json{{"hours", week}});
    EXPECT_EQ(written.status, 200);
    EXPECT_EQ(fieldOf(fieldOf(written.body, "data"), "hours"), week);
    EXPECT_EQ(ask("GET", kDemoHoursPath).body["data"]["hours"], week);

    EXPECT_EQ(ask("PUT", kDemoHoursPath, Json{{"hours", "all week"}}).status, 422);
    EXPECT_EQ(ask("GET", kDemoHoursPath).body["data"]["hours"], week);

    // Another demo run starts from the defaults.
    FakeBackend another;
    registerDemoRestaurantRoutes(another);
    EXPECT_EQ(ask("GET", kDemoHoursPath, nullptr, &another).body["data"]["hours"], before);
}

TEST_F(DemoRestaurantSettingsRoutesTest, AProfileChangeShowsInTheProfileRead)
{
    const FakeResponse saved = ask("PUT", kDemoProfilePath,
                                   Json{{"id", "99"},
                                        {"name", "Harbour Bistro"},
                                        {"address_line_1", "Ameenee Magu 3"},
                                        {"city", "Hulhumale"},
                                        {"currency", "USD"},
                                        {"timezone", "Asia/Dubai"}});
    ASSERT_EQ(saved.status, 200);
    const Json profile = ask("GET", kDemoProfilePath).body["data"];
    EXPECT_EQ(fieldOf(saved.body, "data"), profile);
    EXPECT_EQ(fieldOf(profile, "id"), demo::kBistroId);
    EXPECT_EQ(fieldOf(profile, "name"), "Harbour Bistro");
    EXPECT_EQ(fieldOf(profile, "currency"), "USD");
    EXPECT_EQ(fieldOf(profile, "timezone"), "Asia/Dubai");
    EXPECT_EQ(fieldOf(fieldOf(profile, "address"), "line_1"), "Ameenee Magu 3");
    EXPECT_EQ(fieldOf(fieldOf(profile, "address"), "city"), "Hulhumale");
    EXPECT_EQ(fieldOf(fieldOf(profile, "address"), "postal_code"), "20026");
    EXPECT_EQ(fieldOf(profile, "email"), "bistro@kelvra.test");

    // A refused change leaves the whole profile as it was.
    EXPECT_EQ(ask("PUT", kDemoProfilePath, Json{{"name", "Other"}, {"currency", "usd"}}).status,
              422);
    EXPECT_EQ(ask("GET", kDemoProfilePath).body["data"], profile);

    // Concept defaults reset the service style with the type.
    ask("PUT", kDemoProfilePath, Json{{"type", "quick_service"}, {"apply_type_defaults", true}});
    EXPECT_EQ(ask("GET", kDemoSettingsPath).body["data"]["settings"]["service_model"], "counter");
}

TEST_F(DemoRestaurantSettingsRoutesTest, ASettingsChangeTakesOnlyTheMembersItNames)
{
    const Json before = ask("GET", kDemoSettingsPath).body["data"];
    EXPECT_EQ(fieldOf(fieldOf(before, "tax_config"), "default_rate"), 0.08);
    EXPECT_EQ(fieldOf(fieldOf(before, "tip_config"), "tip_percentages"),
              Json::array({15, 18, 20, 25}));
    EXPECT_EQ(fieldOf(fieldOf(before, "features"), "reservations"), true);

    const FakeResponse saved =
        ask("PUT", kDemoSettingsPath,
            Json{{"features", {{"reservations", false}}}, {"settings", {{"tax_label", "VAT"}}}});
    ASSERT_EQ(saved.status, 200);
    const Json after = ask("GET", kDemoSettingsPath).body["data"];
    EXPECT_EQ(fieldOf(saved.body, "data"), after);
    EXPECT_EQ(fieldOf(fieldOf(after, "features"), "reservations"), false);
    EXPECT_EQ(fieldOf(fieldOf(after, "features"), "table_service"), true);
    EXPECT_EQ(fieldOf(fieldOf(after, "settings"), "tax_label"), "VAT");
    EXPECT_EQ(fieldOf(fieldOf(after, "settings"), "service_model"), "table");
    EXPECT_EQ(fieldOf(after, "tax_config"), fieldOf(before, "tax_config"));
}

TEST_F(DemoRestaurantSettingsRoutesTest, StationsConfigurationAndWhoMayAsk)
{
    EXPECT_EQ(ask("GET", u"/api/v1/kitchen/stations"_s).body["data"].size(), 4u);
    EXPECT_EQ(ask("GET", u"/api/v1/kitchen/stations?active_only=false"_s).body["data"].size(), 5u);

    // The configuration needs a restaurant token, not a chosen restaurant.
    const FakeResponse config =
        restaurant.dispatch(bistroRequest("GET", u"/api/v1/platform/config"_s, nullptr, false));
    ASSERT_EQ(config.status, 200);
    const Json &data = fieldOf(config.body, "data");
    EXPECT_EQ(fieldOf(data, "currencies").at(0),
              (Json{{"code", "MVR"}, {"name", "Maldivian Rufiyaa"}, {"symbol", "Rf"}}));
    EXPECT_EQ(fieldOf(fieldOf(data, "timezones").at(0), "value"), "Indian/Maldives");
    EXPECT_TRUE(fieldOf(data, "restaurant_types").is_object());

    EXPECT_EQ(restaurant.dispatch(bistroRequest("GET", kDemoHoursPath, nullptr, false)).status,
              403);
    RecordedRequest anonymous =
        bistroRequest("PUT", kDemoHoursPath, Json{{"hours", Json::array()}});
    anonymous.headers.remove("authorization");
    EXPECT_EQ(restaurant.dispatch(anonymous).status, 401);
    EXPECT_EQ(ask("GET", kDemoHoursPath).body["data"]["hours"].size(), 7u);
}
