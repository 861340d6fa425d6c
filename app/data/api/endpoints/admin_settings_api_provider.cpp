#include "data/api/endpoints/admin_settings_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<AdminSettingsApi>> adminSettingsApiProvider(
    [](Ref &ref) { return std::make_shared<AdminSettingsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{QStringLiteral("adminSettingsApiProvider")});

} // namespace kelvra
