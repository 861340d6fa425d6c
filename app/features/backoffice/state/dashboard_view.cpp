#include "features/backoffice/state/dashboard_view.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr qint64 kDashboardDaySeconds = 24 * 60 * 60;

const QLocale &dashboardLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

const QList<DashboardRangePreset> &dashboardRangePresets()
{
    static const QList<DashboardRangePreset> presets{
        DashboardRangePreset::today,  DashboardRangePreset::days7,  DashboardRangePreset::days30,
        DashboardRangePreset::mtd,    DashboardRangePreset::days90, DashboardRangePreset::ytd,
        DashboardRangePreset::custom,
    };
    return presets;
}

QString dashboardPresetLabel(DashboardRangePreset preset)
{
    switch (preset) {
    case DashboardRangePreset::today:
        return u"Today"_s;
    case DashboardRangePreset::days7:
        return u"Last 7 days"_s;
    case DashboardRangePreset::days30:
        return u"Last 30 days"_s;
    case DashboardRangePreset::mtd:
        return u"Month to date"_s;
    case DashboardRangePreset::days90:
        return u"Last 90 days"_s;
    case DashboardRangePreset::ytd:
        return u"Year to date"_s;
    case DashboardRangePreset::custom:
        return u"Custom"_s;
    }
    return QString();
}

DashboardRange dashboardPresetRange(DashboardRangePreset preset, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    switch (preset) {
    case DashboardRangePreset::days7:
        return DashboardRange(local.addSecs(-7 * kDashboardDaySeconds), local);
    case DashboardRangePreset::days30:
        return DashboardRange(local.addSecs(-30 * kDashboardDaySeconds), local);
    case DashboardRangePreset::days90:
        return DashboardRange(local.addSecs(-90 * kDashboardDaySeconds), local);
    case DashboardRangePreset::mtd:
        return DashboardRange(QDate(today.year(), today.month(), 1).startOfDay(), local);
    case DashboardRangePreset::ytd:
        return DashboardRange(QDate(today.year(), 1, 1).startOfDay(), local);
    case DashboardRangePreset::today:
    case DashboardRangePreset::custom:
        break;
    }
    return DashboardRange(today.startOfDay(), local);
}

DashboardRange dashboardPickedRange(const QDate &startDay, const QDate &endDay)
{
    return DashboardRange(startDay.startOfDay(), QDateTime(endDay, QTime(23, 59, 59, 999)));
}

QString dashboardMoney(std::int64_t cents, const QString &code)
{
    const QString shown = code.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : code;
    const QString digits = formatAmountSeparatedCents(cents < 0 ? -cents : cents, u","_s, u"."_s);
    return (cents < 0 ? u"-"_s : QString()) + shown + u' ' + digits;
}

QString dashboardCount(std::int64_t count)
{
    return dashboardLocale().toString(qlonglong(count));
}

QString dashboardPeriodText(const DashboardRange &range)
{
    const auto day = [](const QDateTime &moment) {
        return dashboardLocale().toString(moment.toLocalTime().date(), u"MMM d, yyyy"_s);
    };
    return day(range.start()) + u"  →  "_s + day(range.end());
}

QString dashboardShortDate(const QDateTime &moment)
{
    return dashboardLocale().toString(moment.toLocalTime().date(), u"MMM d"_s);
}

QString dashboardOrderDate(const QDateTime &moment)
{
    return dashboardLocale().toString(moment.toLocalTime(), u"MMM d h:mm AP"_s);
}

std::optional<double> dashboardChange(double current, double previous)
{
    if (previous != 0)
        return (current - previous) / previous * 100;
    if (current == 0)
        return 0.0;
    return std::nullopt;
}

DashboardDelta dashboardDelta(double percent)
{
    // Tenths of a percent, halves up; a tiny fall still reads as a fall.
    const double tenths = std::floor(std::abs(percent) * 10 + 0.5);
    return DashboardDelta{percent >= 0, QString::number(tenths / 10, 'f', 1) + u'%'};
}

int dashboardKpiColumns(int width)
{
    if (width >= 1100)
        return 4;
    if (width >= 800)
        return 3;
    if (width >= 380)
        return 2;
    return 1;
}

