#pragma once
// The restaurant backend's client for the device tokens of push messages. Push messaging is not
// started on the desktop, so it sends nothing yet; the push service holds it all the same.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class ApiClient;

class RestaurantDeviceTokenApi {
public:
    explicit RestaurantDeviceTokenApi(std::shared_ptr<ApiClient> client);

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<RestaurantDeviceTokenApi>> restaurantDeviceTokenApiProvider;

} // namespace kelvra
