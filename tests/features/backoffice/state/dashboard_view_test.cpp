// What the dashboard shows of its figures without widgets: the presets on the clock, money and
// change texts, the grid's columns, the status breakdown and the trend chart's geometry.

#include "features/backoffice/state/dashboard_view.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::dashboard_trend;

TEST(DashboardViewTest, PresetsRunFromTheirStartToNow)
{
    const kelvra::test::ScopedTimeZone zone("Indian/Maldives");
    const QDateTime now(QDate(2025, 5, 1), QTime(0, 0, 5));
    struct Case {
        DashboardRangePreset preset;
        QDateTime from;
    };
    const Case cases[] = {
        {DashboardRangePreset::today, QDateTime(QDate(2025, 5, 1), QTime(0, 0))},
        {DashboardRangePreset::days7, now.addSecs(-7 * 86400)},
        {DashboardRangePreset::days30, now.addSecs(-30 * 86400)},
        {DashboardRangePreset::mtd, QDateTime(QDate(2025, 5, 1), QTime(0, 0))},
        {DashboardRangePreset::days90, now.addSecs(-90 * 86400)},
        {DashboardRangePreset::ytd, QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
        {DashboardRangePreset::custom, QDateTime(QDate(2025, 5, 1), QTime(0, 0))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(dashboardPresetLabel(c.preset).toStdString());
        const DashboardRange range = dashboardPresetRange(c.preset, now);
        EXPECT_EQ(range.start(), c.from);
        EXPECT_EQ(range.end(), now);
    }
    const DashboardRange picked = dashboardPickedRange(QDate(2025, 5, 3), QDate(2025, 5, 5));
    EXPECT_EQ(picked.start(), QDateTime(QDate(2025, 5, 3), QTime(0, 0)));
    EXPECT_EQ(picked.end(), QDateTime(QDate(2025, 5, 5), QTime(23, 59, 59, 999)));
    EXPECT_EQ(dashboardPeriodText(DashboardRange(QDateTime(QDate(2025, 5, 1), QTime(0, 0)),
                                                 QDateTime(QDate(2025, 5, 31), QTime(12, 0)))),
              QStringLiteral("May 1, 2025  →  May 31, 2025"));
}

TEST(DashboardViewTest, MoneyCountsAndChanges)
{
    EXPECT_EQ(dashboardMoney(123450, QStringLiteral("MVR")), "MVR 1,234.50");
    EXPECT_EQ(dashboardMoney(-500, QString()), "-MVR 5.00") << "no code reads MVR";
    EXPECT_EQ(dashboardCount(1200), "1,200");

    struct Case {
        double percent;
        bool rise;
        const char *text;
    };
    const Case chips[] = {
        {12.34, true, "12.3%"}, {-5.06, false, "5.1%"}, {0, true, "0.0%"},
        {-0.04, false, "0.0%"}, {-25, false, "25.0%"},  {0.25, true, "0.3%"},
    };
    for (const Case &c : chips) {
        const DashboardDelta delta = dashboardDelta(c.percent);
        EXPECT_EQ(delta.rise, c.rise) << c.percent;
        EXPECT_EQ(delta.text, c.text) << c.percent;
    }
    EXPECT_EQ(dashboardChange(150, 200), -25.0);
    EXPECT_EQ(dashboardChange(0, 0), 0.0);
    EXPECT_FALSE(dashboardChange(5, 0)) << "no chip against nothing";
}

TEST(DashboardViewTest, GridColumnsAndRatios)
{
    const std::pair<int, int> columns[] = {{379, 1}, {380, 2},  {799, 2},
                                           {800, 3}, {1099, 3}, {1100, 4}};
    for (const auto &[width, count] : columns)
        EXPECT_EQ(dashboardKpiColumns(width), count) << width;
    EXPECT_EQ(dashboardKpiAspect(1), 3.6);
    EXPECT_EQ(dashboardKpiAspect(2), 2.1);
    EXPECT_EQ(dashboardKpiAspect(4), 2.6);
}

TEST(DashboardViewTest, StatusBreakdownKeepsTheAnswersOrderForEqualCounts)
{
    EXPECT_EQ(dashboardHumanize(QStringLiteral("partially_paid")), "Partially Paid");
    EXPECT_EQ(dashboardHumanize(QStringLiteral("in-progress")), "In Progress");
    EXPECT_EQ(dashboardHumanize(QStringLiteral("__x")), "X");
    EXPECT_EQ(dashboardHumanize(QString()), "");

    dashboard_read::CountMap counts{{"pending", 2}, {"paid", 5}, {"refunded", 2}};
    for (int i = 0; i < 6; ++i)
        counts.append({QStringLiteral("s%1").arg(i), 1});
    const QList<DashboardStatusEntry> entries = dashboardStatusEntries(counts);
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries[0].status, "paid");
    EXPECT_EQ(entries[1].status, "pending") << "equal counts keep the answer's order";
    EXPECT_EQ(entries[2].status, "refunded");
    EXPECT_EQ(entries[8].paletteIndex, 0) << "a ninth status reuses the first colour";
    EXPECT_EQ(dashboardStatusPercent(12, 30), 40);
    EXPECT_EQ(dashboardStatusPercent(1, 8), 13) << "12.5 rounds away from zero";
    EXPECT_EQ(dashboardStatusPercent(0, 0), 0);
}

TEST(DashboardTrendGeometryTest, AxisAndLabels)
{
    const std::pair<double, double> nice[] = {{0.3, 0.5}, {1, 1},       {1.01, 2},    {37, 50},
                                              {120, 200}, {2000, 2000}, {2001, 5000}, {7, 10},
                                              {0, 1},     {-4, 1}};
    for (const auto &[value, expected] : nice)
        EXPECT_DOUBLE_EQ(niceCeil(value), expected) << value;
    EXPECT_EQ(axisTop({-3, 0}), 1) << "nothing above 0 gives an axis to 1";

    QStringList revenue;
    QStringList millions;
    for (int k = 0; k <= 4; ++k) {
        revenue << formatY((1 - k / 4.0) * 2000, true);
        millions << formatY((1 - k / 4.0) * 2'000'000, true);
    }
    EXPECT_EQ(revenue, QStringList({"2.0k", "1.5k", "1.0k", "500", "0"}));
    EXPECT_EQ(millions, QStringList({"2.0M", "1.5M", "1.0M", "500.0k", "0"}));
    EXPECT_EQ(formatY(1249.5, false), "1,250");

    EXPECT_EQ(xLabelIndices(1), QList<int>({0}));
    EXPECT_EQ(xLabelIndices(2), QList<int>({0, 1}));
    EXPECT_EQ(xLabelIndices(7), QList<int>({0, 3, 6}));
    EXPECT_TRUE(xLabelIndices(0).isEmpty());
    EXPECT_EQ(xLabelLeft(0, 5, 400, 30), 42) << "the first label is held at the plot's left";
    EXPECT_EQ(xLabelLeft(4, 5, 400, 30), 44 + (400 - 56) - 30 + 2);
}

TEST(DashboardTrendGeometryTest, PointsHoverAndReadout)
{
    const double width = 456; // a plot 400 wide
    EXPECT_EQ(xFor(0, 5, width), 44);
    EXPECT_EQ(xFor(4, 5, width), 444);
    EXPECT_EQ(xFor(0, 1, width), 244) << "one point sits in the middle";
    EXPECT_EQ(yFor(0, 10, 236), 212);
    EXPECT_GT(yFor(-5, 10, 236), 212) << "negative values are not clamped";

    EXPECT_EQ(hoverIndex(44 + 149, width, 5), 1);
    EXPECT_EQ(hoverIndex(44 + 151, width, 5), 2) << "the nearest column wins";
    EXPECT_EQ(hoverIndex(-100, width, 5), 0);
    EXPECT_EQ(hoverIndex(9000, width, 5), 4);
    EXPECT_EQ(hoverIndex(9000, width, 1), 0);
    EXPECT_FALSE(hoverIndex(100, width, 0));

    for (double x : {44.0, 244.0, 444.0}) {
        const QRectF box = readoutBox(x, 100, width, 120, 14);
        EXPECT_GE(box.left(), 44) << x;
        EXPECT_LE(box.right(), 444) << x;
        EXPECT_EQ(box.width(), 136);
        EXPECT_EQ(box.bottom(), 100 - 10) << "above the point";
    }
    EXPECT_EQ(readoutBox(244, 5, width, 120, 14).top(), 0) << "pushed down to the chart's top";
}
