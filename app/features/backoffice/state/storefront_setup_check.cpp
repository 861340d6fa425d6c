#include "features/backoffice/state/storefront_setup_check.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "foundation/state/ref.h"
#include "foundation/utils/json.h"
#include "session/auth_state.h"

using namespace Qt::StringLiterals;

namespace kelvra {

bool storefrontWelcomeApplies(const AuthState &session)
{
    return session.selectedStore().has_value() &&
           session.selectedStoreBackend() != StoreBackend::restaurant && session.isAdmin();
}

StorefrontSetupCheck::StorefrontSetupCheck(std::shared_ptr<AdminSettingsApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<bool> StorefrontSetupCheck::isCompleted()
{
    // The api stays while the request runs, even if this holder goes.
    const std::shared_ptr<AdminSettingsApi> api = m_api;
    const Json answer = co_await api->getDocument(AdminSettingsDocument::storefrontSetup);
    const Json &completed = json::member(json::member(answer, "data"), "completed");
    co_return completed.is_boolean() && completed.get<bool>();
}

const Provider<std::shared_ptr<StorefrontSetupCheck>> storefrontSetupCheckProvider(
    [](Ref &ref) {
        return std::make_shared<StorefrontSetupCheck>(ref.watch(adminSettingsApiProvider));
    },
    ProviderOptions{u"storefrontSetupCheckProvider"_s});

} // namespace kelvra
