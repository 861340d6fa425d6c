#include "data/api/endpoints/device_token_api.h"

namespace kelvra {

DeviceTokenApi::DeviceTokenApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

} // namespace kelvra
