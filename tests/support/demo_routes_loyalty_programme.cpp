// Demo routes of each demo store's loyalty programme, as the checkout, the customer page and
// the loyalty administration meet it, so the settings Marketing saves are the ones checkout
// reads: one programme offering both ways of redeeming (points worth 0.01 each), fifty member
// accounts of the customer book's first customers (the eight named ones with 2,500 points
// available, the rest varied), five recent movements each, three rewards (one out of reach),
// three earning rules and three tiers.
// Settings are read and written; rewards, rules and tiers are created, changed and deleted;
// an account's adjustment, enrolment and referral and a reward's reservation are each done
// once per Idempotency-Key (a repeated key answers the first result and changes nothing).
// The figures are summed over the accounts as they stand.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

constexpr int kDemoLoyaltyMembers = 50;
constexpr int kDemoNamedCustomers = 8;

struct DemoLoyaltyAccount {
    Json account;                   // the account's JSON form, customer embedded
    Json movements = Json::array(); // newest first
};

struct DemoLoyaltyProgramme {
    Json settings;
    std::vector<Json> customers;          // the book at start
    std::vector<std::string> memberOrder; // customer ids, in the list's order
    std::map<std::string, DemoLoyaltyAccount> members;
    std::map<std::string, Json> redemptions;  // by id
    QHash<QByteArray, FakeResponse> answered; // account writes by Idempotency-Key
    Json tiers = Json::array();
    Json rules = Json::array();
    Json rewards = Json::array();
    int nextRecord = 1;
    int nextRedemption = 1;
    int nextMovement = 1;
    qint64 expired = 0;
    bool seeded = true; // holds the demo's members, or starts empty

    const Json *customer(const std::string &id) const
    {
        for (const Json &entry : customers) {
            if (json::member(entry, "id") == Json(id))
                return &entry;
        }
        return nullptr;
    }
};

