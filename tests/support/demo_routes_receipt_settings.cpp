// Demo routes of the store's receipt and invoice settings: the defaults, kept in memory while
// the demo runs; a change answers the settings as now stored, a reset the defaults again.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <memory>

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

const Json &demoReceiptSettingsBranding()
{
    static const Json branding{{"logo_url", nullptr},
                               {"header_text", "Kelvra Demo Store"},
                               {"store_name", "Kelvra Demo Store"},
                               {"address", {"1 Harbour Road"}},
                               {"phone", "+960 300 0000"},
                               {"email", nullptr},
                               {"website", nullptr},
                               {"tax_id", nullptr}};
    return branding;
}

void registerDemoSettingsDocument(FakeBackend &retail, const QString &path, const char *member,
                                  bool withBranding)
{
    auto stored = std::make_shared<Json>(Json::object());
    const std::string key = member;
    const auto answer = [key, withBranding](const Json &settings) {
        Json data{{key, settings}};
        if (withBranding)
            data["resolved"] = demoReceiptSettingsBranding();
        return FakeResponse::json(200, Json{{"data", data}});
    };
    retail.on("GET", path, [stored, answer](const RecordedRequest &, const RouteParams &) {
        return answer(*stored);
    });
    retail.on("PUT", path, [stored, answer](const RecordedRequest &request, const RouteParams &) {
        // Held in a local: items() of a temporary would outlive it.
        const Json changes = demoReceiptSettingsChanges(request);
        for (const auto &[name, value] : changes.items())
            (*stored)[name] = value;
        return answer(*stored);
    });
    retail.on("POST", path + QStringLiteral("/reset"),
              [stored, answer](const RecordedRequest &, const RouteParams &) {
                  *stored = Json::object();
                  return answer(*stored);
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