double dashboardKpiAspect(int columns)
{
    if (columns <= 1)
        return 3.6;
    if (columns == 2)
        return 2.1;
    return 2.6;
}

QString dashboardHumanize(const QString &status)
{
    static const QRegularExpression kStatusSeparator(u"[_\\-]"_s);
    QStringList words;
    for (const QString &piece : status.split(kStatusSeparator, Qt::SkipEmptyParts))
        words.append(piece.left(1).toUpper() + piece.mid(1));
    return words.join(u' ');
}

QList<DashboardStatusEntry> dashboardStatusEntries(const dashboard_read::CountMap &counts)
{
    QList<DashboardStatusEntry> entries;
    for (const auto &[status, count] : counts)
        entries.append({status, count, 0});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DashboardStatusEntry &a, const DashboardStatusEntry &b) {
                         return a.count > b.count;
                     });
    for (int i = 0; i < entries.size(); ++i)
        entries[i].paletteIndex = i % kDashboardStatusPaletteSize;
    return entries;
}

std::int64_t dashboardStatusPercent(std::int64_t count, std::int64_t total)
{
    if (total == 0)
        return 0;
    return std::llround(double(count) * 100.0 / double(total));
}

namespace dashboard_trend {

double plotWidth(double width)
{
    return std::max(width - kPlotLeft - kPlotRight, 1.0);
}

double plotHeight(double height)
{
    return std::max(height - kPlotTop - kPlotBottom, 1.0);
}

double xFor(int index, int count, double width)
{
    const double w = plotWidth(width);
    if (count <= 1)
        return kPlotLeft + w / 2;
    return kPlotLeft + w * index / (count - 1);
}

double yFor(double value, double top, double height)
{
    return kPlotTop + (1 - value / top) * plotHeight(height);
}

double niceCeil(double value)
{
    if (!(value > 0))
        return 1;
    const double exponent = std::floor(std::log(value) / 2.302585092994046);
    const double base = std::pow(10.0, exponent);
    const double fraction = value / base;
    double nice = 10;
    if (fraction <= 1)
        nice = 1;
    else if (fraction <= 2)
        nice = 2;
    else if (fraction <= 5)
        nice = 5;
    return nice * base;
}

double axisTop(const QList<double> &values)
{
    double largest = 0;
    for (double value : values)
        largest = std::max(largest, value);
    return niceCeil(largest > 0 ? largest : 1);
}

QString formatY(double value, bool revenue)
{
    if (!revenue)
        return dashboardCount(std::llround(value));
    if (value >= 1'000'000)
        return QString::number(value / 1'000'000, 'f', 1) + u'M';
    if (value >= 1'000)
        return QString::number(value / 1'000, 'f', 1) + u'k';
    return QString::number(value, 'f', 0);
}

QList<int> xLabelIndices(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return {0};
    if (count == 2)
        return {0, 1};
    return {0, count / 2, count - 1};
}

double xLabelLeft(int index, int count, double width, double labelWidth)
{
    const double left = xFor(index, count, width) - labelWidth / 2;
    const double lowest = 42;
    const double highest = kPlotLeft + plotWidth(width) - labelWidth + 2;
    // A chart too narrow for the label keeps it at the plot's left.
    return std::max(lowest, std::min(left, highest));
}

std::optional<int> hoverIndex(double x, double width, int count)
{
    if (count <= 0)
        return std::nullopt;
    const double w = plotWidth(width);
    const double step = count == 1 ? w : w / (count - 1);
    const long long nearest = std::llround((x - kPlotLeft) / step);
    return int(std::clamp<long long>(nearest, 0, count - 1));
}

QRectF readoutBox(double x, double y, double width, double textWidth, double textHeight)
{
    const double boxWidth = textWidth + 16;
    const double boxHeight = textHeight + 10;
    double left = std::max(x - boxWidth / 2, kPlotLeft);
    const double right = kPlotLeft + plotWidth(width);
    if (left + boxWidth > right)
        left = right - boxWidth;
    const double top = std::max(y - boxHeight - 10, 0.0);
    return QRectF(left, top, boxWidth, boxHeight);
}

} // namespace dashboard_trend

} // namespace kelvra
