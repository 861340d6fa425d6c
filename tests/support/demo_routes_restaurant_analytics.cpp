// Demo routes of the bistro's analytics for any range of days, counted from the bistro's book
// (its history and what the floor has sold), so they agree with the dashboard and the
// operational report: the revenue and orders, 24 hourly rows, the weekdays, the payment mix,
// the best sellers of the menu, a menu-engineering matrix of what sold and the labour summary
// against the revenue. A range whose days do not read, or whose start is after its end, is
// refused as the server does.

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct DemoAnalyticsRange {
    QDate from;
    QDate to;
    int days() const { return int(from.daysTo(to)) + 1; }
};

// The asked range, both days included; none when it does not read.
std::optional<DemoAnalyticsRange> demoAnalyticsRange(const RecordedRequest &request)
{
    const QDate from = QDate::fromString(request.queryValue(u"start_date"_s), u"yyyy-MM-dd"_s);
    const QDate to = QDate::fromString(request.queryValue(u"end_date"_s), u"yyyy-MM-dd"_s);
    if (!from.isValid() || !to.isValid() || from > to || from.daysTo(to) >= 366)
        return std::nullopt;
    return DemoAnalyticsRange{from, to};
}

double demoAnalyticsAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

struct DemoAnalyticsBook {
    DemoAnalyticsRange range;
    std::vector<DemoBistroSale> sales;
    std::vector<DemoBistroRefund> refunds;

    std::int64_t gross() const
    {
        std::int64_t sum = 0;
        for (const DemoBistroSale &sale : sales)
            sum += sale.total();
        return sum;
    }
};

Json demoAnalyticsSummary(const DemoAnalyticsBook &book)
{
    std::int64_t net = 0;
    for (const DemoBistroSale &sale : book.sales)
        net += sale.netSales();
    std::int64_t refunded = 0;
    for (const DemoBistroRefund &refund : book.refunds)
        refunded += refund.cents;
    const std::int64_t gross = book.gross();
    const int orders = int(book.sales.size());
    return Json{
        {"revenue", {{"gross", demoAnalyticsAmount(gross)}, {"net", demoAnalyticsAmount(net)}}},
        {"orders", {{"total", orders}}},
        {"averages", {{"check", orders ? demoAnalyticsAmount(gross / orders) : 0.0}}},
        {"refunds_total", demoAnalyticsAmount(refunded)}};
}

Json demoAnalyticsHours(const DemoAnalyticsBook &book)
{
    std::array<std::int64_t, 24> revenue{};
    std::array<int, 24> orders{};
    for (const DemoBistroSale &sale : book.sales) {
        const int hour = sale.completedAt.toLocalTime().time().hour();
        revenue[hour] += sale.total();
        ++orders[hour];
    }
    Json hours = Json::array();
    for (int hour = 0; hour < 24; ++hour)
        hours.push_back({{"hour", hour},
                         {"revenue", demoAnalyticsAmount(revenue[hour])},
                         {"orders", orders[hour]}});
    return Json{{"hourly_data", hours}};
}

Json demoAnalyticsWeekdays(const DemoAnalyticsBook &book)
{
    std::array<std::int64_t, 7> revenue{};
    for (const DemoBistroSale &sale : book.sales)
        revenue[sale.completedAt.toLocalTime().date().dayOfWeek() - 1] += sale.total();
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    Json week = Json::array();
    for (int day = 0; day < 7; ++day)
        week.push_back({{"day", names[day]}, {"revenue", demoAnalyticsAmount(revenue[day])}});
    return Json{{"data", week}};
}

Json demoAnalyticsPayments(const DemoAnalyticsBook &book)
{
    std::map<std::string, std::int64_t> methods;
    std::int64_t all = 0;
    for (const DemoBistroSale &sale : book.sales)
        for (const DemoBistroTender &tender : sale.tenders) {
            methods[tender.method] += tender.cents;
            all += tender.cents;
        }
    Json byMethod = Json::array();
    for (const auto &[method, cents] : methods)
        byMethod.push_back(
            {{"method", method},
             {"percentage", all ? std::round(double(cents) * 1000.0 / double(all)) / 10.0 : 0.0},
             {"amount", demoAnalyticsAmount(cents)}});
    return Json{{"by_method", byMethod}};
}

struct DemoAnalyticsItem {
    std::string name;
    int quantity = 0;
    std::int64_t revenue = 0;
};

