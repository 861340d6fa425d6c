// The dashboard shows whatever figures arrive: a list keeps its maps, a figure is a number or a
// text holding one, anything else reads 0, and money is whole cents.

#include "data/models/restaurant/restaurant_dashboard_overview.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {

TEST(RestaurantDashboardOverviewTest, FiguresReadLenientlyAndListsKeepTheirMaps)
{
    const struct {
        Json value;
        double number;
    } numbers[] = {{7, 7},       {"12.5", 12.5}, {" 3 ", 3},        {"abc", 0},
                   {nullptr, 0}, {true, 0},      {Json::array(), 0}};
    for (const auto &c : numbers)
        EXPECT_EQ(restaurantDashboardNumber(c.value), c.number) << c.value.dump();

    const Json data{
        {"periods", Json::array({Json{{"from", "2024-02-03"},
                                      {"to", "2024-03-03"},
                                      {"sales", "1234.505"},
                                      {"orders", 40},
                                      {"average_check", 30.86},
                                      {"refunds", "x"}},
                                 "not a period", Json{{"sales", 200}}})},
        {"trend", "none"},
        {"live", Json::array()},
        {"by_type", Json::array({Json{{"type", "dine_in"}, {"orders", "12"}, {"sales", 480}}})},
        {"top_items", Json::array({Json{{"name", "Mas huni"}, {"quantity", 9}, {"sales", 1e17}}})},
        {"updated_at", "2024-03-03T09:00:00Z"}};
    const RestaurantDashboardOverview overview = RestaurantDashboardOverview::fromJson(data);
    ASSERT_EQ(overview.periods.size(), 2) << "the text element is dropped";
    EXPECT_EQ(overview.periods[0].salesCents, 123451);
    EXPECT_EQ(overview.periods[0].averageCheckCents, 3086);
    EXPECT_EQ(overview.periods[0].refundsCents, 0);
    EXPECT_EQ(overview.periods[1].salesCents, 20000);
    EXPECT_TRUE(overview.trend.isEmpty());
    EXPECT_EQ(overview.live, RestaurantDashboardLive()) << "a live list counts nothing";
    ASSERT_EQ(overview.byType.size(), 1);
    EXPECT_EQ(overview.byType[0].orders, 12);
    ASSERT_EQ(overview.topItems.size(), 1);
    EXPECT_EQ(overview.topItems[0].salesCents, 0) << "beyond any shop reads as nothing";
    EXPECT_EQ(overview.updatedAt, u"2024-03-03T09:00:00Z"_s);
}

} // namespace kelvra
