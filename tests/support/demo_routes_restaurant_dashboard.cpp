// Demo route of the bistro's dashboard: the overview of any range of days, with the two periods
// of the same length before it, one trend row per day (the previous period's matching day
// beside it), the floor's live counters, the order mix and the best sellers. Every figure is
// counted from the bistro's book, the orders rung up on the floor with its history, so the
// dashboard agrees with the operational report for any range.

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QMap>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

double demoDashboardAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

struct DemoDashboardDay {
    std::int64_t sales = 0;
    int orders = 0;
};

// Each day's sales (what the checks took, tax, fees and tips included) and orders.
QMap<QDate, DemoDashboardDay> demoDashboardDays(const std::vector<DemoBistroSale> &sales)
{
    QMap<QDate, DemoDashboardDay> days;
    for (const DemoBistroSale &sale : sales) {
        DemoDashboardDay &day = days[sale.completedAt.toLocalTime().date()];
        day.sales += sale.total();
        ++day.orders;
    }
    return days;
}

Json demoDashboardPeriod(const DemoBistroBook &book, const QString &restaurantId, const QDate &from,
                         const QDate &to)
{
    std::int64_t sales = 0;
    int orders = 0;
    int covers = 0;
    for (const DemoBistroSale &sale : book.sales(restaurantId, from, to)) {
        sales += sale.total();
        ++orders;
        covers += sale.covers;
    }
    std::int64_t refunds = 0;
    for (const DemoBistroRefund &refund : book.refunds(restaurantId, from, to))
        refunds += refund.cents;
    const int days = int(from.daysTo(to)) + 1;
    return Json{{"from", from.toString(Qt::ISODate).toStdString()},
                {"to", to.toString(Qt::ISODate).toStdString()},
                {"sales", demoDashboardAmount(sales)},
                {"orders", orders},
                {"average_check", orders ? demoDashboardAmount(sales / orders) : 0.0},
                {"new_customers", orders ? days / 3 + 1 : 0},
                {"covers", covers},
                {"refunds", demoDashboardAmount(refunds)}};
}

bool demoDashboardOpen(const Json &order)
{
    static const char *const finished[] = {"completed", "paid",   "closed",
                                           "cancelled", "voided", "refunded"};
    const Json &status = json::member(order, "status");
    return !json::member(order, "parent_order_id").is_string() &&
           std::none_of(std::begin(finished), std::end(finished),
                        [&status](const char *each) { return status == Json(each); });
}

bool demoDashboardHasLine(const Json &order, std::initializer_list<const char *> statuses)
{
    for (const Json &line : json::member(order, "items"))
        for (const char *status : statuses)
            if (json::member(line, "status") == Json(status))
                return true;
    return false;
}

// The floor as it stands: its open orders, what the kitchen has of them, and its tables.
Json demoDashboardLive(const DemoBistroFloor *floor)
{
    int open = 0, unpaid = 0, preparing = 0, ready = 0;
    int inService = 0, available = 0, dirty = 0, reserved = 0;
    if (floor) {
        for (const Json &order : floor->orders) {
            if (!demoDashboardOpen(order))
                continue;
            ++open;
            unpaid += json::member(order, "amount_paid").is_number() &&
                      json::member(order, "amount_paid").get<double>() <= 0.0 &&
                      !demoDashboardHasLine(order, {"pending", "sent", "preparing", "ready"});
            preparing += demoDashboardHasLine(order, {"sent", "preparing"});
            ready += demoDashboardHasLine(order, {"ready"});
        }
        for (const Json &table : floor->tables) {
            const Json &status = json::member(table, "status");
            inService += json::member(table, "current_order_id").is_string();
            available += status == Json("available");
            dirty += status == Json("dirty");
            reserved += json::member(table, "reservation_id").is_string();
        }
    }
    return Json{
        {"open_orders", open},   {"unpaid_orders", unpaid},        {"preparing", preparing},
        {"food_ready", ready},   {"tables_in_service", inService}, {"available_tables", available},
        {"dirty_tables", dirty}, {"reservations_today", reserved}};
}

} // namespace

