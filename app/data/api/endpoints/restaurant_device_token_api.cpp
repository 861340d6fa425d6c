#include "data/api/endpoints/restaurant_device_token_api.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

RestaurantDeviceTokenApi::RestaurantDeviceTokenApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

const Provider<std::shared_ptr<RestaurantDeviceTokenApi>> restaurantDeviceTokenApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantDeviceTokenApi>(ref.read(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("restaurantDeviceTokenApiProvider")});

} // namespace kelvra
