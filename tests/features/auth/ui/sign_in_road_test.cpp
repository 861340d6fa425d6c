// The sign-in road driven by the real session holder against the loopback backends: a refused
// password, a second factor, store selection with retail stores first, and a restaurant.

#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/mfa_verify_screen.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/store_card.h"
#include "features/auth/ui/store_select_screen.h"
#include "features/auth/ui/version_override.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kLogin = QStringLiteral("/api/auth/login");
const QString kMfaVerify = QStringLiteral("/api/auth/mfa/login/verify");
const QString kRoadExchange = QStringLiteral("/api/v1/auth/sso/exchange");
const QString kUser = QStringLiteral("/api/v1/platform/user");
const QString kBootstrap = QStringLiteral("/api/v1/platform/bootstrap");
const QString kStaffCurrent = QStringLiteral("/api/v1/auth/staff/current");

class SignInRoadTest : public BackendSessionFixture {
protected:
    SignInRoadTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideVersion(container, true);
        retail.onJson("POST", kRoadExchange, Json{{"data", {{"token", "rt-1"}}}});
        retail.onJson("GET", kUser,
                      Json{{"data",
                            {{"id", 31},
                             {"name", "Aisha Naseem"},
                             {"email", "aisha@shop.mv"},
                             {"stores", Json::array({Json{{"id", 7},
                                                          {"name", "Male Mart"},
                                                          {"slug", "male-mart"},
                                                          {"pivot", {{"role", "owner"}}}}})}}}});
        restaurant.onJson("POST", kRoadExchange, Json{{"data", {{"token", "rr-1"}}}});
        restaurant.onJson(
            "GET", kBootstrap,
            Json{{"data",
                  {{"restaurants", Json::array({Json{{"id", 12},
                                                     {"name", "Reef Grill"},
                                                     {"slug", "reef-grill"},
                                                     {"currency", "MVR"},
                                                     {"pivot", {{"role", "owner"}}}}})}}}});
        restaurant.onJson("GET", kStaffCurrent,
                          Json{{"data",
                                {{"id", "st_1"},
                                 {"first_name", "Aisha"},
                                 {"last_name", "Naseem"},
                                 {"role", "owner"}}}});
    }
    ~SignInRoadTest() override
    {
        view.reset();
        QCoreApplication::processEvents();
    }

    void open(const QString &location)
    {
        router = container.read(routerProvider);
        router->go(location);
        ScreenRegistry registry;
        addSignInScreens(registry, container);
        view = std::make_unique<RouterView>(*router, std::move(registry));
        view->resize(560, 800);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    template<typename Screen> Screen *page() const
    {
        return qobject_cast<Screen *>(view->currentPage());
    }
    void signIn(const QString &password)
    {
        LoginScreen *login = page<LoginScreen>();
        ASSERT_NE(login, nullptr);
        login->emailField()->setText(QStringLiteral("aisha@shop.mv"));
        login->passwordField()->setText(password);
        QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    }
    SnackBar *errorSnack() const
    {
        for (SnackBar *bar : view->window()->findChildren<SnackBar *>()) {
            if (bar->isVisible() && bar->property("tone").toString() == u"error")
                return bar;
        }
        return nullptr;
    }

    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

} // namespace

TEST_F(SignInRoadTest, AWrongPasswordShowsTheServersMessageInTheErrorColour)
{
    auth.onJson("POST", kLogin, Json{{"message", "These credentials do not match."}}, 401);
    open(QStringLiteral("/login"));
    signIn(QStringLiteral("wrong-password"));

    ASSERT_TRUE(waitUntil([&] { return errorSnack() != nullptr; }));
    EXPECT_EQ(errorSnack()->text(), QStringLiteral("These credentials do not match."));
    EXPECT_TRUE(waitUntil([&] { return !container.read(authProvider).errorMessage(); }))
        << "the text is shown once and cleared";
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::error);
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    EXPECT_EQ(auth.lastRequest().json().value("password", ""), "wrong-password");
    EXPECT_TRUE(page<LoginScreen>()->signInButton()->isEnabled());
}

TEST_F(SignInRoadTest, SecondFactorThenStoresRetailFirstThenARestaurant)
{
    auth.onJson("POST", kLogin,
                Json{{"requires_mfa", true},
                     {"mfa_token", "m-1"},
                     {"mfa_method", "email"},
                     {"mfa_target_hint", "a***@shop.mv"}});
    open(QStringLiteral("/login"));
    signIn(QStringLiteral("secret1"));

    ASSERT_TRUE(waitUntil([&] { return page<MfaVerifyScreen>() != nullptr; }));
    EXPECT_EQ(router->location(), QStringLiteral("/mfa-verify"));
    MfaVerifyScreen *mfa = page<MfaVerifyScreen>();
    EXPECT_EQ(mfa->promptLabel()->text(),
              QStringLiteral("Enter the 6-digit code we sent to a***@shop.mv."));
    EXPECT_EQ(errorSnack(), nullptr);

    auth.onJson("POST", kMfaVerify, Json{{"access_token", "acc-2"}});
    mfa->codeField()->insert(QStringLiteral("123456"));
    QTest::mouseClick(mfa->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<StoreSelectScreen>() != nullptr; }));
    EXPECT_EQ(auth.lastRequest().json().value("code", ""), "123456");
    EXPECT_EQ(auth.lastRequest().json().value("remember_device", true), false);

    StoreSelectScreen *stores = page<StoreSelectScreen>();
    ASSERT_TRUE(waitUntil([&] { return stores->cards().size() == 2; }));
    EXPECT_EQ(stores->cards()[0]->key(), QStringLiteral("retail:7"));
    EXPECT_EQ(stores->cards()[1]->key(), QStringLiteral("restaurant:12"));

    QTest::mouseClick(stores->cards()[1], Qt::LeftButton);
    QTest::mouseClick(stores->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/restaurant"); }));
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::staffLoggedIn);
    EXPECT_EQ(container.read(authProvider).selectedStoreBackend(), StoreBackend::restaurant);
}
