#pragma once
// The retail backend's store administration settings, as far as the back-office shell asks
// them: whether the online store's setup is finished, and the point-of-sale settings.

#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class AdminSettingsApi {
public:
    explicit AdminSettingsApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/settings/storefront-setup": an object body as is, another non-null body
    // as {"data": body}, no body as an empty object. Failures are the client's.
    QCoro::Task<Json> getStorefrontSetup();

    // GET "/api/v1/settings/pos", the body as getStorefrontSetup gives it.
    QCoro::Task<Json> getPosSettings();
    // PUT "/api/v1/settings/pos" with the changed settings; a step-up token, when not empty,
    // authorises this one request. The body as getStorefrontSetup gives it.
    QCoro::Task<Json> updatePosSettings(Json settings,
                                        std::optional<QString> elevatedToken = std::nullopt);

    // GET "/api/v1/inventory/settings" (no step-up), the body as getStorefrontSetup gives it.
    QCoro::Task<Json> getInventorySettings();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
