#include "features/restaurant/insights/state/restaurant_dashboard_view.h"

#include "foundation/utils/format/formatting.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const RestaurantDashboardPeriod &periodAt(const RestaurantDashboardOverview &overview, int index)
{
    static const RestaurantDashboardPeriod none;
    return index < overview.periods.size() ? overview.periods[index] : none;
}

QList<QPointF> trendPoints(const QList<double> &values, const QRectF &plot, double top)
{
    QList<QPointF> points;
    const qsizetype n = values.size();
    points.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = n == 1 ? plot.left() + plot.width() / 2
                                : plot.left() + double(i) * plot.width() / double(n - 1);
        const double y = plot.bottom() - values[i] / top * plot.height();
        points.append(QPointF(x, y));
    }
    return points;
}

} // namespace

QString restaurantDashboardMoney(std::int64_t cents, const QString &currency)
{
    const QString code =
        currency.trimmed().isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency.trimmed();
    return code + u' ' + formatAmountSeparatedCents(cents, u","_s, u"."_s);
}

QString restaurantDashboardWhole(double count)
{
    if (!std::isfinite(count))
        return u"0"_s;
    return QString::number(static_cast<qint64>(std::trunc(count)));
}

std::optional<double> restaurantDashboardChange(std::int64_t currentCents,
                                                std::int64_t previousCents)
{
    if (previousCents <= 0)
        return std::nullopt;
    return double(currentCents - previousCents) / double(previousCents) * 100.0;
}

QList<RestaurantDashboardCard> restaurantDashboardCards(const RestaurantDashboardOverview &overview,
                                                        const QString &currency)
{
    const RestaurantDashboardPeriod &current = periodAt(overview, 0);
    const RestaurantDashboardPeriod &previous = periodAt(overview, 1);
    QString salesDetail = u"Tax/fees included"_s;
    if (const std::optional<double> change =
            restaurantDashboardChange(current.salesCents, previous.salesCents)) {
        salesDetail = (*change >= 0 ? u"+"_s : QString()) + QString::number(*change, 'f', 1) +
                      u"% vs previous"_s;
    }
    return {
        {u"Paid sales"_s, restaurantDashboardMoney(current.salesCents, currency), salesDetail},
        {u"Orders"_s, restaurantDashboardWhole(current.orders), u"Completed in period"_s},
        {u"Average check"_s, restaurantDashboardMoney(current.averageCheckCents, currency),
         u"Per completed order"_s},
        {u"New customers"_s, restaurantDashboardWhole(current.newCustomers),
         u"Registered in period"_s},
        {u"Dine-in covers"_s, restaurantDashboardWhole(current.covers),
         u"Guests on completed checks"_s},
        {u"Refunds"_s, restaurantDashboardMoney(current.refundsCents, currency),
         u"Recorded in period"_s},
    };
}

QString restaurantDashboardPeak(const RestaurantDashboardOverview &overview, bool orders,
                                const QString &currency)
{
    if (orders) {
        double peak = 0;
        for (const RestaurantDashboardTrendDay &day : overview.trend)
            peak = std::max(peak, day.orders);
        return u"Peak daily orders: "_s + restaurantDashboardWhole(peak);
    }
    std::int64_t peak = 0;
    for (const RestaurantDashboardTrendDay &day : overview.trend)
        peak = std::max(peak, day.salesCents);
    return u"Peak daily revenue: "_s + restaurantDashboardMoney(peak, currency);
}

QList<double> restaurantDashboardSeries(const RestaurantDashboardOverview &overview, bool orders,
                                        bool previous)
{
    QList<double> values;
    values.reserve(overview.trend.size());
    for (const RestaurantDashboardTrendDay &day : overview.trend) {
        if (orders)
            values.append(previous ? day.previousOrders : day.orders);
        else // a point's height only: the money itself stays in cents
            values.append(centsToDouble(previous ? day.previousSalesCents : day.salesCents));
    }
    return values;
}

