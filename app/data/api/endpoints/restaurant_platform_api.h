#pragma once
// The restaurant backend's account calls: the token exchange, the account's bootstrap, the
// configuration offered for a new restaurant, the slug check and restaurant creation. Each
// gives the answer as it came; an answer without a body reads as an empty object. Bearer
// token and restaurant header are added by the connection's steps, not here.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class RestaurantPlatformApi {
public:
    explicit RestaurantPlatformApi(std::shared_ptr<ApiClient> client);

    static QString ssoExchangePath() { return QStringLiteral("/api/v1/auth/sso/exchange"); }
    static QString bootstrapPath() { return QStringLiteral("/api/v1/platform/bootstrap"); }
    static QString configPath() { return QStringLiteral("/api/v1/platform/config"); }
    static QString slugCheckPath() { return QStringLiteral("/api/v1/platform/slug-check"); }
    static QString restaurantsPath() { return QStringLiteral("/api/v1/restaurants"); }

    // An empty restaurant id or device name is left out of the body.
    QCoro::Task<Json> ssoExchange(QString accessToken, QString deviceName,
                                  QString restaurantId = {});
    QCoro::Task<Json> bootstrap();
    QCoro::Task<Json> getConfig();
    QCoro::Task<Json> checkSlug(QString slug);
    // The key comes from the caller, made once per creation so a retry cannot create twice.
    QCoro::Task<Json> createRestaurant(QString idempotencyKey, Json body);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<RestaurantPlatformApi>> restaurantPlatformApiProvider;

} // namespace kelvra
