// Demo route of the bistro's dashboard: the overview of any range of days, with the two periods
// of the same length before it, one trend row per day (the previous period's matching day
// beside it), the floor's live counters, the order mix and the best sellers. The figures follow
// from the days themselves, so a range reads the same on every run.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

// A day's sales and orders: a weekly rhythm with a busier weekend.
std::pair<double, int> demoBistroDay(const QDate &day)
{
    const int weekday = day.dayOfWeek();
    const int orders = 28 + (weekday >= 5 ? 14 : 0) + (day.day() % 7);
    const double sales = std::round(orders * (31.5 + (day.dayOfYear() % 5)) * 100) / 100;
    return {sales, orders};
}

Json demoBistroPeriod(const QDate &from, const QDate &to)
{
    double sales = 0;
    int orders = 0;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const auto [daySales, dayOrders] = demoBistroDay(day);
        sales += daySales;
        orders += dayOrders;
    }
    const int days = int(from.daysTo(to)) + 1;
    return Json{{"from", from.toString(Qt::ISODate).toStdString()},
                {"to", to.toString(Qt::ISODate).toStdString()},
                {"sales", std::round(sales * 100) / 100},
                {"orders", orders},
                {"average_check", orders ? std::round(sales / orders * 100) / 100 : 0.0},
                {"new_customers", days / 3 + 1},
                {"covers", orders * 2 + days},
                {"refunds", std::round(days * 12.5 * 100) / 100}};
}

} // namespace

void registerDemoRestaurantDashboardRoutes(FakeBackend &restaurant)
{
    restaurant.on(
        "GET", u"/api/v1/dashboard/overview"_s,
        [](const RecordedRequest &request, const RouteParams &) {
            const QDate from = QDate::fromString(request.queryValue(u"from"_s), Qt::ISODate);
            const QDate to = QDate::fromString(request.queryValue(u"to"_s), Qt::ISODate);
            if (!from.isValid() || !to.isValid() || to < from)
                return FakeResponse::json(422,
                                          Json{{"message", "from and to must be days in order"}});
            const qint64 length = from.daysTo(to) + 1;
            Json periods = Json::array();
            for (int back = 0; back < 3; ++back)
                periods.push_back(
                    demoBistroPeriod(from.addDays(-length * back), to.addDays(-length * back)));
            Json trend = Json::array();
            for (QDate day = from; day <= to; day = day.addDays(1)) {
                const auto [sales, orders] = demoBistroDay(day);
                const auto [previousSales, previousOrders] = demoBistroDay(day.addDays(-length));
                trend.push_back(Json{{"date", day.toString(Qt::ISODate).toStdString()},
                                     {"sales", sales},
                                     {"orders", orders},
                                     {"previous_sales", previousSales},
                                     {"previous_orders", previousOrders}});
            }
            const Json live{{"open_orders", 5},  {"unpaid_orders", 2},     {"preparing", 3},
                            {"food_ready", 1},   {"tables_in_service", 4}, {"available_tables", 6},
                            {"dirty_tables", 2}, {"reservations_today", 3}};
            const Json byType =
                Json::array({Json{{"type", "dine_in"}, {"orders", 64}, {"sales", 2450.75}},
                             Json{{"type", "take_out"}, {"orders", 21}, {"sales", 612.4}},
                             Json{{"type", "delivery"}, {"orders", 9}, {"sales", 388}}});
            const Json topItems =
                Json::array({Json{{"name", "Grilled reef fish"}, {"quantity", 38}, {"sales", 1178}},
                             Json{{"name", "Mas huni breakfast"}, {"quantity", 31}, {"sales", 465}},
                             Json{{"name", "Garudhiya"}, {"quantity", 22}, {"sales", 396}}});
            return FakeResponse::json(200, Json{{"data",
                                                 {{"periods", periods},
                                                  {"trend", trend},
                                                  {"live", live},
                                                  {"by_type", byType},
                                                  {"top_items", topItems},
                                                  {"updated_at", to.startOfDay(Qt::UTC)
                                                                     .addSecs(9 * 3600)
                                                                     .toString(Qt::ISODate)
                                                                     .toStdString()}}}});
        });
}

} // namespace kelvra::test
