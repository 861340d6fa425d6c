#include "data/api/http_providers.h"

#include "data/api/interceptors/auth_interceptor.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/interceptors/inventory_retry_interceptor.h"
#include "data/api/interceptors/logging_interceptor.h"
#include "data/api/interceptors/restaurant_auth_interceptor.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"

namespace kelvra {

namespace {

std::shared_ptr<HttpConnection> makeConnection(Ref &ref, const QString &baseUrl)
{
    return std::make_shared<HttpConnection>(QUrl(baseUrl), *ref.read(clockProvider));
}

// Each connection gets its own step objects.
std::unique_ptr<Interceptor> makeLogging(Ref &ref)
{
    return std::make_unique<LoggingInterceptor>(*ref.read(clockProvider),
                                                ref.read(requestLogEnabledProvider));
}

} // namespace

const Provider<bool>
    requestLogEnabledProvider([](Ref &) { return LoggingInterceptor::developmentBuild(); },
                              ProviderOptions{QStringLiteral("requestLogEnabledProvider")});

const Provider<std::shared_ptr<HttpConnection>> retailHttpProvider(
    [](Ref &ref) {
        auto connection = makeConnection(ref, ref.read(envConfigProvider).apiBaseUrl);
        connection->addInterceptor(std::make_unique<AuthInterceptor>(ref));
        connection->addInterceptor(std::make_unique<InventoryRetryInterceptor>(ref));
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        connection->addInterceptor(makeLogging(ref));
        return connection;
    },
    ProviderOptions{QStringLiteral("retailHttpProvider")});

const Provider<std::shared_ptr<HttpConnection>> restaurantHttpProvider(
    [](Ref &ref) {
        auto connection = makeConnection(ref, ref.read(envConfigProvider).restaurantApiBaseUrl);
        connection->addInterceptor(std::make_unique<RestaurantAuthInterceptor>(ref));
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        connection->addInterceptor(makeLogging(ref));
        return connection;
    },
    ProviderOptions{QStringLiteral("restaurantHttpProvider")});

const Provider<std::shared_ptr<HttpConnection>> kelvraAuthHttpProvider(
    [](Ref &ref) {
        auto connection = makeConnection(ref, ref.read(envConfigProvider).authBaseUrl);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        connection->addInterceptor(makeLogging(ref));
        return connection;
    },
    ProviderOptions{QStringLiteral("kelvraAuthHttpProvider")});

const Provider<std::shared_ptr<ApiClient>> apiClientProvider(
    [](Ref &ref) { return std::make_shared<ApiClient>(ref.read(retailHttpProvider)); },
    ProviderOptions{QStringLiteral("apiClientProvider")});

const Provider<std::shared_ptr<ApiClient>> restaurantApiClientProvider(
    [](Ref &ref) { return std::make_shared<ApiClient>(ref.read(restaurantHttpProvider)); },
    ProviderOptions{QStringLiteral("restaurantApiClientProvider")});

} // namespace kelvra
