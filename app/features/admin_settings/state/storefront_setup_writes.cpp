// The storefront wizard's writes of the panel controller: the setup saved, the custom domain
// asked for, verified or removed, a theme preset installed; and an address of the storefront
// opened outside the program.

#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<bool>
AdminSettingsPanelController::saveStorefrontSetup(Json payload, std::function<void()> onCompleted)
{
    const bool completed = json::member(payload, "completed") == Json(true);
    const TaskScope::Token life = m_tasks.token();
    auto running = runStorefrontMutation(
        adminSettingsWrite(&AdminSettingsApi::updateDocument,
                           AdminSettingsDocument::storefrontSetup, payload),
        completed ? u"Storefront setup completed"_s : u"Storefront progress saved"_s);
    const bool saved = co_await std::move(running);
    if (saved && completed && onCompleted && shown(life))
        onCompleted();
    co_return saved;
}

QCoro::Task<bool> AdminSettingsPanelController::requestStorefrontDomain(QString domain)
{
    auto running = runStorefrontMutation(
        adminSettingsWrite(&AdminSettingsApi::requestStorefrontDomain, domain),
        u"Domain added. Complete the DNS records next."_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::verifyStorefrontDomain()
{
    auto running =
        runStorefrontMutation(adminSettingsWrite(&AdminSettingsApi::verifyStorefrontDomain),
                              u"Domain status refreshed"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::removeStorefrontDomain()
{
    auto running = runStorefrontMutation(
        adminSettingsWrite(&AdminSettingsApi::removeStorefrontDomain), u"Custom domain removed"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::installStorefrontPreset(QString presetKey)
{
    const TaskScope::Token life = m_tasks.token();
    const QString key = newIdempotencyKey();
    auto running = runStorefrontMutation(
        [presetKey, key](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->installThemePreset(presetKey, true, std::move(token), key);
        },
        u"Theme installed and activated"_s, u"themes:write"_s);
    const bool installed = co_await std::move(running);
    if (installed && shown(life)) {
        auto loading = load();
        co_await std::move(loading);
    }
    co_return installed;
}

std::optional<QString> AdminSettingsPanelController::launchExternal(const QString &address) const
{
    const QUrl url(address, QUrl::StrictMode);
    const Environment environment = m_container.read(envConfigProvider).environment;
    if (!url.isValid() || url.scheme().isEmpty() || !isServerWebAddress(url, environment))
        return u"The supplied URL is invalid."_s;
    if (!m_container.read(externalUrlOpenerProvider)(url))
        return u"Unable to open the supplied URL."_s;
    return std::nullopt;
}

} // namespace kelvra
