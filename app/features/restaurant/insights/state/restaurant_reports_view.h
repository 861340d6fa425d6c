#pragma once
// What the operational reports page writes and draws, as plain functions of the report: the
// figures' texts, the period choices, the paging, the trend's bar rows and their geometry, the
// export's file name and the wording of a failure.

#include "data/models/restaurant/operational_report.h"
#include "features/restaurant/insights/state/restaurant_report_provider.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <optional>

namespace kelvra {

inline constexpr int kRestaurantReportPageRows = 25;
// The trend draws at most this many active rows.
inline constexpr int kRestaurantReportTrendRows = 31;

// "MVR 1,234.50", "MVR -3.00".
QString restaurantReportMoney(std::int64_t cents, const QString &currency);
// A whole number as an integer, else its shortest text that reads back the same.
// A number written with a fraction keeps one digit after the point: 12.0 stays 12.0.
QString restaurantReportNumber(double value, bool writtenWhole = true);
// "+12.5%", "-3%", "+0%"; "No percentage baseline" without one.
QString restaurantReportChange(const std::optional<double> &percent, bool writtenWhole = true);
// "2024-03-01 to 2024-03-07 · Indian/Maldives · MVR".
QString restaurantReportPeriodLine(const OperationalReport &report);
// "Previous 2024-02-23 to 2024-02-29: MVR 100.00 net sales · +12.5%".
QString restaurantReportComparisonLine(const OperationalReport &report);

struct RestaurantReportTile {
    QString label;
    QString value;
};
// The eight summary tiles, in order.
QList<RestaurantReportTile> restaurantReportTiles(const OperationalReport &report);
int restaurantReportTilesPerRow(int width);

// The period choices. "Today" has no from day; the last N days end on the report's today.
RestaurantReportFilter restaurantReportToday(const RestaurantReportFilter &filter);
RestaurantReportFilter restaurantReportLastDays(const RestaurantReportFilter &filter, int days,
                                                const QDate &today);
bool restaurantReportIsLastDays(const RestaurantReportFilter &filter, int days, const QDate &today);
// A picked range is taken when it covers at most 93 calendar days.
bool restaurantReportRangeFits(const QDate &first, const QDate &last);
inline QString restaurantReportRangeTooLongMessage()
{
    return QStringLiteral("Choose at most 93 days.");
}

// The page in use: the stored page held within the rows there are.
int restaurantReportPageInUse(int page, qsizetype rows);
// "60 rows · Page 3".
QString restaurantReportFooter(qsizetype rows, int pageInUse);
bool restaurantReportHasNextPage(int pageInUse, qsizetype rows);

// A cell as the table shows it: money with its currency, numbers in their plain form.
QString restaurantReportCellText(const OperationalReportColumn &column,
                                 const OperationalReportCell &cell, const QString &currency);

struct RestaurantReportBar {
    QString label;
    // |net sales| of the largest active row's; 0 when the scale is zero.
    double fraction = 0;
    QString amount;
};
struct RestaurantReportTrend {
    // More active rows than the chart draws.
    bool cut = false;
    QList<RestaurantReportBar> bars;
};
// The rows of a daily or hourly section whose net sales are not zero, the first 31 drawn.
RestaurantReportTrend restaurantReportTrend(const OperationalReportSection &section,
                                            const QString &currency);
inline QString restaurantReportTrendNote()
{
    return QStringLiteral(
        "Chart shows the first 31 active dates. The table and CSV include the full period.");
}

struct RestaurantReportBarGeometry {
    QRectF label;
    QRectF track;
    QRectF bar;
    QRectF amount;
};
inline constexpr int kRestaurantReportBarRowHeight = 24;
// Row `index` of the bar rows in a painter `width` wide: the label 85 wide, an 8 high bar
// filled to its fraction, the amount at the right.
RestaurantReportBarGeometry restaurantReportBarGeometry(int index, double fraction, int width);

// "restaurant_21_daily_2024-03-01_2024-03-07.csv", one clean file-name component whatever the
// restaurant's or section's id holds.
QString restaurantReportFileName(const QString &restaurant, const QString &section,
                                 const QDate &from, const QDate &to);

// The text of a failure: a refusal's JSON "message", else its own message ("Report request
// failed." when empty); a format error as "FormatException: ...", a state error as
// "Bad state: ...", anything else as its text.
QString restaurantReportErrorText(std::exception_ptr failure);

} // namespace kelvra
