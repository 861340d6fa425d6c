// Demo routes of the sale's server side: the store's tax rules (7 % added to prices), the
// discount preview and validations and the gift card check over the store's marketing book
// (demo_marketing_book.h: what Marketing creates or changes is what the till meets), and store
// credit.
//
// Codes: "SAVE10" and "WELCOME10" take 10 % off, "FIVEOFF" 5.00; gift card "GIFT-1000" holds
// 250.00 and "GIFT-EMPTY" nothing; every customer has 75.50 of store credit.

#include "support/demo_marketing_book.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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

    const std::shared_ptr<DemoMarketingBook> books = demoMarketingBook(retail);
    FakeBackend *backend = &retail;
    // The items' subtotal, less what the first code that applies gives.
    retail.on("POST", QStringLiteral("/api/v1/discounts/preview"),
              [books, backend](const RecordedRequest &request, const RouteParams &) {
                  return FakeResponse::json(
                      200, Json{{"data", demoDiscountPreview(*backend, books->of(request), request,
                                                             demoTaxBody(request))}});
              });

    retail.on(
        "POST", QStringLiteral("/api/v1/pos/validate-discount"),
        [books](const RecordedRequest &request, const RouteParams &) {
            const Json body = demoTaxBody(request);
            const Json *discount =
                demoDiscountOfCode(books->of(request), demoTaxText(body, "code"));
            if (!discount)
                return FakeResponse::json(404, Json{{"message", "Discount code not found"}});
            const qint64 subtotal =
                std::llround(std::clamp(demoTaxNumber(body, "subtotal"), 0.0, 1e7) * 100.0);
            if (const std::optional<QString> refused = demoDiscountCodeRefusal(*discount, subtotal))
                return FakeResponse::json(422, Json{{"message", refused->toStdString()}});
            return FakeResponse::json(
                200, Json{{"data",
                           {{"valid", true},
                            {"code", json::member(*discount, "code")},
                            {"type", json::member(*discount, "type")},
                            {"value", json::member(*discount, "value")},
                            {"discount_amount",
                             double(demoDiscountAmountCents(*discount, subtotal)) / 100.0}}}});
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

    // A card the store holds answers its balance; one that cannot pay says why.
    retail.on(
        "POST", QStringLiteral("/api/v1/pos/validate-gift-card"),
        [books](const RecordedRequest &request, const RouteParams &) {
            DemoGiftCard *card =
                demoGiftCardOfCode(books->of(request), demoTaxText(demoTaxBody(request), "code"));
            if (!card)
                return FakeResponse::json(
                    200, Json{{"data", {{"valid", false}}}, {"message", "Gift card not found."}});
            const QString balance = QString::number(double(card->balanceCents) / 100.0, 'f', 2);
            Json data = {{"valid", true},
                         {"code", json::member(card->record, "code")},
                         {"balance", balance.toStdString()},
                         {"currency", json::member(card->record, "currency")}};
            const std::optional<QString> refused =
                demoGiftCardRefusal(*card, demoMarketingCurrencyOf(request));
            if (!refused)
                return FakeResponse::json(200, Json{{"data", data}});
            data["valid"] = false;
            return FakeResponse::json(200,
                                      Json{{"data", data}, {"message", refused->toStdString()}});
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