// What each menu item sold in the range, the most sold first.
std::vector<DemoAnalyticsItem> demoAnalyticsItems(const DemoAnalyticsBook &book)
{
    std::map<std::string, DemoAnalyticsItem> byName;
    for (const DemoBistroSale &sale : book.sales)
        for (const DemoBistroSaleLine &line : sale.lines) {
            DemoAnalyticsItem &item = byName[line.name];
            item.name = line.name;
            item.quantity += line.quantity;
            item.revenue += line.cents;
        }
    std::vector<DemoAnalyticsItem> items;
    for (auto &[name, item] : byName)
        items.push_back(std::move(item));
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.quantity > b.quantity; });
    return items;
}

Json demoAnalyticsTopSellers(const DemoAnalyticsBook &book)
{
    Json sellers = Json::array();
    for (const DemoAnalyticsItem &item : demoAnalyticsItems(book)) {
        if (sellers.size() == 12)
            break;
        sellers.push_back({{"name", item.name},
                           {"quantity", item.quantity},
                           {"revenue", demoAnalyticsAmount(item.revenue)}});
    }
    return Json{{"top_sellers", sellers}};
}

// Each item sold: popular when it sold at least the average quantity, profitable when each
// one brought at least the average of what one item brought.
Json demoAnalyticsMatrix(const DemoAnalyticsBook &book)
{
    const std::vector<DemoAnalyticsItem> items = demoAnalyticsItems(book);
    Json matrix{{"stars", Json::array()},
                {"plow_horses", Json::array()},
                {"puzzles", Json::array()},
                {"dogs", Json::array()}};
    if (items.empty())
        return matrix;
    double quantity = 0;
    double each = 0;
    for (const DemoAnalyticsItem &item : items) {
        quantity += item.quantity;
        each += item.quantity ? double(item.revenue) / item.quantity : 0.0;
    }
    quantity /= double(items.size());
    each /= double(items.size());
    for (const DemoAnalyticsItem &item : items) {
        const bool popular = item.quantity >= quantity;
        const bool profitable = item.quantity && double(item.revenue) / item.quantity >= each;
        const char *kind =
            popular ? (profitable ? "star" : "plow_horse") : (profitable ? "puzzle" : "dog");
        const char *list =
            popular ? (profitable ? "stars" : "plow_horses") : (profitable ? "puzzles" : "dogs");
        matrix[list].push_back(Json{{"name", item.name}, {"classification", kind}});
    }
    return matrix;
}

// Two servers and a cook on each day, against the net sales of the range.
Json demoAnalyticsLabour(const DemoAnalyticsBook &book)
{
    std::int64_t net = 0;
    for (const DemoBistroSale &sale : book.sales)
        net += sale.netSales();
    const double hours = 26.5 * book.range.days();
    const std::int64_t cost = std::llround(hours * 4500);
    return Json{{"hours", {{"total", hours}}},
                {"cost", {{"total", demoAnalyticsAmount(cost)}}},
                {"metrics",
                 {{"labor_percentage",
                   net ? std::round(double(cost) * 1000.0 / double(net)) / 10.0 : 0.0}}}};
}

using DemoAnalyticsAnswer = std::function<Json(const DemoAnalyticsBook &)>;

} // namespace

void registerDemoRestaurantAnalyticsRoutes(FakeBackend &restaurant)
{
    const std::shared_ptr<const DemoBistroBook> book = demoBistroBook(restaurant);
    const auto route = [&restaurant, book](const char *path, DemoAnalyticsAnswer answer) {
        restaurant.on(
            "GET", u"/api/v1/analytics-v2/"_s + QString::fromLatin1(path),
            demoBistroRoute([book, answer = std::move(answer)](const RecordedRequest &request,
                                                               const RouteParams &) {
                const std::optional<DemoAnalyticsRange> range = demoAnalyticsRange(request);
                if (!range)
                    return FakeResponse::json(422,
                                              Json{{"message", "The date range is not valid."}});
                const QString restaurantId = demoBistroRestaurantOf(request);
                const DemoAnalyticsBook asked{*range,
                                              book->sales(restaurantId, range->from, range->to),
                                              book->refunds(restaurantId, range->from, range->to)};
                return FakeResponse::json(200, Json{{"data", answer(asked)}});
            }));
    };
    route("sales/summary", demoAnalyticsSummary);
    route("sales/hourly-pattern", demoAnalyticsHours);
    route("sales/day-of-week", demoAnalyticsWeekdays);
    route("sales/payments", demoAnalyticsPayments);
    route("menu/performance", demoAnalyticsTopSellers);
    route("menu/engineering", [](const DemoAnalyticsBook &asked) {
        return Json{{"matrix", demoAnalyticsMatrix(asked)}};
    });
    route("labor/summary", demoAnalyticsLabour);
}

} // namespace kelvra::test
