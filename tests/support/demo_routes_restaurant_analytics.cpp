// Demo routes of the bistro's analytics for any range of days: the figures grow with the days
// asked for, 24 hourly rows with a lunch and a dinner peak, the payment mix, a dozen top
// sellers, a menu-engineering matrix of every kind and the labour summary. A range whose days
// do not read, or whose start is after its end, is refused as the server does.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

// The days of the asked range, both included; none when it does not read.
int demoAnalyticsDays(const RecordedRequest &request)
{
    const QDate from = QDate::fromString(request.queryValue(u"start_date"_s), u"yyyy-MM-dd"_s);
    const QDate to = QDate::fromString(request.queryValue(u"end_date"_s), u"yyyy-MM-dd"_s);
    if (!from.isValid() || !to.isValid() || from > to)
        return 0;
    return int(from.daysTo(to)) + 1;
}

Json demoAnalyticsHours(int days)
{
    static const double shape[24] = {0,   0,   0,  0,  0,  0,   10,  35,  60,  45, 50, 140,
                                     210, 160, 70, 40, 55, 120, 230, 260, 190, 95, 30, 0};
    Json hours = Json::array();
    for (int hour = 0; hour < 24; ++hour)
        hours.push_back({{"hour", hour},
                         {"revenue", shape[hour] * days},
                         {"orders", int(shape[hour] / 20) * days}});
    return hours;
}

Json demoAnalyticsTopSellers(int days)
{
    const struct {
        const char *name;
        int perDay;
        double price;
    } items[] = {
        {"Tuna steak", 14, 185},   {"Mas huni", 22, 45},       {"Chicken curry", 11, 120},
        {"Garudhiya", 9, 95},      {"Fried rice", 12, 85},     {"Reef fish grill", 6, 210},
        {"Coconut shake", 18, 40}, {"Lime juice", 25, 25},     {"Club sandwich", 7, 110},
        {"Octopus salad", 4, 160}, {"Banana fritters", 8, 35}, {"Iced coffee", 10, 38},
    };
    Json sellers = Json::array();
    for (const auto &item : items)
        sellers.push_back({{"name", item.name},
                           {"quantity", item.perDay * days},
                           {"revenue", item.perDay * days * item.price}});
    return sellers;
}

Json demoAnalyticsMatrix()
{
    const auto item = [](const char *name, const char *kind) {
        return Json{{"name", name}, {"classification", kind}};
    };
    return Json{
        {"stars",
         {item("Tuna steak", "star"), item("Mas huni", "star"), item("Coconut shake", "star")}},
        {"plow_horses", {item("Fried rice", "plow_horse"), item("Lime juice", "plow_horse")}},
        {"puzzles", {item("Reef fish grill", "puzzle"), item("Octopus salad", "puzzle")}},
        {"dogs", {item("Club sandwich", "dog")}}};
}

using DemoAnalyticsAnswer = std::function<Json(int days)>;

} // namespace

void registerDemoRestaurantAnalyticsRoutes(FakeBackend &restaurant)
{
    const auto route = [&restaurant](const char *path, DemoAnalyticsAnswer answer) {
        restaurant.on("GET", u"/api/v1/analytics-v2/"_s + QString::fromLatin1(path),
                      demoBistroRoute([answer = std::move(answer)](const RecordedRequest &request,
                                                                   const RouteParams &) {
                          const int days = demoAnalyticsDays(request);
                          if (days == 0)
                              return FakeResponse::json(
                                  422, Json{{"message", "The date range is not valid."}});
                          return FakeResponse::json(200, Json{{"data", answer(days)}});
                      }));
    };
    route("sales/summary", [](int days) {
        const double gross = 2310.0 * days;
        const int orders = 42 * days;
        return Json{{"revenue", {{"gross", gross}, {"net", gross * 0.92}}},
                    {"orders", {{"total", orders}}},
                    {"averages", {{"check", gross / orders}}},
                    {"refunds_total", 35.5 * days}};
    });
    route("sales/hourly-pattern", [](int days) {
        return Json{{"hourly_data", demoAnalyticsHours(days)}};
    });
    route("sales/day-of-week", [](int days) {
        Json week = Json::array();
        for (const char *day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
            week.push_back({{"day", day}, {"revenue", 330.0 * days}});
        return Json{{"data", week}};
    });
    route("sales/payments", [](int days) {
        return Json{
            {"by_method",
             {{{"method", "cash"}, {"percentage", 38.5}, {"amount", 889.35 * days}},
              {{"method", "card"}, {"percentage", 51.5}, {"amount", 1189.65 * days}},
              {{"method", "bank_transfer"}, {"percentage", 10}, {"amount", 231.0 * days}}}}};
    });
    route("menu/performance", [](int days) {
        return Json{{"top_sellers", demoAnalyticsTopSellers(days)}};
    });
    route("menu/engineering", [](int) { return Json{{"matrix", demoAnalyticsMatrix()}}; });
    route("labor/summary", [](int days) {
        return Json{{"hours", {{"total", 86.5 * days}}},
                    {"cost", {{"total", 540.4 * days}}},
                    {"metrics", {{"labor_percentage", 23.4}}}};
    });
}

} // namespace kelvra::test