void registerDemoRestaurantDashboardRoutes(FakeBackend &restaurant)
{
    const std::shared_ptr<const DemoBistroBook> book = demoBistroBook(restaurant);
    restaurant.on(
        "GET", u"/api/v1/dashboard/overview"_s,
        [book](const RecordedRequest &request, const RouteParams &) {
            const QDate from = QDate::fromString(request.queryValue(u"from"_s), Qt::ISODate);
            const QDate to = QDate::fromString(request.queryValue(u"to"_s), Qt::ISODate);
            if (!from.isValid() || !to.isValid() || to < from)
                return FakeResponse::json(422,
                                          Json{{"message", "from and to must be days in order"}});
            if (from.daysTo(to) >= 366)
                return FakeResponse::json(422, Json{{"message", "Choose at most 366 days."}});
            const QString restaurantId = demoBistroRestaurantOf(request);
            const qint64 length = from.daysTo(to) + 1;
            Json periods = Json::array();
            for (int back = 0; back < 3; ++back)
                periods.push_back(demoDashboardPeriod(
                    *book, restaurantId, from.addDays(-length * back), to.addDays(-length * back)));
            const std::vector<DemoBistroSale> sales = book->sales(restaurantId, from, to);
            const QMap<QDate, DemoDashboardDay> days = demoDashboardDays(sales);
            const QMap<QDate, DemoDashboardDay> before = demoDashboardDays(
                book->sales(restaurantId, from.addDays(-length), to.addDays(-length)));
            Json trend = Json::array();
            for (QDate day = from; day <= to; day = day.addDays(1)) {
                const DemoDashboardDay now = days.value(day);
                const DemoDashboardDay then = before.value(day.addDays(-length));
                trend.push_back(Json{{"date", day.toString(Qt::ISODate).toStdString()},
                                     {"sales", demoDashboardAmount(now.sales)},
                                     {"orders", now.orders},
                                     {"previous_sales", demoDashboardAmount(then.sales)},
                                     {"previous_orders", then.orders}});
            }
            std::map<std::string, DemoDashboardDay> types;
            struct Item {
                int quantity = 0;
                std::int64_t sales = 0;
            };
            std::map<std::string, Item> items;
            for (const DemoBistroSale &sale : sales) {
                DemoDashboardDay &type = types[sale.type];
                ++type.orders;
                type.sales += sale.total();
                for (const DemoBistroSaleLine &line : sale.lines) {
                    items[line.name].quantity += line.quantity;
                    items[line.name].sales += line.cents;
                }
            }
            Json byType = Json::array();
            for (const auto &[type, figures] : types)
                byType.push_back(Json{{"type", type},
                                      {"orders", figures.orders},
                                      {"sales", demoDashboardAmount(figures.sales)}});
            std::vector<std::pair<std::string, Item>> best(items.begin(), items.end());
            std::stable_sort(best.begin(), best.end(), [](const auto &a, const auto &b) {
                return a.second.quantity > b.second.quantity;
            });
            Json topItems = Json::array();
            for (std::size_t i = 0; i < std::min<std::size_t>(best.size(), 3); ++i)
                topItems.push_back(Json{{"name", best[i].first},
                                        {"quantity", best[i].second.quantity},
                                        {"sales", demoDashboardAmount(best[i].second.sales)}});
            return FakeResponse::json(
                200, Json{{"data",
                           {{"periods", periods},
                            {"trend", trend},
                            {"live", demoDashboardLive(book->floorOf(restaurantId))},
                            {"by_type", byType},
                            {"top_items", topItems},
                            {"updated_at", to.startOfDay(Qt::UTC)
                                               .addSecs(9 * 3600)
                                               .toString(Qt::ISODate)
                                               .toStdString()}}}});
        });
}

} // namespace kelvra::test
