#pragma once
// The checkout's loyalty and insurance controllers over a real container: the cart holder on
// a SQLite file in a temp dir, a signed-in store, and the retail client on a loopback fake.

#include "data/api/api_client.h"
#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/loyalty_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/insurance_repository.h"
#include "data/repositories/loyalty_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace kelvra::test {

class CheckoutOptionsFixture : public ::testing::Test {
protected:
    CheckoutOptionsFixture()
    {
        backend.setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container.overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        auth = overrideAuth(container, signedIn({}));
        container.overrideProvider(isOnlineProvider, [this](Ref &) { return online; });
        container.overrideProvider(loyaltyRepositoryProvider, [this](Ref &) {
            return std::make_shared<LoyaltyRepository>(std::make_shared<LoyaltyApi>(client));
        });
        container.overrideProvider(insuranceRepositoryProvider, [this](Ref &) {
            return std::make_shared<InsuranceRepository>(
                client, std::make_shared<AdminSettingsApi>(client));
        });
        await(cart()->hydrated());
    }
    ~CheckoutOptionsFixture() override { await(cart()->flushPersist()); }

    static AuthState signedIn(QStringList permissions)
    {
        return AuthState(
            AuthState::Fields{.selectedStore = StoreModel(StoreModel::Fields{
                                  .id = "3", .name = "Harbour Shop", .currency = "MVR"}),
                              .permissions = std::move(permissions)});
    }
    std::shared_ptr<CartNotifier> cart() { return container.notifier(cartProvider); }
    void chooseCustomer(const char *id = "c1", const char *name = "Ann")
    {
        cart()->setCustomer(CustomerModel::fromJson(Json{{"id", id}, {"first_name", name}}));
    }
    RecordedRequest lastRequest(const QByteArray &method, const QString &path) const
    {
        RecordedRequest found;
        for (const RecordedRequest &request : backend.requests())
            if (request.method == method && request.path == path)
                found = request;
        return found;
    }

    QTemporaryDir dir;
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<TestAuthNotifier> auth;
    bool online = true;
    ProviderContainer container;
    CheckoutModel model;
};

} // namespace kelvra::test
