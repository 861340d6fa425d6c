#pragma once
// The inventory screens against the demo backend, signed in at Kelvra Demo Mart as its owner,
// with every screen counted as built so a frame shows its full set of entries.

#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "services/connectivity_service.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/test_auth_notifier.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace kelvra::test {

class InventoryScreenFixture : public BackendSessionFixture {
protected:
    explicit InventoryScreenFixture(bool demo = true)
    {
        applyTheme(*qApp, AppTheme::light());
        if (demo)
            registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-retail.1001.11.501"));
        store->set(StorageKeys::userId, QStringLiteral("1001"));
        auth = overrideAuth(
            container,
            AuthState({.status = AuthStatus::staffLoggedIn,
                       .selectedStore = StoreModel({.id = "11", .name = "Kelvra Demo Mart"}),
                       .staff = StaffModel({.id = "501", .name = "Owner", .role = "owner"}),
                       .selectedStoreBackend = StoreBackend::retail}));
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        const auto connectivity = container.read(connectivityServiceProvider);
        waitUntil([&] { return connectivity->isOnline(); });
    }

    void TearDown() override
    {
        closeScreens();
        BackendSessionFixture::TearDown();
    }
    ~InventoryScreenFixture() override { closeScreens(); }

    // Screens go while the backends and the clock are still here.
    void closeScreens()
    {
        held.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(10);
    }

    template<typename W> W *hold(W *widget, int width = 1000, int height = 700)
    {
        held.reset(widget);
        widget->resize(width, height);
        widget->show();
        drainEvents();
        return widget;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<QWidget> held;
};

} // namespace kelvra::test
