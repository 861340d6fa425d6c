// Demo routes of the store administration panel's commerce sections: each store's tax settings
// and tax rates, the currency catalogue and the store currencies, the shipping zones with their
// rates, with their writes, kept for the backend's life.
//
// Every store starts with the GST rate the till charges, and with MVR (the default) and USD
// enabled. A write needs its ability (the caller's
// own, or a step-up approval of it); a create with an Idempotency-Key seen before answers the
// first result and adds nothing.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoCommerceBook {
    QMutex mutex;
    QHash<QString, Json> taxSettings; // store -> settings
    QHash<QString, Json> taxRates;    // store -> rates, oldest first
    QHash<QString, Json> currencies;  // store -> enabled currencies, in order
    QHash<QString, Json> zones;       // store -> shipping zones, each with its "rates"
    int nextShipping = 1;
    QHash<QString, Json> created; // "<store>|<route>|<key>" -> first answer
    int nextTaxRate = 1;
    int nextPivot = 100;
};

QString demoCommerceStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    const Json &id = json::member(*store, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

FakeResponse demoCommerceOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"data", std::move(data)}});
}

FakeResponse demoCommerceInvalid(const std::string &field, const std::string &message)
{
    return FakeResponse::json(422, Json{{"message", message}, {"errors", {{field, {message}}}}});
}

Json demoTaxSettingsAtStart()
{
    return Json{{"taxes_included", false},
                {"tax_shipping", false},
                {"tax_country_code", "MV"},
                {"tax_vat_number", nullptr},
                {"tax_exempt_eu_b2b", false}};
}

Json demoTaxRatesAtStart()
{
    return Json::array({Json{{"id", "tax-gst"},
                             {"name", "GST"},
                             {"rate", "7.0"},
                             {"country_code", "MV"},
                             {"province_code", nullptr},
                             {"zip_codes", Json::array()},
                             {"compound", false},
                             {"shipping_taxable", false},
                             {"priority", 1},
                             {"is_active", true}}});
}

// A rate as the server keeps it: a readable name and number, the rest as sent or defaulted.
std::optional<FakeResponse> demoTaxRateInto(const Json &body, Json &rate)
{
    const Json &name = json::member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return demoCommerceInvalid("name", "The name field is required.");
    const Json &value = json::member(body, "rate");
    if (!value.is_number())
        return demoCommerceInvalid("rate", "The rate must be a number.");
    rate["name"] = name;
    // A decimal column: answered as text, as the till reads it.
    rate["rate"] = QString::number(value.get<double>(), 'f', 4).toStdString();
    for (const char *key : {"country_code", "province_code"}) {
        const Json &text = json::member(body, key);
        rate[key] = text.is_string() ? text : Json();
    }
    const Json &zips = json::member(body, "zip_codes");
    rate["zip_codes"] = zips.is_array() ? zips : Json::array();
    const Json &priority = json::member(body, "priority");
    rate["priority"] = priority.is_number_integer() ? priority : Json(1);
    for (const char *key : {"compound", "shipping_taxable"}) {
        const Json &flag = json::member(body, key);
        rate[key] = flag.is_boolean() && flag.get<bool>();
    }
    const Json &active = json::member(body, "is_active");
    rate["is_active"] = !active.is_boolean() || active.get<bool>();
    return std::nullopt;
}

const char *const kDemoCatalogue[][2] = {
    {"MVR", "Maldivian Rufiyaa"}, {"USD", "US Dollar"},        {"EUR", "Euro"},
    {"GBP", "British Pound"},     {"INR", "Indian Rupee"},     {"LKR", "Sri Lankan Rupee"},
    {"AED", "UAE Dirham"},        {"SGD", "Singapore Dollar"},
};

Json demoStoreCurrencyRow(const std::string &code, double rate, bool isDefault, int pivot)
{
    std::string name = code;
    for (const auto &entry : kDemoCatalogue) {
        if (code == entry[0])
            name = entry[1];
    }
    return Json{{"code", code},
                {"name", name},
                {"exchange_rate", rate},
                {"rounding_rule", "none"},
                {"is_active", true},
                {"auto_update", !isDefault},
                {"is_default", isDefault},
                {"pivot_id", pivot}};
}

