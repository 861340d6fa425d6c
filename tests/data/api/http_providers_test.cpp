#include "data/api/http_providers.h"

#include "data/api/endpoints/restaurant_device_token_api.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Each connection goes to its own backend and is made once for the container's life.
TEST(HttpProviders, EachClientTalksToItsOwnBackendThroughOneConnection)
{
    FakeBackend retail;
    FakeBackend restaurant;
    FakeBackend auth;
    retail.onJson("GET", "/api/v1/ping", Json{{"who", "retail"}});
    restaurant.onJson("GET", "/api/v1/ping", Json{{"who", "restaurant"}});
    auth.onJson("GET", "/api/auth/ping", Json{{"who", "auth"}});

    ProviderContainer container;
    container.overrideProvider(envConfigProvider, [&](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = retail.baseUrl().toString();
        config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
        config.authBaseUrl = auth.baseUrl().toString();
        return config;
    });
    container.overrideProvider(secureStorageProvider, [](Ref &) {
        return std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStore>());
    });

    const auto retailClient = container.read(apiClientProvider);
    EXPECT_EQ(await(retailClient->get(QStringLiteral("/api/v1/ping"))).body["who"], "retail");
    EXPECT_EQ(
        await(container.read(restaurantApiClientProvider)->get(QStringLiteral("/api/v1/ping")))
            .body["who"],
        "restaurant");
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/auth/ping");
    EXPECT_EQ(await(container.read(kelvraAuthHttpProvider)->send(request)).body["who"], "auth");

    EXPECT_EQ(container.read(apiClientProvider), retailClient);
    EXPECT_EQ(container.read(retailHttpProvider).get(), container.read(retailHttpProvider).get());
    // The push-token client rides the restaurant client, not a connection of its own.
    EXPECT_EQ(container.read(restaurantDeviceTokenApiProvider)->client(),
              container.read(restaurantApiClientProvider));

    // Failures come back mapped to the error family.
    try {
        await(retailClient->get(QStringLiteral("/api/v1/missing")));
        ADD_FAILURE() << "expected a failure";
    } catch (const RequestFailure &failure) {
        EXPECT_THROW(std::rethrow_exception(failure.error()), NotFoundException);
    }
}

} // namespace
