#pragma once
// A customer repository on a loopback backend (with the error step, as the retail client has
// it), a real SQLite file in the test's home, a fake clock and an online switch the test sets.

#include "data/api/api_client.h"
#include "data/api/endpoints/customers_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "data/repositories/customer_repository.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace kelvra::test {

class CustomerRepositoryFixture : public ::testing::Test {
protected:
    CustomerRepositoryFixture()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<CustomersApi>(std::make_shared<ApiClient>(connection));
        repository = std::make_shared<CustomerRepository>(
            api, database, [this] { return online; }, clock);
    }

    static Json customerJson(int id, const char *first, const char *last = "Test",
                             const char *email = nullptr, const char *phone = nullptr)
    {
        return Json{{"id", id},
                    {"first_name", first},
                    {"last_name", last},
                    {"email", email ? Json(email) : Json(nullptr)},
                    {"phone", phone ? Json(phone) : Json(nullptr)}};
    }

    // `count` customers with ids 1..count, stored whole as the repository stores them.
    void cacheCustomers(int count)
    {
        Json list = Json::array();
        for (int i = 1; i <= count; ++i)
            list.push_back(CustomerModel::fromJson(customerJson(i, "C")).toJson());
        putCache(list);
    }
    void putCache(const Json &list)
    {
        await(database->cacheDao().set(cache_keys::customers, QString::fromUtf8(json::dump(list))));
    }
    Json cachedJson()
    {
        const std::optional<QString> text = await(database->cacheDao().get(cache_keys::customers));
        return text ? json::parse(*text) : Json();
    }
    QStringList cachedIds()
    {
        QStringList ids;
        for (const Json &customer : cachedJson())
            ids << json::textOf(fieldOf(customer, "id"));
        return ids;
    }
    std::vector<SyncQueueData> queued()
    {
        return await(database->syncQueueDao().getPendingByType(sync_queue::entityCustomer));
    }

    // The sentence of a plain failure, or of a customer exception.
    template<typename T> static QString failureText(QCoro::Task<T> task)
    {
        try {
            await(std::move(task));
        } catch (const AppException &e) {
            return e.message();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        ADD_FAILURE() << "the call succeeded";
        return {};
    }

    static QStringList idsOf(const QList<CustomerModel> &customers)
    {
        QStringList ids;
        for (const CustomerModel &c : customers)
            ids << c.id();
        return ids;
    }
    static std::vector<std::string> keysOf(const Json &object)
    {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    bool online = true;
    std::shared_ptr<CustomersApi> api;
    std::shared_ptr<CustomerRepository> repository;
};

} // namespace kelvra::test
