#pragma once
// The three connections as the container builds them, pointed at loopback fakes, on a fake
// clock and an in-memory secure store; the request log is off unless a test turns it on.

#include "data/api/http_providers.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/network_access.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/started_work.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvra::test {

class BackendSessionFixture : public ::testing::Test {
protected:
    BackendSessionFixture()
    {
        retail.setClock(clock);
        restaurant.setClock(clock);
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            return config;
        });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(secureStorageProvider, [this](Ref &) {
            return std::make_shared<SecureStorageService>(store);
        });
        container.overrideProvider(requestLogEnabledProvider, [this](Ref &) { return logEnabled; });
    }
    // Handlers a test registers read its fixture's members: work the test left running (a
    // reload its last action started) ends here, while those members still exist.
    void TearDown() override { settleStartedWork(); }
    // Work a test left running (a dialog closed mid-request keeps its request) ends while the
    // clock and backends it uses still exist, never in the next test.
    ~BackendSessionFixture() override { settleStartedWork(); }
    // A request still reading its token from the store counts too: it becomes a reply only
    // after that read.
    void settleStartedWork()
    {
        test::settleStartedWork([this] { return store->activeCalls() == 0; });
    }

    std::shared_ptr<ApiClient> retailClient() { return container.read(apiClientProvider); }
    std::shared_ptr<ApiClient> restaurantClient()
    {
        return container.read(restaurantApiClientProvider);
    }

    FakeClock clock;
    FakeBackend retail;
    FakeBackend restaurant;
    FakeBackend auth;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    bool logEnabled = false;
    ProviderContainer container;
};

} // namespace kelvra::test