FakeResponse demoLoyaltyRefusal(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

FakeResponse demoLoyaltyInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, {{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

Json demoLoyaltySettings()
{
    return {{"id", "lp-demo-mart"},
            {"enabled", true},
            {"points_name", "Points"},
            {"earn_points_per_currency", 1.0},
            {"redeem_currency_per_point", 0.01},
            {"minimum_points_to_redeem", 0},
            {"points_expire_after_days", 365},
            {"pending_days", 14},
            {"earn_on_tax", false},
            {"earn_on_shipping", false},
            {"earn_on_discounted_amount", true},
            {"settings",
             {{"allow_guest_identity_for_earning", false},
              {"allow_guest_identity_for_burning", false},
              {"redemption_mode", "both"}}}};
}

Json demoLoyaltyTiers()
{
    return Json::array({{{"id", "tier-silver"},
                         {"name", "Silver"},
                         {"position", 1},
                         {"minimum_spend", 0},
                         {"minimum_points", 0},
                         {"earn_multiplier", 1.0},
                         {"active", true}},
                        {{"id", "tier-gold"},
                         {"name", "Gold"},
                         {"position", 2},
                         {"minimum_spend", 500},
                         {"minimum_points", 1000},
                         {"earn_multiplier", 1.5},
                         {"active", true}},
                        {{"id", "tier-platinum"},
                         {"name", "Platinum"},
                         {"position", 3},
                         {"minimum_spend", 2500},
                         {"minimum_points", 5000},
                         {"earn_multiplier", 2.0},
                         {"active", false}}});
}

Json demoLoyaltyRules()
{
    return Json::array({{{"id", "rule-spend"},
                         {"name", "Everyday spend"},
                         {"type", "spend"},
                         {"points_per_currency", 1.0},
                         {"multiplier", nullptr},
                         {"fixed_points", nullptr},
                         {"minimum_amount", nullptr},
                         {"target_type", "all"},
                         {"priority", 0},
                         {"active", true}},
                        {{"id", "rule-first"},
                         {"name", "Welcome bonus"},
                         {"type", "first_order"},
                         {"points_per_currency", nullptr},
                         {"multiplier", nullptr},
                         {"fixed_points", 50},
                         {"minimum_amount", nullptr},
                         {"target_type", "all"},
                         {"priority", 3},
                         {"active", true}},
                        {{"id", "rule-weekend"},
                         {"name", "Weekend double points"},
                         {"type", "multiplier"},
                         {"points_per_currency", nullptr},
                         {"multiplier", 2.0},
                         {"fixed_points", nullptr},
                         {"minimum_amount", 100},
                         {"target_type", "collection"},
                         {"priority", 5},
                         {"active", false}}});
}

Json demoLoyaltyRewards()
{
    return Json::array({{{"id", "rw-coffee"},
                         {"name", "Free coffee"},
                         {"type", "fixed_amount"},
                         {"points_cost", 300},
                         {"value", 4.5},
                         {"minimum_order_amount", nullptr},
                         {"usage_limit", nullptr},
                         {"usage_count", 12},
                         {"active", true}},
                        {{"id", "rw-ten"},
                         {"name", "10% off the basket"},
                         {"type", "percentage"},
                         {"points_cost", 1200},
                         {"value", 10},
                         {"minimum_order_amount", 50},
                         {"usage_limit", 100},
                         {"usage_count", 4},
                         {"active", true}},
                        {{"id", "rw-hamper"},
                         {"name", "Festive hamper"},
                         {"type", "free_product"},
                         {"points_cost", 2750},
                         {"value", 60},
                         {"minimum_order_amount", nullptr},
                         {"usage_limit", nullptr},
                         {"usage_count", 0},
                         {"active", true}}});
}

// The newest five movements every account starts with.
Json demoLoyaltyMovements()
{
    return Json::array({{{"type", "earn"},
                         {"points", 120},
                         {"status", "pending"},
                         {"created_at", demoDated("2026-12-10T15:20:00.000Z")}},
                        {{"type", "redeem"},
                         {"points", -300},
                         {"status", "available"},
                         {"description", "Free coffee"},
                         {"created_at", demoDated("2026-12-02T11:05:00.000Z")}},
                        {{"type", "earn"},
                         {"points", 1450},
                         {"status", "available"},
                         {"created_at", demoDated("2026-11-21T18:40:00.000Z")}},
                        {{"type", "referral"}, {"points", 500}, {"status", "available"}},
                        {{"type", "expire"}, {"points", -80}, {"status", "available"}}});
}

Json demoLoyaltyTierNamed(const DemoLoyaltyProgramme &programme, const char *name)
{
    for (const Json &tier : programme.tiers) {
        if (json::member(tier, "name") == Json(name))
            return tier;
    }
    return nullptr;
}

// The programme's tier for `points` earned: the offered tier of the highest minimum the points
// reach; none when they reach none.
Json demoLoyaltyTierFor(const DemoLoyaltyProgramme &programme, qint64 points)
{
    const Json *best = nullptr;
    double bestMinimum = -1;
    for (const Json &tier : programme.tiers) {
        const Json &minimum = json::member(tier, "minimum_points");
        const double needed = minimum.is_number() ? minimum.get<double>() : 0.0;
        if (json::member(tier, "active") == Json(false) || needed > double(points) ||
            needed < bestMinimum)
            continue;
        best = &tier;
        bestMinimum = needed;
    }
    return best ? *best : Json();
}

// A member's account as served: its tier follows the programme's tiers as they stand.
Json demoLoyaltyServed(const DemoLoyaltyProgramme &programme, Json account)
{
    const Json &lifetime = json::member(account, "lifetime_points");
    account["tier"] =
        demoLoyaltyTierFor(programme, lifetime.is_number_integer() ? lifetime.get<qint64>() : 0);
    return account;
}

// The account of the book's customer at `place`: the named customers hold 2,500 points in
// Gold; the others earn more the longer they have been in the book.
Json demoLoyaltyAccountFor(const DemoLoyaltyProgramme &programme, const Json &customer, int place)
{
    const bool named = place < kDemoNamedCustomers;
    const qint64 available = named ? 2500 : 150 + (place * 373) % 3200;
    const qint64 pending = named ? 120 : (place % 3) * 40;
    const qint64 redeemed = named ? 3900 : (place * 211) % 1500;
    const qint64 lifetime = named ? 6400 : available + pending + redeemed;
    return {{"id", "la-" + std::to_string(1000 + place)},
            {"customer_id", json::member(customer, "id")},
            {"available_points", available},
            {"pending_points", pending},
            {"lifetime_points", lifetime},
            {"redeemed_points", redeemed},
            {"customer", customer},
            {"tier", demoLoyaltyTierFor(programme, lifetime)},
            {"enrolled_at", demoDated("2025-06-01T09:00:00.000Z")},
            {"last_activity_at", demoDated("2026-12-10T15:20:00.000Z")}};
}

std::shared_ptr<DemoLoyaltyProgramme> demoLoyaltyProgramme()
{
    auto programme = std::make_shared<DemoLoyaltyProgramme>();
    programme->settings = demoLoyaltySettings();
    programme->customers = demoCustomersAtStart();
    programme->tiers = demoLoyaltyTiers();
    programme->rules = demoLoyaltyRules();
    programme->rewards = demoLoyaltyRewards();
    const int members = std::min<int>(kDemoLoyaltyMembers, int(programme->customers.size()));
    for (int place = 0; place < members; ++place) {
        const Json &customer = programme->customers[size_t(place)];
        const std::string id = json::member(customer, "id").get<std::string>();
        programme->memberOrder.push_back(id);
        programme->members[id] = {demoLoyaltyAccountFor(*programme, customer, place),
                                  demoLoyaltyMovements()};
    }
    return programme;
}

// A store made since the demo started: its programme off, without members, rewards, rules or
// tiers.
std::shared_ptr<DemoLoyaltyProgramme> demoLoyaltyFreshProgramme()
{
    auto programme = std::make_shared<DemoLoyaltyProgramme>();
    programme->settings = demoLoyaltySettings();
    programme->settings["id"] = nullptr;
    programme->settings["enabled"] = false;
    programme->seeded = false;
    return programme;
}

// Each store's programme: the demo stores' (and a request's naming none) seeded as the routes
// are registered, another store's made empty when first asked for.
class DemoLoyaltyStores {
public:
    DemoLoyaltyStores()
    {
        for (const char *store : {"", demo::kMartId, demo::kOutletId})
            m_programmes[QString::fromLatin1(store)] = demoLoyaltyProgramme();
    }
    std::shared_ptr<DemoLoyaltyProgramme> of(const RecordedRequest &request)
    {
        std::shared_ptr<DemoLoyaltyProgramme> &programme =
            m_programmes[demoRetailStoreIdOf(request)];
        if (!programme)
            programme = demoLoyaltyFreshProgramme();
        return programme;
    }

private:
    std::map<QString, std::shared_ptr<DemoLoyaltyProgramme>> m_programmes;
};

// A customer who is no member yet is still answered (checkout asks for anyone it meets): an
// account of the named customers' balance in a demo store, an empty one elsewhere, not listed
// among the members.
Json demoLoyaltyAccountOf(const DemoLoyaltyProgramme &programme, const std::string &customerId)
{
    if (const auto found = programme.members.find(customerId); found != programme.members.end())
        return demoLoyaltyServed(programme, found->second.account);
    if (!programme.seeded)
        return {{"customer_id", customerId}, {"available_points", 0},      {"pending_points", 0},
                {"lifetime_points", 0},      {"redeemed_points", 0},       {"tier", nullptr},
                {"enrolled_at", nullptr},    {"last_activity_at", nullptr}};
    return {{"customer_id", customerId},
            {"available_points", 2500},
            {"pending_points", 120},
            {"lifetime_points", 6400},
            {"redeemed_points", 3900},
            {"tier", {{"name", "Gold"}}},
            {"enrolled_at", demoDated("2025-06-01T09:00:00.000Z")},
            {"last_activity_at", demoDated("2026-12-10T15:20:00.000Z")}};
}

qint64 demoLoyaltyPoints(const Json &account, const char *key)
{
    const Json &value = json::member(account, key);
    return value.is_number_integer() ? value.get<qint64>() : 0;
}

void demoLoyaltyAddPoints(Json &account, const char *key, qint64 points)
{
    account[key] = demoLoyaltyPoints(account, key) + points;
}

Json demoLoyaltyFigures(const DemoLoyaltyProgramme &programme)
{
    qint64 available = 0;
    qint64 pending = 0;
    qint64 earned = 0;
    qint64 redeemed = 0;
    for (const auto &[id, member] : programme.members) {
        available += demoLoyaltyPoints(member.account, "available_points");
        pending += demoLoyaltyPoints(member.account, "pending_points");
        earned += demoLoyaltyPoints(member.account, "lifetime_points");
        redeemed += demoLoyaltyPoints(member.account, "redeemed_points");
    }
    const Json &rate = json::member(programme.settings, "redeem_currency_per_point");
    const double perPoint = rate.is_number() ? rate.get<double>() : 0;
    // Whole cents, as the server reports money.
    const double liability = double(qint64(double(available) * perPoint * 100 + 0.5)) / 100;
    return {{"members", qint64(programme.members.size())},
            {"points_available", available},
            {"points_pending", pending},
            {"points_earned", earned},
            {"points_redeemed", redeemed},
            {"points_expired", programme.expired},
            {"redemptions", qint64(programme.redemptions.size())},
            {"estimated_liability", liability}};
}

// The first page of a list, as the server pages it.
FakeResponse demoLoyaltyPage(const Json &all, const RecordedRequest &request)
{
    const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    Json items = Json::array();
    const size_t from = size_t(page - 1) * size_t(perPage);
    for (size_t i = from; i < all.size() && i < from + size_t(perPage); ++i)
        items.push_back(all[i]);
    const qint64 total = qint64(all.size());
    return FakeResponse::json(
        200, {{"data", items},
              {"meta",
               {{"current_page", page},
                {"last_page", std::max<qint64>(1, (total + perPage - 1) / perPage)},
                {"per_page", perPage},
                {"total", total}}}});
}

bool demoLoyaltyNamed(const Json &body)
{
    const Json &name = json::member(body, "name");
    return name.is_string() && !json::toQString(name).trimmed().isEmpty();
}

// Rewards, rules and tiers: listed, created, changed and deleted alike.
void demoLoyaltyRecordRoutes(FakeBackend &retail, const std::shared_ptr<DemoLoyaltyStores> &stores,
                             const QString &path, Json DemoLoyaltyProgramme::*list,
                             const char *prefix, const char *missing)
{
    retail.on("POST", path,
              [stores, list, prefix](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  Json record = request.json();
                  if (!record.is_object() || !demoLoyaltyNamed(record))
                      return demoLoyaltyInvalid("name", "The name field is required.");
                  record["id"] = std::string(prefix) + std::to_string(p->nextRecord++);
                  if (!record.contains("active"))
                      record["active"] = true;
                  ((*p).*list).push_back(record);
                  return FakeResponse::json(201, {{"data", record}});
              });
    retail.on("PUT", path + QStringLiteral("/:id"),
              [stores, list, missing](const RecordedRequest &request, const RouteParams &params) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  const Json changes = request.json();
                  if (!changes.is_object())
                      return demoLoyaltyInvalid("name", "The name field is required.");
                  if (changes.contains("name") && !demoLoyaltyNamed(changes))
                      return demoLoyaltyInvalid("name", "The name field is required.");
                  for (Json &record : (*p).*list) {
                      if (json::textOf(record["id"]) != params.value(QStringLiteral("id")))
                          continue;
                      for (const auto &[key, value] : changes.items()) {
                          if (key != "id")
                              record[key] = value;
                      }
                      return FakeResponse::json(200, {{"data", record}});
                  }
                  return demoLoyaltyRefusal(404, missing);
              });
    retail.on("DELETE", path + QStringLiteral("/:id"),
              [stores, list, missing](const RecordedRequest &request, const RouteParams &params) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  Json &records = (*p).*list;
                  for (auto it = records.begin(); it != records.end(); ++it) {
                      if (json::textOf((*it)["id"]) == params.value(QStringLiteral("id"))) {
                          records.erase(it);
                          return FakeResponse::empty(204);
                      }
                  }
                  return demoLoyaltyRefusal(404, missing);
              });
}

// An account write done once per key: a repeated key answers what the first one did.
FakeBackend::Handler demoLoyaltyOnce(const std::shared_ptr<DemoLoyaltyStores> &stores,
                                     FakeBackend::Handler write)
{
    return [stores, write](const RecordedRequest &request, const RouteParams &params) {
        const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
        const QByteArray key = request.header("Idempotency-Key");
        if (!key.isEmpty() && p->answered.contains(key))
            return p->answered.value(key);
        FakeResponse answer = write(request, params);
        if (!key.isEmpty())
            p->answered.insert(key, answer);
        return answer;
    };
}

std::string demoLoyaltyCustomerOf(const RouteParams &params)
{
    return params.value(QStringLiteral("id")).toStdString();
}

Json demoLoyaltyReserve(DemoLoyaltyProgramme &p, const std::string &customerId, qint64 points,
                        double amount, const Json &rewardId)
{
    const std::string id = "red-" + std::to_string(p.nextRedemption++);
    Json redemption = {{"id", id},         {"status", "reserved"}, {"customer_id", customerId},
                       {"points", points}, {"amount", amount},     {"code", nullptr}};
    if (!rewardId.is_null())
        redemption["code"] = "LY-" + std::to_string(p.nextRedemption - 1);
    if (auto found = p.members.find(customerId); found != p.members.end()) {
        demoLoyaltyAddPoints(found->second.account, "available_points", -points);
        demoLoyaltyAddPoints(found->second.account, "redeemed_points", points);
    }
    p.redemptions[id] = redemption;
    return redemption;
}

} // namespace

