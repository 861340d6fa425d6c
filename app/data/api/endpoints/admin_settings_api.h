#pragma once
// The retail backend's store administration settings, as far as the back-office shell asks
// them: whether the online store's setup is finished.

#include "core/utils/json.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class AdminSettingsApi {
public:
    explicit AdminSettingsApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/settings/storefront-setup": an object body as is, another non-null body
    // as {"data": body}, no body as an empty object. Failures are the client's.
    QCoro::Task<Json> getStorefrontSetup();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
