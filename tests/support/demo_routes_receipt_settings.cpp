// Demo routes of the store's receipt and invoice settings: the defaults, kept in memory for
// each store while the demo runs; a change answers the settings as now stored, a reset the
// defaults again. A change names only the keys it sets; a nested object keeps the members it
// does not name. The receipt's branding is the store's own (its name unless the header text
// overrides it, its address and contacts); a request that names no demo store is refused.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <memory>
#include <optional>

namespace kelvra::test {

namespace {

Json demoReceiptSettingsChanges(const RecordedRequest &request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? body : Json::object();
    } catch (...) {
        return Json::object();
    }
}

// The store's identity as its receipts print it, with the settings' overrides.
Json demoReceiptSettingsBranding(const Json &store, const Json &settings)
{
    const auto overridden = [&settings](const char *key, const Json &fallback) {
        const Json &value = json::member(settings, key);
        return value.is_string() && !value.get<std::string>().empty() ? value : fallback;
    };
    const Json &address = json::member(store, "address");
    Json lines = Json::array();
    if (json::member(address, "address1").is_string())
        lines.push_back(json::member(address, "address1"));
    const QString city = (json::toQString(json::member(address, "city")) + u' ' +
                          json::toQString(json::member(address, "zip")))
                             .trimmed();
    if (!city.isEmpty())
        lines.push_back(json::fromQString(city));
    if (json::member(address, "country").is_string())
        lines.push_back(json::member(address, "country"));
    return Json{{"logo_url", overridden("logo_url", json::member(store, "logo"))},
                {"header_text", overridden("header_text", json::member(store, "name"))},
                {"store_name", json::member(store, "name")},
                {"address", std::move(lines)},
                {"phone", json::member(store, "phone")},
                {"email", json::member(store, "email")},
                {"website", json::member(store, "storefront_url")},
                {"tax_id", nullptr}};
}

FakeResponse demoReceiptSettingsNoStore()
{
    return FakeResponse::json(404, Json{{"message", "No store selected."}});
}

void registerDemoSettingsDocument(FakeBackend &retail, const QString &path, const char *member,
                                  bool withBranding)
{
    // Each store's own settings, by store id.
    auto stored = std::make_shared<QHash<QString, Json>>();
    const std::string key = member;
    const auto answer = [key, withBranding](const Json &store, const Json &settings) {
        Json data{{key, settings}};
        if (withBranding)
            data["resolved"] = demoReceiptSettingsBranding(store, settings);
        return FakeResponse::json(200, Json{{"data", data}});
    };
    // The store's settings, made empty on the first call.
    const auto settingsOf = [stored](const Json &store) -> Json & {
        Json &settings = (*stored)[json::toQString(json::member(store, "id"))];
        if (!settings.is_object())
            settings = Json::object();
        return settings;
    };
    retail.on("GET", path,
              [settingsOf, answer](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<Json> store = demoRetailStoreOf(request);
                  return store ? answer(*store, settingsOf(*store)) : demoReceiptSettingsNoStore();
              });
    retail.on("PUT", path,
              [settingsOf, answer](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<Json> store = demoRetailStoreOf(request);
                  if (!store)
                      return demoReceiptSettingsNoStore();
                  // A nested object (the receipt's social handles) takes only the members sent.
                  Json &settings = settingsOf(*store);
                  const Json changes = demoReceiptSettingsChanges(request);
                  for (const auto &[name, value] : changes.items()) {
                      Json &slot = settings[name];
                      if (value.is_object() && slot.is_object())
                          slot.update(value);
                      else
                          slot = value;
                  }
                  return answer(*store, settings);
              });
    retail.on("POST", path + QStringLiteral("/reset"),
              [settingsOf, answer](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<Json> store = demoRetailStoreOf(request);
                  if (!store)
                      return demoReceiptSettingsNoStore();
                  Json &settings = settingsOf(*store);
                  settings = Json::object();
                  return answer(*store, settings);
              });
}

} // namespace

void registerDemoReceiptSettingsRoutes(FakeBackend &retail)
{
    registerDemoSettingsDocument(retail, QStringLiteral("/api/v1/pos/app-config/receipt-settings"),
                                 "receipt", true);
    registerDemoSettingsDocument(retail, QStringLiteral("/api/v1/pos/app-config/invoice-settings"),
                                 "invoice", false);
}

} // namespace kelvra::test