QList<RestaurantDashboardPeriodCard>
restaurantDashboardPeriodCards(const RestaurantDashboardOverview &overview, const QString &currency)
{
    QList<RestaurantDashboardPeriodCard> cards;
    for (qsizetype i = 0; i < overview.periods.size(); ++i) {
        const RestaurantDashboardPeriod &period = overview.periods[i];
        const QString title = i == 0 ? u"Current"_s : i == 1 ? u"Previous"_s : u"2 periods ago"_s;
        cards.append({title, period.from + u" - "_s + period.to,
                      restaurantDashboardMoney(period.salesCents, currency),
                      restaurantDashboardWhole(period.orders) + u" orders - "_s +
                          restaurantDashboardWhole(period.covers) + u" dine-in covers"_s});
    }
    return cards;
}

QList<RestaurantDashboardLiveChip> restaurantDashboardLiveChips(const RestaurantDashboardLive &live)
{
    const struct {
        const char *label;
        double value;
        const char *page;
    } chips[] = {
        {"Open orders", live.openOrders, "orders"},
        {"Unpaid", live.unpaidOrders, "orders"},
        {"In kitchen", live.preparing, "kds"},
        {"Food ready", live.foodReady, "kds"},
        {"Tables in service", live.tablesInService, "floor"},
        {"Available tables", live.availableTables, "floor"},
        {"Need cleaning", live.dirtyTables, "floor"},
        {"Reservations today", live.reservationsToday, "reservations"},
    };
    QList<RestaurantDashboardLiveChip> out;
    for (const auto &chip : chips)
        out.append(
            {QString::fromLatin1(chip.label) + u": "_s + restaurantDashboardWhole(chip.value),
             QString::fromLatin1(chip.page)});
    return out;
}

QList<RestaurantDashboardListRow>
restaurantDashboardOrderMix(const RestaurantDashboardOverview &overview, const QString &currency)
{
    QList<RestaurantDashboardListRow> rows;
    for (const RestaurantDashboardOrderType &type : overview.byType) {
        QString title = type.type;
        title.replace(u'_', u' ');
        rows.append({title, QString::number(type.orders) + u" orders"_s,
                     restaurantDashboardMoney(type.salesCents, currency)});
    }
    return rows;
}

QList<RestaurantDashboardListRow>
restaurantDashboardTopItems(const RestaurantDashboardOverview &overview, const QString &currency)
{
    QList<RestaurantDashboardListRow> rows;
    for (const RestaurantDashboardTopItem &item : overview.topItems) {
        const double sold = std::isfinite(item.quantity) ? std::round(item.quantity) : 0;
        rows.append({item.name, QString::number(static_cast<qint64>(sold)) + u" sold"_s,
                     restaurantDashboardMoney(item.salesCents, currency)});
    }
    return rows;
}

QString restaurantTrendLabel(double value)
{
    if (value >= 1000)
        return QString::number(value / 1000, 'f', 1) + u"k"_s;
    return QString::number(static_cast<qint64>(std::llround(value)));
}

RestaurantTrendGeometry restaurantTrendGeometry(const QList<double> &current,
                                                const QList<double> &previous, double width,
                                                double height)
{
    RestaurantTrendGeometry geometry;
    double top = 4;
    for (const QList<double> *series : {&current, &previous})
        for (double value : *series)
            if (std::isfinite(value))
                top = std::max(top, value);
    geometry.top = top;
    geometry.plot = QRectF(42, 8, std::max(0.0, width - 42), std::max(0.0, height - 16));
    for (int i = 0; i <= 4; ++i) {
        geometry.gridY.append(8 + i * geometry.plot.height() / 4);
        geometry.gridLabels.append(restaurantTrendLabel((4 - i) * top / 4));
    }
    geometry.current = trendPoints(current, geometry.plot, top);
    geometry.previous = trendPoints(previous, geometry.plot, top);
    return geometry;
}

} // namespace kelvra
