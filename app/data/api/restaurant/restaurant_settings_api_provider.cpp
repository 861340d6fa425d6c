#include "data/api/restaurant/restaurant_settings_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<RestaurantSettingsApi>> restaurantSettingsApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantSettingsApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("restaurantSettingsApiProvider")});

} // namespace kelvra
