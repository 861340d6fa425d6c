#pragma once
// The retail backend's client for the device tokens of push messages. Push messaging is not
// started on the desktop, so it sends nothing; it exists for the sign-in lifecycle.

#include <memory>

namespace kelvra {

class ApiClient;

class DeviceTokenApi {
public:
    explicit DeviceTokenApi(std::shared_ptr<ApiClient> client);

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
