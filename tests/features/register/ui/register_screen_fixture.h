#pragma once
// The register screen offscreen through the real session holder and repositories against the
// loopback backend: the demo catalogue answered without the sign-in the demo routes ask, the
// register's routes, one till location, no open session, and the app's router shown in a
// window. The application's style sheet and palette come back as they were.

// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "data/models/record_fields.h"

#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/navigation/state/app_router.h"
#include "features/register/state/register_session_check.h"
#include "features/register/ui/pos_screen.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/test_auth_notifier.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>

namespace kelvra::test {

// Staff "Ali Hameed" signed in at store "Male Mart" (MVR).
inline AuthState::Fields registerScreenStaffFields(std::optional<QString> role = std::nullopt)
{
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    StoreModel::Fields store;
    store.id = QStringLiteral("4");
    store.name = QStringLiteral("Male Mart");
    store.currency = QStringLiteral("MVR");
    fields.selectedStore = StoreModel(store);
    StaffModel::Fields staff;
    staff.id = QStringLiteral("7");
    staff.name = QStringLiteral("Ali Hameed");
    staff.role = std::move(role);
    fields.staff = StaffModel(staff);
    return fields;
}

// The two collections the demo catalogue's chips show.
inline Json registerScreenCollections()
{
    return Json::array(
        {Json{{"id", "c-1"}, {"title", "Drinks"}}, Json{{"id", "c-2"}, {"title", "Beach"}}});
}

class RegisterScreenFixture : public SessionHolderFixture {
protected:
    RegisterScreenFixture()
    {
        RegisterSessionCheck::forgetLastRefreshed();
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
    }
    ~RegisterScreenFixture() override
    {
        view.reset();
        drainEvents();
        RegisterSessionCheck::forgetLastRefreshed();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // The demo catalogue's products `productIds` as one page under `collections`, the
    // register's routes, the till location "L1", no open session, and every screen built.
    void serveRegister(std::initializer_list<const char *> productIds, Json collections)
    {
        registerDemoCatalogueRoutes(retail);
        Json products = Json::array();
        for (const char *id : productIds)
            products.push_back(demoCatalogueProduct(QString::fromLatin1(id)));
        retail.onJson("GET", QStringLiteral("/api/v1/products"),
                      Json{{"data", products},
                           {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 50}}}});
        retail.onJson("GET", QStringLiteral("/api/v1/collections"),
                      Json{{"data", std::move(collections)},
                           {"meta", {{"current_page", 1}, {"last_page", 1}}}});
        registerDemoRegisterRoutes(retail);
        retail.onJson("GET", QStringLiteral("/api/v1/inventory/locations"),
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Front Till"}}})}});
        retail.onJson("GET", QStringLiteral("/api/v1/pos/sessions/current"),
                      Json{{"data", nullptr}});
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
    }

    // Signs in as `state`; true once the connectivity service sees the backends.
    bool signInAs(AuthState state)
    {
        auth = overrideAuth(container, std::move(state));
        connectivity = container.read(connectivityServiceProvider);
        return waitUntil([&] { return connectivity->isOnline(); });
    }

    // The app's router from "/" in a window of `size` over the screens `addScreens` puts in
    // the registry, shown and exposed.
    template<typename AddScreens> void showRouter(QSize size, AddScreens addScreens)
    {
        router = makeAppRouter({}, {}, QStringLiteral("/"));
        ScreenRegistry registry;
        addScreens(registry);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The register screen once its start-up session check is done.
    static PosScreen *checkedRegister(PosScreen *pos)
    {
        EXPECT_NE(pos, nullptr);
        if (pos) {
            EXPECT_TRUE(waitUntil([&] { return pos->isSessionCheckDone(); }));
        }
        return pos;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace kelvra::test