void registerDemoLoyaltyProgrammeRoutes(FakeBackend &retail)
{
    const auto stores = std::make_shared<DemoLoyaltyStores>();

    retail.on("GET", QStringLiteral("/api/v1/loyalty/settings"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  return FakeResponse::json(200, {{"data", p->settings}});
              });
    retail.on(
        "PUT", QStringLiteral("/api/v1/loyalty/settings"),
        [stores](const RecordedRequest &request, const RouteParams &) {
            const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
            const Json body = request.json();
            if (!body.is_object())
                return demoLoyaltyInvalid("enabled", "The enabled field is required.");
            for (const char *rate : {"earn_points_per_currency", "redeem_currency_per_point"}) {
                const Json &value = json::member(body, rate);
                if (body.contains(rate) && (!value.is_number() || value.get<double>() < 0))
                    return demoLoyaltyInvalid(rate, "The rate must be a number of at "
                                                    "least 0.");
            }
            for (const char *whole : {"minimum_points_to_redeem", "pending_days"}) {
                const Json &value = json::member(body, whole);
                if (body.contains(whole) && (!value.is_number_integer() || value.get<qint64>() < 0))
                    return demoLoyaltyInvalid(whole, "The field must be a whole number of "
                                                     "at least 0.");
            }
            for (const auto &[key, value] : body.items()) {
                if (key == "settings" && value.is_object()) {
                    for (const auto &[inner, setting] : value.items())
                        p->settings["settings"][inner] = setting;
                } else if (key != "id") {
                    p->settings[key] = value;
                }
            }
            return FakeResponse::json(200, {{"data", p->settings}});
        });
    retail.on("GET", QStringLiteral("/api/v1/loyalty/analytics"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  return FakeResponse::json(200, {{"data", demoLoyaltyFigures(*p)}});
              });

    retail.on("GET", QStringLiteral("/api/v1/loyalty/accounts"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  Json all = Json::array();
                  for (const std::string &id : p->memberOrder)
                      all.push_back(demoLoyaltyServed(*p, p->members[id].account));
                  return demoLoyaltyPage(all, request);
              });
    retail.on("GET", QStringLiteral("/api/v1/loyalty/accounts/:id"),
              [stores](const RecordedRequest &request, const RouteParams &params) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  return FakeResponse::json(
                      200, {{"data", demoLoyaltyAccountOf(*p, demoLoyaltyCustomerOf(params))}});
              });
    retail.on("GET", QStringLiteral("/api/v1/loyalty/accounts/:id/transactions"),
              [stores](const RecordedRequest &request, const RouteParams &params) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  const auto found = p->members.find(demoLoyaltyCustomerOf(params));
                  if (found != p->members.end())
                      return demoLoyaltyPage(found->second.movements, request);
                  return demoLoyaltyPage(p->seeded ? demoLoyaltyMovements() : Json::array(),
                                         request);
              });
    retail.on("POST", QStringLiteral("/api/v1/loyalty/accounts/:id/adjust"),
              demoLoyaltyOnce(stores, [stores](const RecordedRequest &request,
                                               const RouteParams &params) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  const Json body = request.json();
                  const Json &points = json::member(body, "points");
                  if (!points.is_number_integer() || points.get<qint64>() == 0)
                      return demoLoyaltyInvalid("points", "The points must be a whole number other "
                                                          "than 0.");
                  const auto found = p->members.find(demoLoyaltyCustomerOf(params));
                  if (found == p->members.end())
                      return demoLoyaltyRefusal(404, "Loyalty account not found.");
                  Json &account = found->second.account;
                  const qint64 change = points.get<qint64>();
                  if (demoLoyaltyPoints(account, "available_points") + change < 0)
                      return demoLoyaltyInvalid("points", "The adjustment would leave a negative "
                                                          "balance.");
                  demoLoyaltyAddPoints(account, "available_points", change);
                  if (change > 0)
                      demoLoyaltyAddPoints(account, "lifetime_points", change);
                  account["last_activity_at"] = demoNowIso();
                  const Json &description = json::member(body, "description");
                  Json movement = {{"id", "mv-" + std::to_string(p->nextMovement++)},
                                   {"type", "adjust"},
                                   {"points", change},
                                   {"status", "available"},
                                   {"description", description.is_string() &&
                                                           !description.get<std::string>().empty()
                                                       ? description
                                                       : Json(nullptr)},
                                   {"created_at", demoNowIso()}};
                  found->second.movements.insert(found->second.movements.begin(), movement);
                  return FakeResponse::json(201, {{"data", movement}});
              }));
    retail.on("POST", QStringLiteral("/api/v1/loyalty/accounts/:id/enroll"),
              demoLoyaltyOnce(stores, [stores](const RecordedRequest &request,
                                               const RouteParams &params) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  const std::string id = demoLoyaltyCustomerOf(params);
                  const Json *customer = p->customer(id);
                  if (!customer)
                      return demoLoyaltyRefusal(404, "Customer not found.");
                  if (p->members.count(id))
                      return demoLoyaltyInvalid("customer_id", "The customer is already enrolled.");
                  Json account = {{"id", "la-" + std::to_string(2000 + p->nextRecord++)},
                                  {"customer_id", id},
                                  {"available_points", 0},
                                  {"pending_points", 0},
                                  {"lifetime_points", 0},
                                  {"redeemed_points", 0},
                                  {"customer", *customer},
                                  {"tier", demoLoyaltyTierNamed(*p, "Silver")},
                                  {"enrolled_at", demoNowIso()},
                                  {"last_activity_at", nullptr}};
                  p->memberOrder.insert(p->memberOrder.begin(), id);
                  p->members[id] = {account, Json::array()};
                  return FakeResponse::json(201, {{"data", account}});
              }));
    retail.on("POST", QStringLiteral("/api/v1/loyalty/accounts/:id/referrals"),
              demoLoyaltyOnce(
                  stores, [stores](const RecordedRequest &request, const RouteParams &params) {
                      const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                      const Json body = request.json();
                      for (const char *amount : {"referrer_points", "referred_points"}) {
                          const Json &value = json::member(body, amount);
                          if (body.contains(amount) &&
                              (!value.is_number_integer() || value.get<qint64>() < 0))
                              return demoLoyaltyInvalid(amount, "The points must be a whole number "
                                                                "of at least 0.");
                      }
                      if (!p->members.count(demoLoyaltyCustomerOf(params)))
                          return demoLoyaltyRefusal(404, "Loyalty account not found.");
                      const int number = p->nextRecord++;
                      return FakeResponse::json(
                          201, {{"data",
                                 {{"id", "ref-" + std::to_string(number)},
                                  {"code", "REF" + std::to_string(4000 + number)},
                                  {"referrer_points", json::member(body, "referrer_points")},
                                  {"referred_points", json::member(body, "referred_points")}}}});
                  }));

    retail.on("POST", QStringLiteral("/api/v1/loyalty/maintenance/promote-pending"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  qint64 promoted = 0;
                  for (auto &[id, member] : p->members) {
                      for (Json &movement : member.movements) {
                          if (json::member(movement, "status") == Json("pending")) {
                              movement["status"] = "available";
                              ++promoted;
                          }
                      }
                      const qint64 pending = demoLoyaltyPoints(member.account, "pending_points");
                      demoLoyaltyAddPoints(member.account, "available_points", pending);
                      member.account["pending_points"] = 0;
                  }
                  return FakeResponse::json(200, {{"data", {{"promoted", promoted}}}});
              });
    // Nothing in the demo is past its expiry: the job finds no points due.
    retail.on("POST", QStringLiteral("/api/v1/loyalty/maintenance/expire"),
              [](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, {{"data", {{"expired", 0}}}});
              });

    retail.on("GET", QStringLiteral("/api/v1/loyalty/rewards"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  Json shown = Json::array();
                  const QString active = request.queryValue(QStringLiteral("active"));
                  for (const Json &reward : p->rewards) {
                      const bool on = json::member(reward, "active") != Json(false);
                      if (active.isEmpty() || (active == QLatin1String("true")) == on)
                          shown.push_back(reward);
                  }
                  return demoLoyaltyPage(shown, request);
              });
    retail.on("GET", QStringLiteral("/api/v1/loyalty/rules"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  return demoLoyaltyPage(p->rules, request);
              });
    retail.on("GET", QStringLiteral("/api/v1/loyalty/tiers"),
              [stores](const RecordedRequest &request, const RouteParams &) {
                  const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
                  return demoLoyaltyPage(p->tiers, request);
              });
    demoLoyaltyRecordRoutes(retail, stores, QStringLiteral("/api/v1/loyalty/rewards"),
                            &DemoLoyaltyProgramme::rewards, "rw-", "Reward not found.");
    demoLoyaltyRecordRoutes(retail, stores, QStringLiteral("/api/v1/loyalty/rules"),
                            &DemoLoyaltyProgramme::rules, "rule-", "Rule not found.");
    demoLoyaltyRecordRoutes(retail, stores, QStringLiteral("/api/v1/loyalty/tiers"),
                            &DemoLoyaltyProgramme::tiers, "tier-", "Tier not found.");

    retail.on(
        "POST", QStringLiteral("/api/v1/loyalty/rewards/:id/redeem"),
        demoLoyaltyOnce(stores, [stores](const RecordedRequest &request,
                                         const RouteParams &params) {
            const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
            const Json body = request.json();
            const Json &customer = json::member(body, "customer_id");
            if (!customer.is_string() || customer.get<std::string>().empty())
                return demoLoyaltyInvalid("customer_id", "The customer id field is required.");
            for (const Json &reward : p->rewards) {
                if (json::textOf(json::member(reward, "id")) != params.value(QStringLiteral("id")))
                    continue;
                const qint64 cost = demoLoyaltyPoints(reward, "points_cost");
                const std::string customerId = customer.get<std::string>();
                const Json account = demoLoyaltyAccountOf(*p, customerId);
                if (demoLoyaltyPoints(account, "available_points") < cost)
                    return demoLoyaltyInvalid("points", "Not enough points for this reward.");
                const Json &value = json::member(reward, "value");
                return FakeResponse::json(
                    200, {{"data", demoLoyaltyReserve(*p, customerId, cost,
                                                      value.is_number() ? value.get<double>() : 0,
                                                      json::member(reward, "id"))}});
            }
            return demoLoyaltyRefusal(404, "Reward not found");
        }));
    // Points for money at the programme's own rate, from its minimum, at most what the
    // customer holds and the sale's eligible amount, to the cent.
    retail.on(
        "POST", QStringLiteral("/api/v1/loyalty/points/redeem"),
        demoLoyaltyOnce(stores, [stores](const RecordedRequest &request, const RouteParams &) {
            const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
            const Json body = request.json();
            const Json &points = json::member(body, "points");
            const Json &eligible = json::member(body, "eligible_amount");
            if (!points.is_number_integer() || points.get<qint64>() <= 0)
                return demoLoyaltyInvalid("points", "The points must be at least 1.");
            const Json &settings = p->settings;
            const Json &mode = json::member(json::member(settings, "settings"), "redemption_mode");
            if (json::member(settings, "enabled") != Json(true) || mode == Json("reward_catalog"))
                return demoLoyaltyInvalid("points", "Points cannot be redeemed for money here.");
            const qint64 spent = points.get<qint64>();
            const qint64 minimum = demoLoyaltyPoints(settings, "minimum_points_to_redeem");
            if (spent < minimum)
                return demoLoyaltyInvalid(
                    "points",
                    QStringLiteral("Redeem at least %1 points.").arg(minimum).toUtf8().constData());
            const std::string customerId =
                json::textOf(json::member(body, "customer_id")).toStdString();
            if (demoLoyaltyPoints(demoLoyaltyAccountOf(*p, customerId), "available_points") < spent)
                return demoLoyaltyInvalid("points", "Not enough points.");
            const Json &rate = json::member(settings, "redeem_currency_per_point");
            const qint64 worthCents =
                std::llround(double(spent) * (rate.is_number() ? rate.get<double>() : 0) * 100);
            const qint64 capCents =
                eligible.is_number() ? std::llround(eligible.get<double>() * 100) : 0;
            return FakeResponse::json(
                200, {{"data",
                       demoLoyaltyReserve(*p, customerId, spent,
                                          double(std::min(worthCents, capCents)) / 100, nullptr)}});
        }));
    retail.on(
        "POST", QStringLiteral("/api/v1/loyalty/redemptions/:id/cancel"),
        [stores](const RecordedRequest &request, const RouteParams &params) {
            const std::shared_ptr<DemoLoyaltyProgramme> p = stores->of(request);
            const std::string id = params.value(QStringLiteral("id")).toStdString();
            const auto found = p->redemptions.find(id);
            if (found == p->redemptions.end())
                return FakeResponse::json(200, {{"data", {{"id", id}, {"status", "cancelled"}}}});
            Json &redemption = found->second;
            if (json::member(redemption, "status") == Json("reserved")) {
                redemption["status"] = "cancelled";
                const std::string customerId =
                    json::member(redemption, "customer_id").get<std::string>();
                if (auto member = p->members.find(customerId); member != p->members.end()) {
                    const qint64 points = demoLoyaltyPoints(redemption, "points");
                    demoLoyaltyAddPoints(member->second.account, "available_points", points);
                    demoLoyaltyAddPoints(member->second.account, "redeemed_points", -points);
                }
            }
            return FakeResponse::json(200, {{"data", redemption}});
        });
}

} // namespace kelvra::test
