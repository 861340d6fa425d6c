#include "session/entries/kitchen_station_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "session/session_context.h"

namespace kelvra {

const Provider<std::shared_ptr<KitchenStationApi>> kitchenStationApiProvider(
    [](Ref &ref) {
        // The id as the session holds it: neither trimmed nor checked against the backend.
        const std::optional<QString> storeId = ref.watchSelect(
            sessionContextProvider, [](const AuthState &auth) -> std::optional<QString> {
                if (const auto &store = auth.selectedStore())
                    return store->id();
                return std::nullopt;
            });
        return std::make_shared<KitchenStationApi>(ref.watch(restaurantApiClientProvider), storeId);
    },
    ProviderOptions{QStringLiteral("kitchenStationApiProvider")});

} // namespace kelvra
