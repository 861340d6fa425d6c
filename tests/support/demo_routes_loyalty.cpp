// Demo routes of loyalty and insurance at checkout: the loyalty programme's routes (their own
// file), and insurance switched on with two payers and policies kept per customer (three on
// file for the first customer of the book, one of them retired; a create repeated under its
// Idempotency-Key answers the first policy).
// The insurance switch and the payers change as the settings page writes them: payers are
// added and renamed, deactivated ones are listed only when inactive ones are asked for, and
// a repeated Idempotency-Key on a new payer answers the first payer again.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kelvra::test {

namespace {

struct DemoLoyaltyState {
    int nextPolicy = 1;
    std::map<QString, Json> policies;         // by customer id: a list
    std::map<QByteArray, Json> policyCreates; // by Idempotency-Key: the created policy
    Json posSettings = {{"insurance_enabled", true}};
    int nextPayer = 3;
    Json payers = Json::array({{{"id", 1}, {"name", "Aasandha"}, {"is_active", true}},
                               {{"id", 2}, {"name", "Allied Insurance"}, {"is_active", true}}});
    QHash<QByteArray, FakeResponse> payersByKey; // answered creates by Idempotency-Key
};

FakeResponse demoInsuranceRefusal(const char *field, const char *message)
{
    return FakeResponse::json(
        422, {{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

// A payer's name as the server keeps it: trimmed, required, at most 120 characters.
std::optional<FakeResponse> demoInsurancePayerNameRefusal(const Json &name)
{
    if (!name.is_string() || json::toQString(name).trimmed().isEmpty())
        return demoInsuranceRefusal("name", "The name field is required.");
    if (json::toQString(name).trimmed().size() > 120)
        return demoInsuranceRefusal("name", "The name may not be greater than 120 characters.");
    return std::nullopt;
}

QString demoInsurancePayerName(const DemoLoyaltyState &state, const Json &payerId)
{
    for (const Json &payer : state.payers) {
        if (json::textOf(json::member(payer, "id")) == json::textOf(payerId))
            return json::toQString(json::member(payer, "name"));
    }
    return QString();
}

// Three policies of the first customer in the book: one with dates, one for a spouse and one
// retired without a payer name.
Json demoCustomerPolicies()
{
    return Json::array({{{"id", "pol-demo-1"},
                         {"payer_id", 1},
                         {"payer_name", "Aasandha"},
                         {"member_reference", "AAS-100234"},
                         {"subscriber_name", nullptr},
                         {"relationship_to_subscriber", "self"},
                         {"coverage_starts_on", demoDated("2026-01-01")},
                         {"coverage_ends_on", demoDated("2026-12-31")},
                         {"is_active", true}},
                        {{"id", "pol-demo-2"},
                         {"payer_id", 2},
                         {"payer_name", "Allied Insurance"},
                         {"member_reference", "ALD-55871"},
                         {"subscriber_name", "Ahmed Shareef"},
                         {"relationship_to_subscriber", "spouse"},
                         {"coverage_starts_on", demoDated("2025-07-01")},
                         {"coverage_ends_on", nullptr},
                         {"is_active", true}},
                        {{"id", "pol-demo-3"},
                         {"payer_id", 9},
                         {"member_reference", "OLD-0042"},
                         {"is_active", false}}});
}

} // namespace

void registerDemoLoyaltyRoutes(FakeBackend &retail)
{
    auto state = std::make_shared<DemoLoyaltyState>();
    state->policies[demo::customerId(1001)] = demoCustomerPolicies();
    registerDemoLoyaltyProgrammeRoutes(retail);
    retail.on("GET", QStringLiteral("/api/v1/settings/pos"),
              [state](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, {{"data", state->posSettings}});
              });
    retail.on("PUT", QStringLiteral("/api/v1/settings/pos"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const Json changes = request.json();
                  if (!changes.is_object())
                      return demoInsuranceRefusal("settings", "The settings must be an object.");
                  if (changes.contains("insurance_enabled") &&
                      !json::member(changes, "insurance_enabled").is_boolean())
                      return demoInsuranceRefusal("insurance_enabled",
                                                  "The insurance enabled field must be true or "
                                                  "false.");
                  for (const auto &[key, value] : changes.items())
                      state->posSettings[key] = value;
                  return FakeResponse::json(200, {{"data", state->posSettings}});
              });
    retail.on("GET", QStringLiteral("/api/v1/insurance/payers"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const bool all = request.queryValue(QStringLiteral("include_inactive")) ==
                                   QLatin1String("true");
                  Json list = Json::array();
                  for (const Json &payer : state->payers) {
                      if (all || json::member(payer, "is_active") == Json(true))
                          list.push_back(payer);
                  }
                  return FakeResponse::json(200, {{"data", {{"payers", list}}}});
              });
    retail.on("POST", QStringLiteral("/api/v1/insurance/payers"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const QByteArray key = request.header("Idempotency-Key");
                  if (!key.isEmpty() && state->payersByKey.contains(key))
                      return state->payersByKey.value(key);
                  const Json body = request.json();
                  const Json &name = json::member(body, "name");
                  if (const auto refusal = demoInsurancePayerNameRefusal(name))
                      return *refusal;
                  const Json payer = {{"id", state->nextPayer++},
                                      {"name", json::fromQString(json::toQString(name).trimmed())},
                                      {"is_active", true}};
                  state->payers.push_back(payer);
                  FakeResponse created = FakeResponse::json(201, {{"data", {{"payer", payer}}}});
                  if (!key.isEmpty())
                      state->payersByKey.insert(key, created);
                  return created;
              });
    retail.on("PUT", QStringLiteral("/api/v1/insurance/payers/:id"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const Json changes = request.json();
                  for (Json &payer : state->payers) {
                      if (json::textOf(payer["id"]) != params.value(QStringLiteral("id")))
                          continue;
                      if (changes.contains("name")) {
                          if (const auto refusal =
                                  demoInsurancePayerNameRefusal(json::member(changes, "name")))
                              return *refusal;
                      }
                      if (changes.contains("is_active") &&
                          !json::member(changes, "is_active").is_boolean())
                          return demoInsuranceRefusal("is_active",
                                                      "The is active field must be true or false.");
                      if (changes.contains("name"))
                          payer["name"] = json::fromQString(
                              json::toQString(json::member(changes, "name")).trimmed());
                      if (changes.contains("is_active"))
                          payer["is_active"] = json::member(changes, "is_active");
                      return FakeResponse::json(200, {{"data", {{"payer", payer}}}});
                  }
                  return FakeResponse::json(404, {{"message", "Payer not found"}});
              });
    retail.on("GET", QStringLiteral("/api/v1/customers/:id/insurance-policies"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const auto found = state->policies.find(params.value(QStringLiteral("id")));
                  const bool all =
                      request.queryValue(QStringLiteral("include_inactive")) == u"true";
                  Json list = Json::array();
                  if (found != state->policies.end() && found->second.is_array()) {
                      for (const Json &policy : found->second)
                          if (all || json::member(policy, "is_active") != Json(false))
                              list.push_back(policy);
                  }
                  return FakeResponse::json(200, {{"data", {{"policies", list}}}});
              });
    retail.on("POST", QStringLiteral("/api/v1/customers/:id/insurance-policies"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  // A repeated key is the same create: its first answer, nothing new kept.
                  const QByteArray key = request.header("Idempotency-Key");
                  if (!key.isEmpty()) {
                      if (const auto seen = state->policyCreates.find(key);
                          seen != state->policyCreates.end())
                          return FakeResponse::json(201, {{"data", {{"policy", seen->second}}}});
                  }
                  Json policy = request.json();
                  policy["id"] = "pol-" + std::to_string(state->nextPolicy++);
                  policy["payer_name"] = json::fromQString(
                      demoInsurancePayerName(*state, json::member(policy, "payer_id")));
                  policy["is_active"] = true;
                  Json &list = state->policies[params.value(QStringLiteral("id"))];
                  if (!list.is_array())
                      list = Json::array();
                  list.push_back(policy);
                  if (!key.isEmpty())
                      state->policyCreates[key] = policy;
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
                      if (changes.contains("payer_id"))
                          policy["payer_name"] =
                              json::fromQString(demoInsurancePayerName(*state, policy["payer_id"]));
                      // An inactive policy stays on file; only the active list leaves it out.
                      return FakeResponse::json(200, {{"data", {{"policy", policy}}}});
                  }
                  return FakeResponse::json(404, {{"message", "Policy not found"}});
              });
}

} // namespace kelvra::test
