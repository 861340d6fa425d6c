// Demo routes of the bistro's loyalty programme: three tiers, three rewards and the programme's
// figures; a new tier or reward is kept for this backend's life and counted in the figures.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <memory>

namespace kelvra::test {
namespace {

struct DemoBistroLoyalty {
    Json tiers = Json::array(
        {Json{{"id", "lt-1"}, {"name", "Bronze"}, {"threshold", 0}, {"multiplier", 1}},
         Json{{"id", "lt-2"}, {"name", "Silver"}, {"threshold", 500}, {"multiplier", 1.5}},
         Json{{"id", "lt-3"}, {"name", "Gold"}, {"threshold", 1500}, {"multiplier", 2}}});
    Json rewards = Json::array({Json{{"id", "lr-1"},
                                     {"name", "Free dessert"},
                                     {"description", "Any dessert on the menu"},
                                     {"points_cost", 150}},
                                Json{{"id", "lr-2"},
                                     {"name", "Coffee for two"},
                                     {"description", "Two hot drinks"},
                                     {"points_cost", 200}},
                                Json{{"id", "lr-3"},
                                     {"name", "Chef's table"},
                                     {"description", "A tasting menu for two"},
                                     {"points_cost", 2500}}});
    int next = 4;
};

FakeResponse demoLoyaltyCreate(Json &list, const Json &body, int &next, const char *prefix)
{
    if (body.value("name", std::string()).empty())
        return FakeResponse::json(422, Json{{"message", "The name field is required."}});
    Json created = body;
    created["id"] = std::string(prefix) + std::to_string(next++);
    list.push_back(created);
    return FakeResponse::json(201, Json{{"data", created}});
}

} // namespace

void registerDemoRestaurantLoyaltyRoutes(FakeBackend &restaurant)
{
    const auto programme = std::make_shared<DemoBistroLoyalty>();
    restaurant.on("GET", QStringLiteral("/api/v1/loyalty/tiers"),
                  demoBistroRoute([programme](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", programme->tiers}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/loyalty/rewards"),
                  demoBistroRoute([programme](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", programme->rewards}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/loyalty/stats"),
                  demoBistroRoute([programme](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data",
                                                           {{"total_members", 12},
                                                            {"points_issued", 9345},
                                                            {"points_redeemed", 2100},
                                                            {"active_members", 9}}}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/loyalty/tiers"),
                  demoBistroWriteRoute([programme](const Json &body, const RouteParams &) {
                      return demoLoyaltyCreate(programme->tiers, body, programme->next, "lt-");
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/loyalty/rewards"),
                  demoBistroWriteRoute([programme](const Json &body, const RouteParams &) {
                      return demoLoyaltyCreate(programme->rewards, body, programme->next, "lr-");
                  }));
}

} // namespace kelvra::test
