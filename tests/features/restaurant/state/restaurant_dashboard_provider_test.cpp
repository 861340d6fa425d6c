// The dashboard's periods count calendar days back from today, and each range is its own entry:
// its own request, its own answer, and an answer without figures is the entry's failure.

#include "features/restaurant/insights/state/restaurant_dashboard_provider.h"

#include "data/api/restaurant/restaurant_dashboard_api.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class RestaurantDashboardProviderTest : public test::BackendSessionFixture {
protected:
    RestaurantDashboardProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }

    AsyncValue<RestaurantDashboardOverview> loaded(const RestaurantDashboardRange &range)
    {
        watching.push_back(container.listen(restaurantDashboardProvider(range),
                                            [](const auto *, const auto &) {}));
        EXPECT_TRUE(test::waitUntil(
            [&] { return !container.read(restaurantDashboardProvider(range)).isLoading(); }));
        return container.read(restaurantDashboardProvider(range));
    }

    std::vector<Subscription> watching;
};

} // namespace

TEST(RestaurantDashboardPresets, RangesCountCalendarDaysBackFromToday)
{
    const QDate today(2024, 3, 3);
    const struct {
        RestaurantDashboardPreset preset;
        const char *label;
        const char *from;
    } cases[] = {
        {RestaurantDashboardPreset::today, "Today", "2024-03-03"},
        {RestaurantDashboardPreset::week, "Last 7 days", "2024-02-26"},
        {RestaurantDashboardPreset::month, "Last 30 days", "2024-02-03"},
        {RestaurantDashboardPreset::monthToDate, "Month to date", "2024-03-01"},
        {RestaurantDashboardPreset::quarter, "Last 90 days", "2023-12-05"},
        {RestaurantDashboardPreset::yearToDate, "Year to date", "2024-01-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(restaurantDashboardPresetLabel(c.preset), QString::fromLatin1(c.label));
        const RestaurantDashboardRange range = restaurantDashboardPresetRange(c.preset, today);
        EXPECT_EQ(range.from, QString::fromLatin1(c.from));
        EXPECT_EQ(range.to, u"2024-03-03"_s);
    }
    // 366 calendar days at most: a leap year's whole span fits, one day more does not.
    EXPECT_TRUE(restaurantDashboardCustomRangeFits(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_FALSE(restaurantDashboardCustomRangeFits(QDate(2024, 1, 1), QDate(2025, 1, 1)));
}

TEST_F(RestaurantDashboardProviderTest, EachRangeAsksForItsOwnDaysAndAFigurelessAnswerFails)
{
    restaurant.on(
        "GET", u"/api/v1/dashboard/overview"_s,
        [](const test::RecordedRequest &request, const test::RouteParams &) {
            test::FakeResponse response;
            response.body =
                Json{{"data",
                      {{"periods",
                        Json::array({Json{{"from", request.queryValue(u"from"_s).toStdString()},
                                          {"sales", 150}}})}}}};
            return response;
        });
    const RestaurantDashboardRange month{u"2024-02-03"_s, u"2024-03-03"_s};
    const RestaurantDashboardRange week{u"2024-02-26"_s, u"2024-03-03"_s};
    const AsyncValue<RestaurantDashboardOverview> first = loaded(month);
    ASSERT_TRUE(first.hasValue());
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2024-02-03&to=2024-03-03");
    EXPECT_EQ(restaurant.lastRequest().header("x-restaurant-id"), "21");
    const AsyncValue<RestaurantDashboardOverview> second = loaded(week);
    ASSERT_TRUE(second.hasValue());
    EXPECT_EQ(second.value().periods.at(0).from, u"2024-02-26"_s);
    EXPECT_EQ(container.read(restaurantDashboardProvider(month)).value().periods.at(0).from,
              u"2024-02-03"_s)
        << "the month keeps its own answer";

    restaurant.onJson("GET", u"/api/v1/dashboard/overview"_s, Json{{"data", Json::array()}});
    const AsyncValue<RestaurantDashboardOverview> bare =
        loaded(RestaurantDashboardRange{u"2024-03-03"_s, u"2024-03-03"_s});
    ASSERT_TRUE(bare.hasError());
    try {
        std::rethrow_exception(bare.error());
    } catch (const std::exception &failure) {
        EXPECT_EQ(QString::fromUtf8(failure.what()), RestaurantDashboardApi::missingMessage());
    }
}

} // namespace kelvra
