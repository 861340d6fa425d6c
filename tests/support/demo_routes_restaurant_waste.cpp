// Demo routes of the bistro's waste reduction: the week's figures, analyses of the last weeks
// (one without findings) and recommendations in every status, of every priority. A step is
// taken only from the statuses that allow it, as the server does, and kept for this backend's
// life; other restaurants have no waste data here.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>

#include <memory>
#include <set>
#include <string>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct DemoWasteBook {
    Json recommendations = Json::array();
    Json analyses = Json::array();
};

Json demoRecommendation(const char *id, const char *title, const char *priority, const char *status,
                        const char *description, const char *impact)
{
    Json recommendation{{"id", id}, {"title", title}, {"priority", priority}, {"status", status}};
    if (description)
        recommendation["description"] = description;
    if (impact)
        recommendation["estimated_impact"] = impact;
    return recommendation;
}

std::string demoWasteDay(const QDate &day)
{
    return day.toString(Qt::ISODate).toStdString();
}

std::shared_ptr<DemoWasteBook> demoWasteBookAt(const QDate &today)
{
    auto book = std::make_shared<DemoWasteBook>();
    book->recommendations = Json::array({
        demoRecommendation("wr-1", "Halve the Friday fish order", "high", "pending",
                           "Tuna thrown away on three of the last four Saturdays.",
                           "Saves about MVR 420 a week"),
        demoRecommendation("wr-2", "Smaller rice batches after 21:00", "medium", "suggested",
                           "Late cooked rice is discarded most nights.", nullptr),
        demoRecommendation("wr-3", "Use bread ends for croutons", "low", "accepted", nullptr,
                           "Saves about MVR 60 a week"),
        demoRecommendation("wr-4", "Rotate the dairy shelf daily", "critical", "in_progress",
                           "Milk past its date found twice this week.", nullptr),
        demoRecommendation("wr-5", "Portion the fries by weight", "medium", "started", nullptr,
                           nullptr),
        demoRecommendation("wr-6", "Order limes twice a week", "low", "implemented", nullptr,
                           "Saved MVR 35 last week"),
        demoRecommendation("wr-7", "Stop the lunch buffet", "high", "rejected",
                           "Guests expect the buffet on weekends.", nullptr),
    });
    book->analyses = Json::array({
        {{"id", "wa-1"},
         {"from", demoWasteDay(today.addDays(-6))},
         {"to", demoWasteDay(today)},
         {"total_waste", 12.5}},
        {{"id", "wa-2"},
         {"from", demoWasteDay(today.addDays(-13))},
         {"to", demoWasteDay(today.addDays(-7))},
         {"findings_count", 4}},
        {{"id", "wa-3"},
         {"from", demoWasteDay(today.addDays(-20))},
         {"to", demoWasteDay(today.addDays(-14))}},
    });
    return book;
}

bool demoWasteAtBistro(const RouteParams &params)
{
    return params.value(u"rid"_s) == QLatin1String(demo::kBistroId);
}

FakeResponse demoWasteElsewhere()
{
    return FakeResponse::json(404, Json{{"message", "This restaurant has no waste data here."}});
}

struct DemoWasteStep {
    const char *path;
    std::set<std::string> from;
    const char *to;
};

} // namespace

void registerDemoRestaurantWasteRoutes(FakeBackend &restaurant, const QDate &today)
{
    const std::shared_ptr<DemoWasteBook> book = demoWasteBookAt(today);
    const QString base = u"/api/v1/restaurants/:rid/waste-reduction"_s;
    restaurant.on(
        "GET", base + u"/statistics"_s,
        demoBistroRoute([](const RecordedRequest &, const RouteParams &params) {
            if (!demoWasteAtBistro(params))
                return demoWasteElsewhere();
            return FakeResponse::json(
                200,
                Json{{"data",
                      {{"total_waste_cost", 120}, {"reduction_pct", 18.5}, {"savings", 455}}}});
        }));
    restaurant.on("GET", base + u"/recommendations"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      if (!demoWasteAtBistro(params))
                          return demoWasteElsewhere();
                      return FakeResponse::json(200, Json{{"data", book->recommendations}});
                  }));
    restaurant.on("GET", base + u"/analyses"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      if (!demoWasteAtBistro(params))
                          return demoWasteElsewhere();
                      return FakeResponse::json(200, Json{{"analyses", book->analyses}});
                  }));
    const DemoWasteStep steps[] = {
        {"accept", {"pending", "suggested"}, "accepted"},
        {"reject", {"pending", "suggested"}, "rejected"},
        {"start", {"accepted"}, "in_progress"},
        {"implemented", {"in_progress", "started"}, "implemented"},
    };
    for (const DemoWasteStep &step : steps) {
        restaurant.on(
            "POST", base + u"/recommendations/:id/"_s + QString::fromLatin1(step.path),
            demoBistroWriteRoute([book, step](const Json &, const RouteParams &params) {
                if (!demoWasteAtBistro(params))
                    return demoWasteElsewhere();
                const std::string id = params.value(u"id"_s).toStdString();
                for (Json &recommendation : book->recommendations) {
                    if (recommendation.value("id", std::string()) != id)
                        continue;
                    const std::string status = recommendation.value("status", std::string());
                    if (!step.from.contains(status))
                        return FakeResponse::json(
                            422, Json{{"message",
                                       "The recommendation cannot move from " + status + "."}});
                    recommendation["status"] = step.to;
                    return FakeResponse::json(200, Json{{"data", recommendation}});
                }
                return FakeResponse::json(404, Json{{"message", "Recommendation not found."}});
            }));
    }
}

} // namespace kelvra::test
