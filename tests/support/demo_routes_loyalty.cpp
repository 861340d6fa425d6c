// Demo routes of loyalty and insurance at checkout: a programme offering both ways of
// redeeming, 2,500 points and five recent movements for every customer, three rewards (one
// out of reach), points worth 0.01 each, and insurance switched on with two payers and
// policies kept per customer.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace kelvra::test {

namespace {

struct DemoLoyaltyState {
    int nextRedemption = 1;
    int nextPolicy = 1;
    std::map<QString, Json> policies; // by customer id: a list
};

Json demoLoyaltyRewards()
{
    return Json::array(
        {{{"id", "rw-coffee"},
          {"name", "Free coffee"},
          {"type", "fixed_amount"},
          {"points_cost", 300},
          {"value", 4.5},
          {"active", true}},
         {{"id", "rw-ten"},
          {"name", "10% off the basket"},
          {"type", "percentage"},
          {"points_cost", 1200},
          {"value", 10},
          {"minimum_order_amount", 50}},
         {{"id", "rw-hamper"}, {"name", "Festive hamper"}, {"points_cost", 2750}, {"value", 60}}});
}

// The newest five movements every demo customer's account shows.
Json demoLoyaltyTransactions()
{
    return Json::array({{{"type", "earn"},
                         {"points", 120},
                         {"status", "pending"},
                         {"created_at", "2026-12-10T15:20:00.000Z"}},
                        {{"type", "redeem"},
                         {"points", -300},
                         {"status", "available"},
                         {"description", "Free coffee"},
                         {"created_at", "2026-12-02T11:05:00.000Z"}},
                        {{"type", "earn"},
                         {"points", 1450},
                         {"status", "available"},
                         {"created_at", "2026-11-21T18:40:00.000Z"}},
                        {{"type", "referral"}, {"points", 500}, {"status", "available"}},
                        {{"type", "expire"}, {"points", -80}, {"status", "available"}}});
}

Json demoLoyaltyRedemption(DemoLoyaltyState &state, qint64 points, double amount)
{
    return {{"data",
             {{"id", "red-" + std::to_string(state.nextRedemption++)},
              {"status", "reserved"},
              {"points", points},
              {"amount", amount}}}};
}

} // namespace

void registerDemoLoyaltyRoutes(FakeBackend &retail)
{
    auto state = std::make_shared<DemoLoyaltyState>();
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/settings"),
                  {{"data",
                    {{"enabled", true},
                     {"points_name", "Points"},
                     {"redeem_currency_per_point", 0.01},
                     {"redemption_mode", "both"}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts/:id"),
                  {{"data",
                    {{"available_points", 2500},
                     {"pending_points", 120},
                     {"lifetime_points", 6400},
                     {"redeemed_points", 3900},
                     {"tier", {{"name", "Gold"}}},
                     {"enrolled_at", "2025-06-01T09:00:00.000Z"},
                     {"last_activity_at", "2026-12-10T15:20:00.000Z"}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts/:id/transactions"),
                  {{"data", demoLoyaltyTransactions()}});
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/rewards"),
                  {{"data", demoLoyaltyRewards()}});
    retail.on("POST", QStringLiteral("/api/v1/loyalty/rewards/:id/redeem"),
              [state](const RecordedRequest &, const RouteParams &params) {
                  for (const Json &reward : demoLoyaltyRewards())
                      if (json::textOf(reward["id"]) == params.value(QStringLiteral("id")))
                          return FakeResponse::json(
                              200,
                              demoLoyaltyRedemption(*state, reward["points_cost"].get<qint64>(),
                                                    reward["value"].get<double>()));
                  return FakeResponse::json(404, {{"message", "Reward not found"}});
              });
    retail.on("POST", QStringLiteral("/api/v1/loyalty/points/redeem"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const Json body = request.json();
                  const qint64 points = json::member(body, "points").get<qint64>();
                  const double eligible = json::member(body, "eligible_amount").get<double>();
                  return FakeResponse::json(
                      200, demoLoyaltyRedemption(*state, points,
                                                 std::min(eligible, double(points) * 0.01)));
              });
    retail.on("POST", QStringLiteral("/api/v1/loyalty/redemptions/:id/cancel"),
              [](const RecordedRequest &, const RouteParams &params) {
                  return FakeResponse::json(
                      200, {{"data",
                             {{"id", params.value(QStringLiteral("id")).toStdString()},
                              {"status", "cancelled"}}}});
              });

    retail.onJson("GET", QStringLiteral("/api/v1/settings/pos"),
                  {{"data", {{"insurance_enabled", true}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/insurance/payers"),
                  {{"data",
                    {{"payers", Json::array({{{"id", 1}, {"name", "Aasandha"}},
                                             {{"id", 2}, {"name", "Allied Insurance"}}})}}}});
    retail.on("GET", QStringLiteral("/api/v1/customers/:id/insurance-policies"),
              [state](const RecordedRequest &, const RouteParams &params) {
                  const auto found = state->policies.find(params.value(QStringLiteral("id")));
                  Json list = found == state->policies.end() ? Json::array() : found->second;
                  return FakeResponse::json(200, {{"data", {{"policies", list}}}});
              });
    retail.on("POST", QStringLiteral("/api/v1/customers/:id/insurance-policies"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  Json policy = request.json();
                  policy["id"] = "pol-" + std::to_string(state->nextPolicy++);
                  const Json payerId = json::member(policy, "payer_id");
                  policy["payer_name"] =
                      json::textOf(payerId) == QLatin1String("2") ? "Allied Insurance" : "Aasandha";
                  policy["is_active"] = true;
                  Json &list = state->policies[params.value(QStringLiteral("id"))];
                  if (!list.is_array())
                      list = Json::array();
                  list.push_back(policy);
                  return FakeResponse::json(201, {{"data", {{"policy", policy}}}});
              });
    retail.on("PUT", QStringLiteral("/api/v1/customers/:id/insurance-policies/:policy"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  Json &list = state->policies[params.value(QStringLiteral("id"))];
                  if (!list.is_array())
                      list = Json::array();
                  for (Json &policy : list) {
                      if (json::textOf(policy["id"]) != params.value(QStringLiteral("policy")))
                          continue;
                      // Held in a local: items() of a temporary would outlive it.
                      const Json changes = request.json();
                      for (const auto &[key, value] : changes.items())
                          policy[key] = value;
                      Json answer = policy;
                      if (json::member(policy, "is_active") == Json(false))
                          list.erase(std::remove(list.begin(), list.end(), answer), list.end());
                      return FakeResponse::json(200, {{"data", {{"policy", answer}}}});
                  }
                  return FakeResponse::json(404, {{"message", "Policy not found"}});
              });
}

} // namespace kelvra::test
