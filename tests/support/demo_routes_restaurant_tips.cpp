// Demo routes of the bistro's tips: the tips of the last ten days up to `today` (a few a day,
// card and cash, for the servers on the floor), their totals and the evening's tip pool with
// its saved staff allocations, all for the days asked for. Distributing the pending pool
// records it once: a repeated "Idempotency-Key" answers its first result again.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoTipsBook {
    Json tips = Json::array();
    Json pools = Json::array();
    // Idempotency-Key → the answer's body.
    QHash<QString, Json> distributions;
};

struct DemoTipServer {
    int staffNumber;
    const char *name;
};

const DemoTipServer kDemoTipServers[] = {
    {601, "Fathimath Zahir"}, {602, "Ahmed Rizwan"}, {603, "Aminath Leena"}};

Json demoTipsAllocation(int staffNumber, const char *name, double amount)
{
    return Json{{"staff_id", demo::bistroStaffId(staffNumber).toStdString()},
                {"staff_name", name},
                {"amount", amount}};
}

std::shared_ptr<DemoTipsBook> demoTipsBook(const QDate &today)
{
    auto book = std::make_shared<DemoTipsBook>();
    int number = 0;
    for (int back = 9; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        const int count = 1 + (back % 3);
        for (int i = 0; i < count; ++i) {
            ++number;
            const DemoTipServer &server = kDemoTipServers[(number + i) % 3];
            const QString at = day.toString(u"yyyy-MM-dd"_s) +
                               QStringLiteral("T%1:%2:00").arg(12 + 3 * i).arg(10 + number % 40);
            const double amount = 15 + (number * 7) % 40 + (number % 2 ? 0.5 : 0);
            book->tips.push_back(
                Json{{"id", QStringLiteral("tip-%1").arg(number).toStdString()},
                     {"amount", amount},
                     {"staff_id", demo::bistroStaffId(server.staffNumber).toStdString()},
                     {"staff_name", server.name},
                     {"order_id", QStringLiteral("ord-%1").arg(4100 + number).toStdString()},
                     {"type", number % 3 == 0 ? "cash" : "card"},
                     {"created_at", at.toStdString()}});
        }
    }
    book->pools.push_back(
        Json{{"id", "pool-dinner-1"},
             {"date", (today.toString(u"yyyy-MM-dd"_s) + u"T00:00:00Z"_s).toStdString()},
             {"shift_type", "Dinner"},
             {"status", "pending"},
             {"total_amount", 180},
             {"distribution", Json::array({demoTipsAllocation(601, "Fathimath Zahir", 80),
                                           demoTipsAllocation(602, "Ahmed Rizwan", 60),
                                           demoTipsAllocation(603, "Aminath Leena", 40)})}});
    return book;
}

// The day of a "yyyy-MM-dd…" text.
QString demoTipsDay(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).left(10)
                             : QString();
}

// The entries whose day under `key` is within the query's range; 422 without one.
std::optional<Json> demoTipsInRange(const Json &entries, const char *key,
                                    const RecordedRequest &request)
{
    const QString start = request.queryValue(u"start_date"_s);
    const QString end = request.queryValue(u"end_date"_s);
    if (start.isEmpty() || end.isEmpty())
        return std::nullopt;
    Json out = Json::array();
    for (const Json &entry : entries) {
        const QString day = demoTipsDay(json::member(entry, key));
        if (day >= start && day <= end)
            out.push_back(entry);
    }
    return out;
}

FakeResponse demoTipsRangeMissing()
{
    return FakeResponse::json(422, Json{{"message", "start_date and end_date are required."}});
}

} // namespace

void registerDemoRestaurantTipsRoutes(FakeBackend &restaurant, const QDate &today)
{
    const std::shared_ptr<DemoTipsBook> book = demoTipsBook(today);
    restaurant.on("GET", u"/api/v1/tips"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<Json> tips =
                          demoTipsInRange(book->tips, "created_at", request);
                      if (!tips)
                          return demoTipsRangeMissing();
                      return FakeResponse::json(200, Json{{"data", *tips}});
                  }));
    restaurant.on(
        "GET", u"/api/v1/tips/summary"_s,
        demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
            const std::optional<Json> tips = demoTipsInRange(book->tips, "created_at", request);
            if (!tips)
                return demoTipsRangeMissing();
            double total = 0;
            for (const Json &tip : *tips)
                total += json::member(tip, "amount").get<double>();
            const auto count = static_cast<std::int64_t>(tips->size());
            const double average = count ? qRound64(total * 100 / double(count)) / 100.0 : 0.0;
            return FakeResponse::json(
                200,
                Json{{"data", {{"total_tips", total}, {"count", count}, {"average", average}}}});
        }));
    restaurant.on("GET", u"/api/v1/tips/pools"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<Json> pools =
                          demoTipsInRange(book->pools, "date", request);
                      if (!pools)
                          return demoTipsRangeMissing();
                      return FakeResponse::json(200, Json{{"data", {{"pools", *pools}}}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/tips/pools/:id/distribute"_s,
        demoBistroRoute([book](const RecordedRequest &request, const RouteParams &params) {
            const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
            if (!key.isEmpty() && book->distributions.contains(key))
                return FakeResponse::json(200, book->distributions.value(key));
            const std::optional<Json> body = demoObjectBody(request);
            if (!body || !json::member((*body), "distributions").is_array() ||
                json::member((*body), "distributions").empty())
                return FakeResponse::json(422,
                                          Json{{"message", "The distributions are required."}});
            const std::string id = params.value(u"id"_s).toStdString();
            for (Json &pool : book->pools) {
                if (pool["id"] != Json(id))
                    continue;
                if (pool["status"] != Json("pending"))
                    return FakeResponse::json(
                        422, Json{{"message", "This pool has already been distributed."}});
                pool["status"] = "distributed";
                pool["distribution"] = json::member((*body), "distributions");
                const Json answer{{"data", pool}};
                if (!key.isEmpty())
                    book->distributions.insert(key, answer);
                return FakeResponse::json(200, answer);
            }
            return FakeResponse::json(404, Json{{"message", "Tip pool not found."}});
        }));
}

} // namespace kelvra::test
