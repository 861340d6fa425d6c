// The gradient a section stores: what a stored value reads as, and what each change reports.

#include "features/storefront/state/theme_gradient.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

Json gradientTestStop(const char *colour, int position, int opacity)
{
    return Json{{"color", colour}, {"position", position}, {"opacity", opacity}};
}

} // namespace

TEST(ThemeGradient, AnEmptyValueReportsALinearRightAngleWithTheTwoDefaultStops)
{
    ThemeGradient gradient = ThemeGradient::fromValue(Json::object());
    gradient.setStopPosition(1, 80.4);
    const Json expected = {{"type", "linear"},
                           {"angle", 90},
                           {"stops", Json::array({gradientTestStop("#16a34a", 0, 100),
                                                  gradientTestStop("#0ea5e9", 80, 100)})}};
    EXPECT_EQ(gradient.toValue(), expected);
    // Not a map at all reads the same.
    EXPECT_EQ(ThemeGradient::fromValue(Json("x")).stops.size(), 2);
}

TEST(ThemeGradient, StoredMembersAreReadLenientlyAndOnlyTheThreeAreReported)
{
    const Json stored = {{"type", "conic"},
                         {"angle", "45.6"},
                         {"stops", Json::array({gradientTestStop("#112233", 10, 50), 7})},
                         {"label", "kept elsewhere"}};
    const ThemeGradient gradient = ThemeGradient::fromValue(stored);
    EXPECT_EQ(gradient.type, "conic");
    EXPECT_DOUBLE_EQ(gradient.angle, 45.6);
    // A single stored stop stays single: no defaults are added, and it cannot be removed.
    ASSERT_EQ(gradient.stops.size(), 1);
    EXPECT_FALSE(gradient.stopsRemovable());
    const Json reported = gradient.toValue();
    EXPECT_EQ(reported["type"], "conic");
    EXPECT_EQ(reported["angle"], 46);
    EXPECT_FALSE(reported.contains("label"));

    EXPECT_EQ(ThemeGradient::fromValue(Json{{"angle", 400}}).toValue()["angle"], 400);
    EXPECT_DOUBLE_EQ(ThemeGradient::fromValue(Json{{"angle", true}}).angle, 90);
}

TEST(ThemeGradient, OpacityWritesItsTransparencyIntoThatStopOnly)
{
    ThemeGradient gradient = ThemeGradient::fromValue(Json::object());
    gradient.setStopOpacity(0, 30.2);
    const Json stops = gradient.toValue()["stops"];
    EXPECT_EQ(stops[0]["opacity"], 30);
    EXPECT_EQ(stops[0]["transparency"], 70);
    EXPECT_FALSE(stops[1].contains("transparency"));
}

TEST(ThemeGradient, StopRowsReadMissingMembersAsBlackAtTheStartFullyOpaque)
{
    const Json bare = Json::object();
    EXPECT_EQ(ThemeGradient::stopColour(bare), "#000000");
    EXPECT_DOUBLE_EQ(ThemeGradient::stopPosition(bare), 0);
    EXPECT_DOUBLE_EQ(ThemeGradient::stopOpacity(Json{{"opacity", "lots"}}), 100);
    EXPECT_DOUBLE_EQ(ThemeGradient::stopPosition(Json{{"position", "12.5"}}), 12.5);
}
