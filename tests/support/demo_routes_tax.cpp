// Demo routes of the sale's server side: the store's tax rules (7 % added to prices), the
// discount preview and validations, gift cards and store credit.
//
// Codes: "SAVE10" and "WELCOME10" take 10 % off, "FIVEOFF" 5.00; gift card "GIFT-1000" holds
// 250.00 and "GIFT-EMPTY" nothing; every customer has 75.50 of store credit.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QString>

#include <cmath>

namespace kelvra::test {

namespace {

Json demoTaxBody(const RecordedRequest &request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? body : Json::object();
    } catch (...) {
        return Json::object();
    }
}

double demoTaxNumber(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    return value.is_number() ? value.get<double>() : 0.0;
}

QString demoTaxText(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    return value.is_string() ? json::toQString(value) : QString();
}

double demoRoundCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// The discount a code gives on a subtotal, or a negative value for an unknown code.
double demoCodeDiscount(const QString &code, double subtotal)
{
    if (code.compare(QLatin1String("SAVE10"), Qt::CaseInsensitive) == 0)
        return demoRoundCents(subtotal * 0.10);
    if (code.compare(QLatin1String("WELCOME10"), Qt::CaseInsensitive) == 0)
        return demoRoundCents(subtotal * 0.10);
    if (code.compare(QLatin1String("FIVEOFF"), Qt::CaseInsensitive) == 0)
        return std::min(5.0, subtotal);
    return -1;
}

} // namespace

void registerDemoTaxRoutes(FakeBackend &retail)
{
    retail.onJson("GET", QStringLiteral("/api/v1/tax/settings"),
                  Json{{"data",
                        {{"taxes_included", false},
                         {"tax_shipping", false},
                         {"tax_country_code", "MV"},
                         {"tax_vat_number", nullptr},
                         {"tax_exempt_eu_b2b", false}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/tax/rates"),
                  Json{{"data",
                        {{"rates", Json::array({{{"id", "tax-gst"},
                                                 {"name", "GST"},
                                                 {"rate", "7.0"},
                                                 {"country_code", "MV"},
                                                 {"province_code", nullptr},
                                                 {"zip_code", ""},
                                                 {"compound", false},
                                                 {"shipping_taxable", false},
                                                 {"priority", 1}}})},
                         {"taxes_included", false},
                         {"tax_shipping", false},
                         {"default_country_code", "MV"}}}});

    // The order's subtotal from its items, less what the first known code gives.
    retail.on("POST", QStringLiteral("/api/v1/discounts/preview"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const Json body = demoTaxBody(request);
                  double subtotal = 0;
                  for (const Json &item : json::member(body, "items")) {
                      subtotal +=
                          demoTaxNumber(item, "unit_price") * demoTaxNumber(item, "quantity");
                  }
                  Json applications = Json::array();
                  double orderDiscount = 0;
                  for (const Json &code : json::member(body, "codes")) {
                      const QString text = code.is_string() ? json::toQString(code) : QString();
                      const double amount = demoCodeDiscount(text, subtotal);
                      if (amount < 0)
                          continue;
                      orderDiscount = amount;
                      applications.push_back({{"code", text.toUpper().toStdString()},
                                              {"title", text.toUpper().toStdString()},
                                              {"type", "code"},
                                              {"target", "order"},
                                              {"amount", amount}});
                      break;
                  }
                  return FakeResponse::json(
                      200, Json{{"data",
                                 {{"applications", applications},
                                  {"totals",
                                   {{"subtotal", demoRoundCents(subtotal)},
                                    {"line_discount", 0},
                                    {"order_discount", orderDiscount},
                                    {"shipping_discount", 0},
                                    {"total_discount", orderDiscount},
                                    {"shipping", demoTaxNumber(body, "shipping_amount")}}}}}});
              });

    retail.on("POST", QStringLiteral("/api/v1/pos/validate-discount"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const Json body = demoTaxBody(request);
                  const QString code = demoTaxText(body, "code").toUpper();
                  const double amount = demoCodeDiscount(code, demoTaxNumber(body, "subtotal"));
                  if (amount < 0)
                      return FakeResponse::json(404, Json{{"message", "Discount code not found"}});
                  const bool percentage =
                      code == QLatin1String("SAVE10") || code == QLatin1String("WELCOME10");
                  return FakeResponse::json(
                      200, Json{{"data",
                                 {{"valid", true},
                                  {"code", code.toStdString()},
                                  {"type", percentage ? "percentage" : "fixed_amount"},
                                  {"value", percentage ? 10 : 5},
                                  {"discount_amount", amount}}}});
              });

    // Any custom discount up to the subtotal, with a reason or not.
    retail.on("POST", QStringLiteral("/api/v1/pos/validate-custom-discount"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const Json body = demoTaxBody(request);
                  const QString type = demoTaxText(body, "type");
                  const double value = demoTaxNumber(body, "value");
                  const double subtotal = demoTaxNumber(body, "subtotal");
                  const double amount = type == QLatin1String("percentage")
                                            ? demoRoundCents(subtotal * value / 100.0)
                                            : value;
                  if (value <= 0 || amount > subtotal)
                      return FakeResponse::json(
                          422, Json{{"message", "The discount cannot exceed the subtotal."}});
                  return FakeResponse::json(200, Json{{"data",
                                                       {{"valid", true},
                                                        {"type", type.toStdString()},
                                                        {"value", value},
                                                        {"discount_amount", amount}}}});
              });

    retail.on(
        "POST", QStringLiteral("/api/v1/pos/validate-gift-card"),
        [](const RecordedRequest &request, const RouteParams &) {
            const QString code = demoTaxText(demoTaxBody(request), "code");
            if (code == QLatin1String("GIFT-1000")) {
                return FakeResponse::json(200, Json{{"data",
                                                     {{"valid", true},
                                                      {"code", "GIFT-1000"},
                                                      {"balance", "250.00"},
                                                      {"currency", "MVR"}}}});
            }
            if (code == QLatin1String("GIFT-EMPTY")) {
                return FakeResponse::json(
                    200,
                    Json{{"data", {{"valid", false}, {"code", "GIFT-EMPTY"}, {"balance", "0.00"}}},
                         {"message", "This gift card has no balance left."}});
            }
            return FakeResponse::json(
                200, Json{{"data", {{"valid", false}}}, {"message", "Gift card not found."}});
        });

    retail.on("POST", QStringLiteral("/api/v1/pos/store-credit"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const QString customerId = demoTaxText(demoTaxBody(request), "customer_id");
                  return FakeResponse::json(200, Json{{"data",
                                                       {{"customer_id", customerId.toStdString()},
                                                        {"available", true},
                                                        {"balance", 75.5},
                                                        {"currency", "MVR"}}}});
              });
}

} // namespace kelvra::test
