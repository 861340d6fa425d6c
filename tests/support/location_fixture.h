#pragma once
// A location repository on a loopback backend, a real SQLite file in the test's home, a fake
// clock and a connectivity service the test switches online and offline.

#include "data/api/api_client.h"
#include "data/api/endpoints/pos_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/location_repository.h"
#include "foundation/utils/clock.h"
#include "services/connectivity_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/fake_network_state_source.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvra::test {

class LocationFixture : public ::testing::Test {
protected:
    LocationFixture()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<PosApi>(std::make_shared<ApiClient>(connection));
        connectivity = std::make_shared<ConnectivityService>(
            network, [this]() -> QCoro::Task<bool> { co_return reachable; }, clock);
        drainEvents();
        repository = std::make_shared<LocationRepository>(
            [this] { return connectivity->isOnline(); }, database, api, clock);
    }

    // The platform reports no link and the backends do not answer.
    void goOffline()
    {
        reachable = false;
        network->change({ConnectionKind::none});
        drainEvents();
        ASSERT_FALSE(connectivity->isOnline());
    }

    static Json location(const char *id, const char *name, bool active = true)
    {
        return Json{{"id", id}, {"name", name}, {"is_active", active}};
    }
    static Json level(const char *variant, Json available, const char *product = "p1")
    {
        return Json{{"variant_id", variant}, {"product_id", product}, {"available", available}};
    }

    std::optional<QString> cached(const QString &key)
    {
        return await(database->cacheDao().get(key));
    }
    void putCache(const QString &key, const Json &value)
    {
        await(database->cacheDao().set(key, QString::fromUtf8(json::dump(value))));
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    bool reachable = true;
    std::shared_ptr<PosApi> api;
    std::shared_ptr<ConnectivityService> connectivity;
    std::shared_ptr<LocationRepository> repository;
};

} // namespace kelvra::test
