#include "session/entries/cash_drawer_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "session/session_context.h"

namespace kelvra {

const Provider<std::shared_ptr<CashDrawerApi>> cashDrawerApiProvider(
    [](Ref &ref) {
        const std::optional<QString> storeId = ref.watchSelect(
            sessionContextProvider, [](const AuthState &auth) -> std::optional<QString> {
                if (const auto &store = auth.selectedStore())
                    return store->id();
                return std::nullopt;
            });
        return std::make_shared<CashDrawerApi>(ref.watch(restaurantApiClientProvider), storeId);
    },
    ProviderOptions{QStringLiteral("cashDrawerApiProvider")});

} // namespace kelvra
