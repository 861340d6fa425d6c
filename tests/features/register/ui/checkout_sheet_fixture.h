#pragma once
// The checkout's sheets over a real container: the cart holder on a SQLite file in a temp
// dir, a signed-in store, a selected location and the retail client on a loopback backend.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/multi_window_service.h"
#include "session/selected_location_notifier.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/fake_multi_window_service.h"
#include "support/in_memory_secure_store.h"
#include "support/test_auth_notifier.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <memory>

namespace kelvra::test {

class CheckoutSheetFixture : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        backend.setClock(clock);
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container.overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        auth = overrideAuth(container,
                            AuthState(AuthState::Fields{
                                .selectedStore = StoreModel(StoreModel::Fields{
                                    .id = "3", .name = "Harbour Shop", .currency = "MVR"})}));
        container.overrideProvider(taxRepositoryProvider, [this](Ref &) {
            return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                                   clock);
        });
        container.overrideProvider(taxConfigurationProvider,
                                   [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return {}; });
        container.overrideProvider(taxSettingsProvider,
                                   [](Ref &) -> QCoro::Task<TaxSettings> { co_return {}; });
        container.overrideProvider(discountPreviewProvider,
                                   [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                                       co_return std::nullopt;
                                   });
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
        container.overrideProvider(selectedLocationProvider, [this](Ref &) {
            return std::make_shared<SelectedLocationNotifier>(nullptr, storage, [] {});
        });
        await(cart()->hydrated());
        window.resize(900, 760);
        window.show();
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    std::shared_ptr<CartNotifier> cart() { return container.notifier(cartProvider); }
    CartState cartState() { return container.read(cartProvider); }
    void selectLocation(LocationModel location)
    {
        await(container.notifier(selectedLocationProvider)->selectLocation(std::move(location)));
    }

    QTemporaryDir dir;
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<FakeMultiWindowService> display = std::make_shared<FakeMultiWindowService>();
    std::shared_ptr<SecureStorageService> storage =
        std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStore>());
    std::shared_ptr<TestAuthNotifier> auth;
    ProviderContainer container;
    QWidget window;
};

} // namespace kelvra::test
