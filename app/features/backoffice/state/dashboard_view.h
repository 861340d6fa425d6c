#pragma once
// What the dashboard shows of its snapshot, without widgets: the period presets, the money
// and count texts, the change chips, the indicator grid's columns, the status breakdown's
// order and the sales trend's geometry.

#include "data/models/dashboard/dashboard_range.h"
#include "data/models/dashboard/dashboard_read.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

enum class DashboardRangePreset { today, days7, days30, mtd, days90, ytd, custom };

// The seven presets in the order the control lists them.
const QList<DashboardRangePreset> &dashboardRangePresets();
// "Today", "Last 7 days", "Last 30 days", "Month to date", "Last 90 days", "Year to date",
// "Custom".
QString dashboardPresetLabel(DashboardRangePreset preset);
// From the preset's start to `now`: exact spans of 24 hours for the day counts, local
// midnights for today, the month and the year (custom falls back to today).
DashboardRange dashboardPresetRange(DashboardRangePreset preset, const QDateTime &now);
// A picked range: the first day's midnight to the last day at 23:59:59.999, local time.
DashboardRange dashboardPickedRange(const QDate &startDay, const QDate &endDay);

// "MVR 1,234.50", "-MVR 5.00": the code ("MVR" when empty), a blank, United States grouping.
QString dashboardMoney(std::int64_t cents, const QString &code);
// "1,234".
QString dashboardCount(std::int64_t count);
// "May 1, 2025  →  May 31, 2025".
QString dashboardPeriodText(const DashboardRange &range);
// "May 1".
QString dashboardShortDate(const QDateTime &moment);
// "Mar 5 3:04 PM", in local time.
QString dashboardOrderDate(const QDateTime &moment);

// The change from `previous` to `current` in percent, unrounded; 0 when both are 0, none
// when only the previous one is.
std::optional<double> dashboardChange(double current, double previous);
// A change chip: a rise from 0 up, the absolute value to one decimal (halves up) and "%".
struct DashboardDelta {
    bool rise = true;
    QString text;
};
DashboardDelta dashboardDelta(double percent);

// 4 columns from 1100 wide, 3 from 800, 2 from 380, else 1; the cards' width to height.
int dashboardKpiColumns(int width);
double dashboardKpiAspect(int columns);
// Indicator cards narrower than this are compact and show no caption.
inline constexpr int kDashboardCompactKpiWidth = 220;
// The body is wide, pairing its cards, from this width; the comparison's columns stand side
// by side from kDashboardComparisonRowWidth; the preset control is segmented from
// kDashboardSegmentedWidth of window.
inline constexpr int kDashboardWideBodyWidth = 900;
inline constexpr int kDashboardComparisonRowWidth = 720;
inline constexpr int kDashboardSegmentedWidth = 1000;

// "partially_paid" -> "Partially Paid", "in-progress" -> "In Progress".
QString dashboardHumanize(const QString &status);
// The status breakdown: largest count first, equal counts in the answer's order; each entry's
// colour is its position modulo the palette's eight.
struct DashboardStatusEntry {
    QString status;
    std::int64_t count = 0;
    int paletteIndex = 0;
};
inline constexpr int kDashboardStatusPaletteSize = 8;
QList<DashboardStatusEntry> dashboardStatusEntries(const dashboard_read::CountMap &counts);
// count × 100 / total to the nearest whole number; 0 when the total is 0.
std::int64_t dashboardStatusPercent(std::int64_t count, std::int64_t total);

// The sales trend chart's geometry in a chart area of `width` × `height`.
namespace dashboard_trend {

inline constexpr double kPlotLeft = 44;
inline constexpr double kPlotTop = 12;
inline constexpr double kPlotRight = 12;
inline constexpr double kPlotBottom = 24;

double plotWidth(double width);
double plotHeight(double height);
// The point i of n: the middle for one, else spread from the left edge to the right.
double xFor(int index, int count, double width);
// 12 + (1 − value / top) × plot height; not clamped.
double yFor(double value, double top, double height);
// Up to the 1-2-5 series: 0.3 -> 0.5, 1.01 -> 2, 37 -> 50, 2001 -> 5000; 1 for 0 or less.
double niceCeil(double value);
// The axis maximum over the plotted values, at least 1 before rounding.
double axisTop(const QList<double> &values);
// Revenue "1.5M", "2.5k", "750"; orders grouped whole numbers "1,250".
QString formatY(double value, bool revenue);
// The indices of the x labels: the first, the middle when there are more than two, the last.
QList<int> xLabelIndices(int count);
// A label's left edge: centred on its point and kept within [42, plot right − width + 2].
double xLabelLeft(int index, int count, double width, double labelWidth);
// The point nearest the pointer's column, clamped to the list; none for an empty list.
std::optional<int> hoverIndex(double x, double width, int count);
// The read-out's box above the point (x, y), kept within the plot horizontally and below the
// chart's top.
QRectF readoutBox(double x, double y, double width, double textWidth, double textHeight);

} // namespace dashboard_trend

} // namespace kelvra