// A currency write's fields onto a row; a rate that is no positive number is refused.
std::optional<FakeResponse> demoCurrencyInto(const Json &body, Json &row)
{
    const Json &rate = json::member(body, "exchange_rate");
    if (!rate.is_number() || rate.get<double>() <= 0)
        return demoCommerceInvalid("exchange_rate", "The exchange rate must be greater than 0.");
    row["exchange_rate"] = rate;
    const Json &rule = json::member(body, "rounding_rule");
    row["rounding_rule"] = rule.is_string() ? rule : Json("none");
    for (const char *key : {"is_active", "auto_update"}) {
        const Json &flag = json::member(body, key);
        if (flag.is_boolean())
            row[key] = flag;
    }
    return std::nullopt;
}

// The zones the till's shipping calculation also knows: the Maldives and the rest of the world.
Json demoShippingZonesAtStart()
{
    return Json::array({Json{{"id", "zone-mv"},
                             {"name", "Maldives"},
                             {"countries", {"MV"}},
                             {"provinces", Json::array()},
                             {"is_rest_of_world", false},
                             {"position", 0},
                             {"rates", Json::array({Json{{"id", "rate-mv-standard"},
                                                         {"zone_id", "zone-mv"},
                                                         {"name", "Standard delivery"},
                                                         {"type", "flat"},
                                                         {"price", "25.00"},
                                                         {"estimated_days_min", 2},
                                                         {"estimated_days_max", 5},
                                                         {"is_active", true}},
                                                    Json{{"id", "rate-mv-express"},
                                                         {"zone_id", "zone-mv"},
                                                         {"name", "Same-day courier"},
                                                         {"type", "flat"},
                                                         {"price", 60},
                                                         {"estimated_days_min", 0},
                                                         {"is_active", true}}})}},
                        Json{{"id", "zone-world"},
                             {"name", "Everywhere else"},
                             {"countries", Json::array()},
                             {"is_rest_of_world", true},
                             {"position", 1},
                             {"rates", Json::array({Json{{"id", "rate-world"},
                                                         {"zone_id", "zone-world"},
                                                         {"name", "International post"},
                                                         {"type", "flat"},
                                                         {"price", 180},
                                                         {"estimated_days_min", 7},
                                                         {"estimated_days_max", 21}}})}}});
}

// A zone as listed: without its rates, with their count.
Json demoListedZone(const Json &zone)
{
    Json out = zone;
    out.erase("rates");
    out["rates_count"] = json::member(zone, "rates").size();
    return out;
}

std::optional<FakeResponse> demoZoneInto(const Json &body, Json &zone)
{
    const Json &name = json::member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return demoCommerceInvalid("name", "The name field is required.");
    zone["name"] = name;
    const Json &world = json::member(body, "is_rest_of_world");
    zone["is_rest_of_world"] = world.is_boolean() && world.get<bool>();
    const Json &countries = json::member(body, "countries");
    zone["countries"] = countries.is_array() ? countries : Json::array();
    const Json &position = json::member(body, "position");
    zone["position"] = position.is_number_integer() ? position : Json(0);
    return std::nullopt;
}

std::optional<FakeResponse> demoShippingRateInto(const Json &body, Json &rate)
{
    const Json &name = json::member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return demoCommerceInvalid("name", "The name field is required.");
    const Json &price = json::member(body, "price");
    if (!price.is_number() || price.get<double>() < 0)
        return demoCommerceInvalid("price", "The price must be a number of at least 0.");
    for (const char *key : {"name", "type", "description", "estimated_days_min",
                            "estimated_days_max", "min_order_total", "max_order_total",
                            "min_weight", "max_weight", "position", "is_active"})
        rate[key] = json::member(body, key);
    // A decimal column: answered as text.
    rate["price"] = QString::number(price.get<double>(), 'f', 2).toStdString();
    return std::nullopt;
}

} // namespace

void registerDemoCommerceSettingsRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoCommerceBook>();
    const auto settingsOf = [book](const QString &store) -> Json & {
        if (!book->taxSettings.contains(store))
            book->taxSettings.insert(store, demoTaxSettingsAtStart());
        return book->taxSettings[store];
    };
    const auto ratesOf = [book](const QString &store) -> Json & {
        if (!book->taxRates.contains(store))
            book->taxRates.insert(store, demoTaxRatesAtStart());
        return book->taxRates[store];
    };
    // The rates answer carries the settings too, as the till reads its tax rules from it.
    const auto ratesAnswer = [settingsOf, ratesOf](const QString &store) {
        const Json &settings = settingsOf(store);
        return Json{{"rates", ratesOf(store)},
                    {"taxes_included", json::member(settings, "taxes_included")},
                    {"tax_shipping", json::member(settings, "tax_shipping")},
                    {"default_country_code", json::member(settings, "tax_country_code")}};
    };

    retail.on("GET", QStringLiteral("/api/v1/tax/settings"),
              [book, settingsOf](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoCommerceStoreOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  QMutexLocker lock(&book->mutex);
                  return demoCommerceOk(settingsOf(store));
              });
    retail.on("PUT", QStringLiteral("/api/v1/tax/settings"),
              [book, settingsOf, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "tax:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the settings."}});
                  QMutexLocker lock(&book->mutex);
                  Json &settings = settingsOf(demoCommerceStoreOf(request));
                  for (const auto &[key, value] : body->items())
                      settings[key] = value;
                  return demoCommerceOk(settings);
              });
    retail.on("GET", QStringLiteral("/api/v1/tax/rates"),
              [book, ratesAnswer](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoCommerceStoreOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  QMutexLocker lock(&book->mutex);
                  return demoCommerceOk(ratesAnswer(store));
              });
    retail.on("POST", QStringLiteral("/api/v1/tax/rates"),
              [book, ratesOf, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "tax:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the rate."}});
                  const QString store = demoCommerceStoreOf(request);
                  const QString key = QString::fromUtf8(request.header("idempotency-key"));
                  const QString keyed = store + QStringLiteral("|tax-rate|") + key;
                  QMutexLocker lock(&book->mutex);
                  if (!key.isEmpty() && book->created.contains(keyed))
                      return FakeResponse::json(201, book->created.value(keyed));
                  Json rate{{"id", "tax-" + std::to_string(book->nextTaxRate)}};
                  if (std::optional<FakeResponse> invalid = demoTaxRateInto(*body, rate))
                      return *invalid;
                  ++book->nextTaxRate;
                  ratesOf(store).push_back(rate);
                  const Json answer{{"data", rate}};
                  if (!key.isEmpty())
                      book->created.insert(keyed, answer);
                  return FakeResponse::json(201, answer);
              });
    retail.on("PUT", QStringLiteral("/api/v1/tax/rates/:id"),
              [book, ratesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "tax:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the rate."}});
                  const std::string id = params.value(QStringLiteral("id")).toStdString();
                  QMutexLocker lock(&book->mutex);
                  for (Json &rate : ratesOf(demoCommerceStoreOf(request))) {
                      if (json::member(rate, "id") != Json(id))
                          continue;
                      Json next = rate;
                      if (std::optional<FakeResponse> invalid = demoTaxRateInto(*body, next))
                          return *invalid;
                      rate = next;
                      return demoCommerceOk(rate);
                  }
                  return FakeResponse::json(404, Json{{"message", "Tax rate not found."}});
              });
    const auto currenciesOf = [book](const QString &store) -> Json & {
        if (!book->currencies.contains(store))
            book->currencies.insert(store,
                                    Json::array({demoStoreCurrencyRow("MVR", 1, true, 1),
                                                 demoStoreCurrencyRow("USD", 0.0649, false, 2)}));
        return book->currencies[store];
    };
    const auto currenciesAnswer = [currenciesOf](const QString &store) {
        const Json &rows = currenciesOf(store);
        std::string defaultCode;
        for (const Json &row : rows) {
            if (json::member(row, "is_default") == Json(true))
                defaultCode = json::member(row, "code").get<std::string>();
        }
        return Json{{"currencies", rows},
                    {"default_currency", defaultCode.empty() ? Json() : Json(defaultCode)}};
    };
    retail.on("GET", QStringLiteral("/api/v1/currencies"),
              [](const RecordedRequest &, const RouteParams &) {
                  Json list = Json::array();
                  for (const auto &entry : kDemoCatalogue)
                      list.push_back(Json{{"code", entry[0]}, {"name", entry[1]}});
                  return FakeResponse::json(200, Json{{"data", std::move(list)}});
              });
    retail.on("GET", QStringLiteral("/api/v1/currencies/store"),
              [book, currenciesAnswer](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoCommerceStoreOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  QMutexLocker lock(&book->mutex);
                  return demoCommerceOk(currenciesAnswer(store));
              });
    retail.on(
        "POST", QStringLiteral("/api/v1/currencies/store"),
        [book, currenciesOf, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "currency:write"))
                return *refused;
            const std::optional<Json> body = demoObjectBody(request);
            const Json &code = body ? json::member(*body, "currency_code") : Json();
            if (!code.is_string() || code.get<std::string>().empty())
                return demoCommerceInvalid("currency_code", "Choose a currency.");
            const QString store = demoCommerceStoreOf(request);
            const QString key = QString::fromUtf8(request.header("idempotency-key"));
            const QString keyed = store + QStringLiteral("|currency|") + key;
            QMutexLocker lock(&book->mutex);
            if (!key.isEmpty() && book->created.contains(keyed))
                return FakeResponse::json(201, book->created.value(keyed));
            Json &rows = currenciesOf(store);
            for (const Json &row : rows) {
                if (json::member(row, "code") == code)
                    return demoCommerceInvalid("currency_code", "The currency is already enabled.");
            }
            Json row = demoStoreCurrencyRow(code.get<std::string>(), 1, false, ++book->nextPivot);
            if (std::optional<FakeResponse> invalid = demoCurrencyInto(*body, row))
                return *invalid;
            rows.push_back(row);
            const Json answer{{"data", row}};
            if (!key.isEmpty())
                book->created.insert(keyed, answer);
            return FakeResponse::json(201, answer);
        });
    retail.on("POST", QStringLiteral("/api/v1/currencies/store/default"),
              [book, currenciesOf, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "currency:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  const Json &code = body ? json::member(*body, "currency_code") : Json();
                  QMutexLocker lock(&book->mutex);
                  Json &rows = currenciesOf(demoCommerceStoreOf(request));
                  bool found = false;
                  for (const Json &row : rows)
                      found = found || json::member(row, "code") == code;
                  if (!found)
                      return demoCommerceInvalid("currency_code", "Enable the currency first.");
                  for (Json &row : rows)
                      row["is_default"] = json::member(row, "code") == code;
                  return demoCommerceOk(Json{{"default_currency", code}});
              });
    retail.on(
        "PUT", QStringLiteral("/api/v1/currencies/store/:code"),
        [book, currenciesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refused = refusal(request, "currency:write"))
                return *refused;
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(422, Json{{"message", "Send the currency."}});
            const Json code(params.value(QStringLiteral("code")).toStdString());
            QMutexLocker lock(&book->mutex);
            for (Json &row : currenciesOf(demoCommerceStoreOf(request))) {
                if (json::member(row, "code") != code)
                    continue;
                Json next = row;
                if (std::optional<FakeResponse> invalid = demoCurrencyInto(*body, next))
                    return *invalid;
                row = next;
                return demoCommerceOk(row);
            }
            return FakeResponse::json(404, Json{{"message", "Currency not enabled."}});
        });
    retail.on(
        "DELETE", QStringLiteral("/api/v1/currencies/store/:code"),
        [book, currenciesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refused = refusal(request, "currency:write"))
                return *refused;
            const Json code(params.value(QStringLiteral("code")).toStdString());
            QMutexLocker lock(&book->mutex);
            Json &rows = currenciesOf(demoCommerceStoreOf(request));
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                if (json::member(*it, "code") != code)
                    continue;
                if (json::member(*it, "is_default") == Json(true))
                    return demoCommerceInvalid("currency_code",
                                               "The default currency cannot be removed.");
                rows.erase(it);
                return FakeResponse::json(200, Json{{"message", "Currency removed."}});
            }
            return FakeResponse::json(404, Json{{"message", "Currency not enabled."}});
        });

    const auto zonesOf = [book](const QString &store) -> Json & {
        if (!book->zones.contains(store))
            book->zones.insert(store, demoShippingZonesAtStart());
        return book->zones[store];
    };
    const auto zoneIn = [](Json &zones, const QString &id) -> Json * {
        for (Json &zone : zones) {
            if (json::member(zone, "id") == Json(id.toStdString()))
                return &zone;
        }
        return nullptr;
    };
    // A create seen before with the same key answers its first result.
    const auto replayed = [book](const RecordedRequest &request, const QString &route,
                                 QString &keyed) -> std::optional<FakeResponse> {
        const QString key = QString::fromUtf8(request.header("idempotency-key"));
        keyed =
            key.isEmpty() ? QString() : demoCommerceStoreOf(request) + u'|' + route + u'|' + key;
        if (!keyed.isEmpty() && book->created.contains(keyed))
            return FakeResponse::json(201, book->created.value(keyed));
        return std::nullopt;
    };
    retail.on("GET", QStringLiteral("/api/v1/shipping/zones"),
              [book, zonesOf](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoCommerceStoreOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  QMutexLocker lock(&book->mutex);
                  Json list = Json::array();
                  for (const Json &zone : zonesOf(store))
                      list.push_back(demoListedZone(zone));
                  return FakeResponse::json(200, Json{{"data", std::move(list)}});
              });
    retail.on(
        "POST", QStringLiteral("/api/v1/shipping/zones"),
        [book, zonesOf, replayed, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "shipping:write"))
                return *refused;
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(422, Json{{"message", "Send the zone."}});
            QMutexLocker lock(&book->mutex);
            QString keyed;
            if (std::optional<FakeResponse> again =
                    replayed(request, QStringLiteral("zone"), keyed))
                return *again;
            Json zone{{"id", "zone-" + std::to_string(book->nextShipping)},
                      {"rates", Json::array()}};
            if (std::optional<FakeResponse> invalid = demoZoneInto(*body, zone))
                return *invalid;
            ++book->nextShipping;
            zonesOf(demoCommerceStoreOf(request)).push_back(zone);
            const Json answer{{"data", demoListedZone(zone)}};
            if (!keyed.isEmpty())
                book->created.insert(keyed, answer);
            return FakeResponse::json(201, answer);
        });
    retail.on("PUT", QStringLiteral("/api/v1/shipping/zones/:zoneId"),
              [book, zonesOf, zoneIn, refusal](const RecordedRequest &request,
                                               const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "shipping:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the zone."}});
                  QMutexLocker lock(&book->mutex);
                  Json *zone = zoneIn(zonesOf(demoCommerceStoreOf(request)),
                                      params.value(QStringLiteral("zoneId")));
                  if (!zone)
                      return FakeResponse::json(404, Json{{"message", "Shipping zone not found."}});
                  Json next = *zone;
                  if (std::optional<FakeResponse> invalid = demoZoneInto(*body, next))
                      return *invalid;
                  *zone = next;
                  return demoCommerceOk(demoListedZone(next));
              });
    retail.on("DELETE", QStringLiteral("/api/v1/shipping/zones/:zoneId"),
              [book, zonesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "shipping:write"))
                      return *refused;
                  const Json id(params.value(QStringLiteral("zoneId")).toStdString());
                  QMutexLocker lock(&book->mutex);
                  Json &zones = zonesOf(demoCommerceStoreOf(request));
                  for (auto it = zones.begin(); it != zones.end(); ++it) {
                      if (json::member(*it, "id") == id) {
                          zones.erase(it);
                          return FakeResponse::json(200, Json{{"message", "Zone deleted."}});
                      }
                  }
                  return FakeResponse::json(404, Json{{"message", "Shipping zone not found."}});
              });
    retail.on("GET", QStringLiteral("/api/v1/shipping/zones/:zoneId/rates"),
              [book, zonesOf, zoneIn](const RecordedRequest &request, const RouteParams &params) {
                  QMutexLocker lock(&book->mutex);
                  Json *zone = zoneIn(zonesOf(demoCommerceStoreOf(request)),
                                      params.value(QStringLiteral("zoneId")));
                  if (!zone)
                      return FakeResponse::json(404, Json{{"message", "Shipping zone not found."}});
                  return FakeResponse::json(200, Json{{"data", json::member(*zone, "rates")}});
              });
    retail.on("POST", QStringLiteral("/api/v1/shipping/zones/:zoneId/rates"),
              [book, zonesOf, zoneIn, replayed, refusal](const RecordedRequest &request,
                                                         const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "shipping:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the rate."}});
                  QMutexLocker lock(&book->mutex);
                  const QString zoneId = params.value(QStringLiteral("zoneId"));
                  Json *zone = zoneIn(zonesOf(demoCommerceStoreOf(request)), zoneId);
                  if (!zone)
                      return FakeResponse::json(404, Json{{"message", "Shipping zone not found."}});
                  QString keyed;
                  if (std::optional<FakeResponse> again =
                          replayed(request, QStringLiteral("zone-rate|") + zoneId, keyed))
                      return *again;
                  Json rate{{"id", "rate-" + std::to_string(book->nextShipping)},
                            {"zone_id", zoneId.toStdString()}};
                  if (std::optional<FakeResponse> invalid = demoShippingRateInto(*body, rate))
                      return *invalid;
                  ++book->nextShipping;
                  (*zone)["rates"].push_back(rate);
                  const Json answer{{"data", rate}};
                  if (!keyed.isEmpty())
                      book->created.insert(keyed, answer);
                  return FakeResponse::json(201, answer);
              });
    for (const QByteArray &method : {QByteArray("PUT"), QByteArray("DELETE")}) {
        retail.on(
            method, QStringLiteral("/api/v1/shipping/zones/:zoneId/rates/:rateId"),
            [book, zonesOf, zoneIn, refusal, method](const RecordedRequest &request,
                                                     const RouteParams &params) {
                if (std::optional<FakeResponse> refused = refusal(request, "shipping:write"))
                    return *refused;
                QMutexLocker lock(&book->mutex);
                Json *zone = zoneIn(zonesOf(demoCommerceStoreOf(request)),
                                    params.value(QStringLiteral("zoneId")));
                if (!zone)
                    return FakeResponse::json(404, Json{{"message", "Shipping zone not found."}});
                const Json id(params.value(QStringLiteral("rateId")).toStdString());
                Json &rates = (*zone)["rates"];
                for (auto it = rates.begin(); it != rates.end(); ++it) {
                    if (json::member(*it, "id") != id)
                        continue;
                    if (method == "DELETE") {
                        rates.erase(it);
                        return FakeResponse::json(200, Json{{"message", "Rate deleted."}});
                    }
                    const std::optional<Json> body = demoObjectBody(request);
                    Json next = *it;
                    if (!body)
                        return FakeResponse::json(422, Json{{"message", "Send the rate."}});
                    if (std::optional<FakeResponse> invalid = demoShippingRateInto(*body, next))
                        return *invalid;
                    *it = next;
                    return demoCommerceOk(next);
                }
                return FakeResponse::json(404, Json{{"message", "Shipping rate not found."}});
            });
    }

    retail.on("DELETE", QStringLiteral("/api/v1/tax/rates/:id"),
              [book, ratesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "tax:write"))
                      return *refused;
                  const std::string id = params.value(QStringLiteral("id")).toStdString();
                  QMutexLocker lock(&book->mutex);
                  Json &rates = ratesOf(demoCommerceStoreOf(request));
                  for (auto it = rates.begin(); it != rates.end(); ++it) {
                      if (json::member(*it, "id") == Json(id)) {
                          rates.erase(it);
                          return FakeResponse::json(
                              200, Json{{"message", "Tax rate deleted."}, {"data", nullptr}});
                      }
                  }
                  return FakeResponse::json(404, Json{{"message", "Tax rate not found."}});
              });
}

} // namespace kelvra::test
