// Demo routes of shipping and the till's order fields: two zones with their rates, a rate
// calculation by country and order total, and three order fields for the payment screen.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <string>

namespace kelvra::test {

namespace {

Json demoShippingRates(const QString &zoneId)
{
    if (zoneId == QLatin1String("zone-mv")) {
        return Json::array({{{"id", "rate-mv-standard"},
                             {"zone_id", "zone-mv"},
                             {"name", "Standard delivery"},
                             {"type", "flat"},
                             {"price", "25.00"},
                             {"estimated_days_min", 2},
                             {"estimated_days_max", 5},
                             {"is_active", true}},
                            {{"id", "rate-mv-express"},
                             {"zone_id", "zone-mv"},
                             {"name", "Same-day courier"},
                             {"type", "flat"},
                             {"price", 60},
                             {"estimated_days_min", 0},
                             {"is_active", true}}});
    }
    if (zoneId == QLatin1String("zone-world")) {
        return Json::array({{{"id", "rate-world"},
                             {"zone_id", "zone-world"},
                             {"name", "International post"},
                             {"type", "flat"},
                             {"price", 180},
                             {"estimated_days_min", 7},
                             {"estimated_days_max", 21}}});
    }
    return Json::array();
}

Json demoShippingZones()
{
    return Json::array({{{"id", "zone-mv"},
                         {"name", "Maldives"},
                         {"countries", {"MV"}},
                         {"provinces", Json::array()},
                         {"is_rest_of_world", false}},
                        {{"id", "zone-world"},
                         {"name", "Everywhere else"},
                         {"countries", Json::array()},
                         {"is_rest_of_world", true}}});
}

} // namespace

void registerDemoShippingRoutes(FakeBackend &retail)
{
    retail.onJson("GET", QStringLiteral("/api/v1/shipping/zones"),
                  Json{{"data", demoShippingZones()}});
    retail.on("GET", QStringLiteral("/api/v1/shipping/zones/:zoneId/rates"),
              [](const RecordedRequest &, const RouteParams &params) {
                  return FakeResponse::json(
                      200,
                      Json{{"data", demoShippingRates(params.value(QStringLiteral("zoneId")))}});
              });
    // Orders of 1000 or more ship free at home.
    retail.on("POST", QStringLiteral("/api/v1/shipping/calculate"),
              [](const RecordedRequest &request, const RouteParams &) {
                  // No body (or one that is no object) asks for no country and no total.
                  const Json body = demoObjectBody(request).value_or(Json::object());
                  const std::string country = body.value("country_code", std::string());
                  const double total =
                      body.contains("order_total") && body["order_total"].is_number()
                          ? body["order_total"].get<double>()
                          : 0.0;
                  const bool home = country == "MV";
                  Json rates = demoShippingRates(home ? QStringLiteral("zone-mv")
                                                      : QStringLiteral("zone-world"));
                  for (Json &rate : rates) {
                      const Json &price = rate["price"];
                      double listed = price.is_number() ? price.get<double>()
                                                        : std::stod(price.get<std::string>());
                      rate["calculated_price"] = home && total >= 1000 ? 0.0 : listed;
                  }
                  return FakeResponse::json(200, Json{{"data", {{"rates", std::move(rates)}}}});
              });

    retail.onJson(
        "GET", QStringLiteral("/api/v1/pos/app-config/order-fields"),
        Json{{"data",
              {{"custom_fields",
                {{{"key", "purchase_order"},
                  {"label", "Purchase order"},
                  {"type", "text"},
                  {"placeholder", "PO-0000"},
                  {"required", false}},
                 {{"key", "delivery_date"}, {"label", "Delivery date"}, {"type", "date"}},
                 {{"key", "occasion"},
                  {"label", "Occasion"},
                  {"type", "select"},
                  {"options", {"Birthday", "Wedding", "Corporate"}}},
                 {{"key", "web_note"}, {"label", "Web note"}, {"show_on_pos", false}}}}}}});
}

} // namespace kelvra::test
