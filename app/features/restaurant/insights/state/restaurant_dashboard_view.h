#pragma once
// What the restaurant dashboard shows of an overview, without widgets: the six figure cards,
// the peak line, the period cards, the live chips with the page each leads to, the order mix
// and best sellers, and the trend chart's geometry (scale, grid labels, points).

#include "data/models/restaurant/restaurant_dashboard_overview.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// "MVR 1,234.50": the code, a blank, grouped with two decimals; "MVR" when there is no code.
QString restaurantDashboardMoney(std::int64_t cents, const QString &currency);
// A count as a whole number, its fraction cut off.
QString restaurantDashboardWhole(double count);
// The percent change of the sales against the period before; none when that sold nothing.
std::optional<double> restaurantDashboardChange(std::int64_t currentCents,
                                                std::int64_t previousCents);

struct RestaurantDashboardCard {
    QString label;
    QString value;
    QString detail;
};
// "Paid sales", "Orders", "Average check", "New customers", "Dine-in covers", "Refunds", from
// the first period against the second.
QList<RestaurantDashboardCard> restaurantDashboardCards(const RestaurantDashboardOverview &overview,
                                                        const QString &currency);

// "Peak daily revenue: MVR 1,250.00" or "Peak daily orders: 42".
QString restaurantDashboardPeak(const RestaurantDashboardOverview &overview, bool orders,
                                const QString &currency);
// The chart's current and previous series: order counts, or sales in the currency's unit.
QList<double> restaurantDashboardSeries(const RestaurantDashboardOverview &overview, bool orders,
                                        bool previous);

struct RestaurantDashboardPeriodCard {
    // "Current", "Previous", "2 periods ago".
    QString title;
    // The days as sent, joined by " - ".
    QString days;
    QString sales;
    // "40 orders - 52 dine-in covers".
    QString counts;
};
QList<RestaurantDashboardPeriodCard>
restaurantDashboardPeriodCards(const RestaurantDashboardOverview &overview,
                               const QString &currency);

struct RestaurantDashboardLiveChip {
    // "In kitchen: 3".
    QString label;
    // The home's page it leads to: "orders", "kds", "floor" or "reservations".
    QString page;
};
QList<RestaurantDashboardLiveChip>
restaurantDashboardLiveChips(const RestaurantDashboardLive &live);

struct RestaurantDashboardListRow {
    QString title;
    QString subtitle;
    QString trailing;
};
// "take out", "12 orders", "MVR 480.00".
QList<RestaurantDashboardListRow>
restaurantDashboardOrderMix(const RestaurantDashboardOverview &overview, const QString &currency);
// "Mas huni", "3 sold", "MVR 96.00".
QList<RestaurantDashboardListRow>
restaurantDashboardTopItems(const RestaurantDashboardOverview &overview, const QString &currency);

// The trend chart on a canvas of `width` × `height`: 42 units of scale labels at the left.
struct RestaurantTrendGeometry {
    double top = 4;
    QRectF plot;
    // The five grid lines, top first, and their labels ("10.0k", "7.5k", ..., "0").
    QList<double> gridY;
    QStringList gridLabels;
    QList<QPointF> current;
    QList<QPointF> previous;
};
RestaurantTrendGeometry restaurantTrendGeometry(const QList<double> &current,
                                                const QList<double> &previous, double width,
                                                double height);
// A grid value: one decimal and "k" from 1000, else rounded to a whole number.
QString restaurantTrendLabel(double value);

} // namespace kelvra
