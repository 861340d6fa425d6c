#pragma once
// The retail client as the application builds it (its error step included) on a loopback
// backend, a real SQLite file in the test's home and a fake clock that both share.

#include "data/api/api_client.h"
#include "data/api/endpoints/pos_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kelvra::test {

class RetailClientFixture : public ::testing::Test {
protected:
    RetailClientFixture()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        posApi = std::make_shared<PosApi>(client);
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
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<PosApi> posApi;
};

} // namespace kelvra::test
