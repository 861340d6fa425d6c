#include "features/storefront/state/online_store_controller.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/failure_sentence.h"
#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "foundation/state/provider_container.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json onlineStoreMap(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json::object();
    const auto it = map.find(key);
    return it != map.end() && it->is_object() ? *it : Json::object();
}

QString onlineStoreText(const Json &map, const char *key)
{
    if (!map.is_object())
        return QString();
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return QString();
    return json::textOf(*it);
}

} // namespace

OnlineStoreOverview onlineStoreOverview(const Json &document)
{
    OnlineStoreOverview out;
    const Json store = onlineStoreMap(document, "store");
    const Json domain = onlineStoreMap(document, "domain");
    const Json theme = onlineStoreMap(document, "theme");
    out.setUp = document.is_object() && document.contains("completed") &&
                document.at("completed") == Json(true);
    out.live = onlineStoreText(document, "publication_status") == u"live"_s;
    out.pill = !out.setUp ? u"Setup required"_s : (out.live ? u"Live"_s : u"Coming soon"_s);
    const QString url = onlineStoreText(store, "storefront_url");
    if (!url.isEmpty())
        out.storefrontUrl = url;
    out.subtitle = url.isEmpty() ? u"Manage your customer storefront"_s : url;
    const QString themeId = onlineStoreText(theme, "id");
    if (!themeId.isEmpty())
        out.themeId = themeId;
    bool stepOk = false;
    const int step = onlineStoreText(document, "current_step").trimmed().toInt(&stepOk);
    out.currentStep = stepOk ? step : 0;
    out.storeKey = u"current-store"_s;
    for (const char *key : {"id", "slug", "name"}) {
        const QString value = onlineStoreText(store, key);
        if (!value.isEmpty()) {
            out.storeKey = value;
            break;
        }
    }

    out.rows.append({u"Visibility"_s,
                     out.live ? u"Your online store is public and accepting customers."_s
                              : u"Customers currently see your Coming soon page."_s,
                     out.live ? u"Live"_s : u"Coming soon"_s});
    const QString domainName = onlineStoreText(domain, "name");
    if (domainName.isEmpty()) {
        const QString subdomain = onlineStoreText(store, "subdomain_url");
        out.rows.append({u"Domains"_s,
                         subdomain.isEmpty() ? u"Use your included Kelvra subdomain."_s : subdomain,
                         u"Kelvra subdomain"_s});
    } else {
        bool connected = true;
        for (const char *key : {"hostname_status", "ssl_status", "origin_status"})
            connected = connected && onlineStoreText(domain, key) == u"verified"_s;
        out.rows.append({u"Domains"_s,
                         domainName + u" - "_s + (connected ? u"connected"_s : u"setup required"_s),
                         connected ? u"Connected"_s : u"Action needed"_s});
    }
    if (theme.empty()) {
        out.rows.append({u"Theme and branding"_s, u"Choose a theme, colors and typography."_s,
                         u"Not configured"_s});
    } else {
        const QString name = onlineStoreText(theme, "name");
        out.rows.append({u"Theme and branding"_s,
                         u"Active theme: "_s + (name.isEmpty() ? u"Default"_s : name),
                         u"Configured"_s});
    }
    out.rows.append(
        {u"Pages"_s, u"Create content, landing, contact, and legal pages."_s, u"Manage content"_s});
    const QString storeName = onlineStoreText(store, "name");
    const QString email = onlineStoreText(store, "email");
    out.rows.append({u"Store identity"_s,
                     (storeName.isEmpty() ? u"Store"_s : storeName) + u" - "_s +
                         (email.isEmpty() ? u"No support email"_s : email),
                     u"Configured"_s});
    return out;
}

OnlineStoreController::OnlineStoreController(ProviderContainer &container,
                                             std::function<void()> changed)
    : m_container(container)
    , m_changed(std::move(changed))
{}

QCoro::Task<> OnlineStoreController::load()
{
    const TaskScope::Token life = m_tasks.token();
    m_state.loading = true;
    m_state.error.reset();
    if (m_changed)
        m_changed();
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::optional<Json> document;
    std::optional<QString> failure;
    try {
        auto reading = api->getDocument(AdminSettingsDocument::storefrontSetup);
        const Json answer = co_await std::move(reading);
        document = onlineStoreMap(answer, "data");
    } catch (...) {
        failure = failureSentence(std::current_exception());
    }
    if (!life)
        co_return;
    if (document)
        m_state.document = std::move(*document);
    m_state.error = failure;
    m_state.loading = false;
    if (m_changed)
        m_changed();
}

void OnlineStoreController::holdWizardStep(int step)
{
    setStorefrontSetupStep(m_container, overview().storeKey, step);
}

} // namespace kelvra
