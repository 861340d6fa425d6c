// Demo routes of the bistro's cash drawer as the terminal reads it: one shared drawer in
// rufiyaa, with its bills and coins, and the session opened at the start of the day (the one
// the bistro's offline sales configuration names).

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <utility>

namespace kelvra::test {

namespace {

FakeResponse demoCashDrawerOk(Json data)
{
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

Json demoCashDrawerSession()
{
    return Json{{"id", "cds-bistro-1"},
                {"status", "open"},
                {"currency", "MVR"},
                {"blind_close", false},
                {"opened_at", "2026-01-05T04:00:00Z"},
                {"opened_at_local", "2026-01-05T09:00:00+05:00"},
                {"opened_by_staff", {{"name", "Fathimath Zahir"}}},
                {"transactions", Json::array()}};
}

Json demoCashDrawerSummary()
{
    return Json{{"opening_amount", 1500},
                {"cash_sales", 0},
                {"paid_in", 0},
                {"paid_out", 0},
                {"drops", 0},
                {"tip_outs", 0},
                {"refunds", 0},
                {"adjustments", 0},
                {"expected_amount", 1500},
                {"actual_amount", nullptr},
                {"variance", nullptr}};
}

} // namespace

void registerDemoRestaurantCashDrawerRoutes(FakeBackend &restaurant)
{
    restaurant.on("GET", QStringLiteral("/api/v1/cash-drawer/configuration"),
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &) {
                      return demoCashDrawerOk(Json{{"mode", "shared"},
                                                   {"terminals", Json::array()},
                                                   {"currency", "MVR"},
                                                   {"timezone", "Indian/Maldives"},
                                                   {"can_manage", false},
                                                   {"blind_close", false},
                                                   {"variance_threshold", 5}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/cash-drawer/denominations"),
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &) {
                      return demoCashDrawerOk(
                          Json{{"currency", "MVR"},
                               {"bills", Json::array({1000, 500, 100, 50, 20, 10, 5})},
                               {"coins", Json::array({2, 1, 0.5, 0.25})}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/cash-drawer/session"),
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &) {
                      return demoCashDrawerOk(Json{{"session", demoCashDrawerSession()},
                                                   {"summary", demoCashDrawerSummary()}});
                  }));
}

} // namespace kelvra::test
