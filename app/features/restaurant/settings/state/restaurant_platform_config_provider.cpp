#include "features/restaurant/settings/state/restaurant_platform_config_provider.h"

#include "data/api/endpoints/restaurant_platform_api.h"
#include "foundation/state/ref.h"

#include <memory>

namespace kelvra {

namespace {

// The API is held by the call itself, so a rebuilt entry cannot free it mid-request.
QCoro::Task<Json> restaurantPlatformConfigFrom(std::shared_ptr<RestaurantPlatformApi> api)
{
    co_return co_await api->getConfig();
}

} // namespace

const Provider<RestaurantPlatformConfigLoader> restaurantPlatformConfigLoaderProvider(
    [](Ref &ref) -> RestaurantPlatformConfigLoader {
        std::shared_ptr<RestaurantPlatformApi> api = ref.watch(restaurantPlatformApiProvider);
        return [api] { return restaurantPlatformConfigFrom(api); };
    },
    ProviderOptions{QStringLiteral("restaurantPlatformConfigLoaderProvider")});

} // namespace kelvra
