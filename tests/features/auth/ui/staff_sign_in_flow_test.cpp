// The staff sign-in screens driving the real session holder against the loopback backends:
// a retail store chosen, then a staff PIN on the shared terminal, lands on the register; a
// refused PIN stays on the page; the staff switch submits once.

#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/pin_login_screen.h"
#include "features/auth/ui/staff_sign_in_screens.h"
#include "features/navigation/state/router_provider.h"
#include "features/shell/ui/staff_switch_dialog.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kFlowExchange = QStringLiteral("/api/v1/auth/sso/exchange");
const QString kPosLogin = QStringLiteral("/api/v1/auth/pos/login");
const QString kFlowCurrentStaff = QStringLiteral("/api/v1/staff/current");

const Json kFlowStore = {{"id", "s1"}, {"name", "Main Street"}, {"slug", "main-street"}};

// The real holder, started from a given session instead of restoring one.
class StartedAuthNotifier : public AuthNotifier {
public:
    StartedAuthNotifier(ProviderContainer &container, AuthState initial)
        : AuthNotifier(
              container.read(authRepositoryProvider), container.read(platformRepositoryProvider),
              container.read(restaurantPlatformRepositoryProvider), container, std::move(initial))
    {}
};

PlatformStore mainStreet()
{
    return PlatformStore::fromJson(kFlowStore);
}

class StaffSignInFlowTest : public BackendSessionFixture {
protected:
    StaffSignInFlowTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("kelvra_access_token"), QStringLiteral("account-token"));
        retail.onJson("POST", kFlowExchange,
                      {{"data",
                        {{"token", "store-token"},
                         {"user", {{"id", 1}, {"name", "Owner"}}},
                         {"store", kFlowStore},
                         {"abilities", Json::array()}}}});
        retail.onJson("GET", kFlowCurrentStaff,
                      {{"data", {{"id", 7}, {"name", "Aisha"}, {"has_pos_pin", true}}}});
        retail.onJson("POST", kPosLogin,
                      {{"data",
                        {{"token", "staff-token"},
                         {"user", {{"id", 7}, {"name", "Aisha"}, {"role", "cashier"}}},
                         {"store", kFlowStore},
                         {"abilities", {"pos:sell"}}}}});
    }
    ~StaffSignInFlowTest() override
    {
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void start(AuthState initial)
    {
        holder = std::make_shared<StartedAuthNotifier>(container, std::move(initial));
        container.overrideProvider(authProvider, [this](Ref &) { return holder; });
        router = container.read(routerProvider);
        ScreenRegistry registry;
        addStaffSignInScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(480, 1100);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    AuthState accountSignedIn() const
    {
        AuthState::Fields fields;
        fields.status = AuthStatus::authenticated;
        fields.platformStores = {mainStreet()};
        return AuthState(fields);
    }
    PinLoginScreen *pinScreen() const
    {
        return qobject_cast<PinLoginScreen *>(view->currentPage());
    }
    void type(PinLoginScreen *screen, const QString &digits)
    {
        for (const QChar digit : digits)
            QTest::keyClick(screen, Qt::Key(Qt::Key_0 + digit.digitValue()));
    }

    std::shared_ptr<StartedAuthNotifier> holder;
    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(StaffSignInFlowTest, ARetailStoreThenAStaffPinLandsOnTheRegister)
{
    start(accountSignedIn());
    ASSERT_TRUE(await(holder->selectPlatformStore(mainStreet())));
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/pin-login"); }));
    PinLoginScreen *screen = pinScreen();
    ASSERT_NE(screen, nullptr);
    // Store selection resets the device's choice, so the page asks first.
    ASSERT_TRUE(waitUntil([&] { return screen->view() == PinLoginScreen::View::choice; }));
    QTest::mouseClick(screen->sharedTerminalButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->view() == PinLoginScreen::View::pin; }));

    type(screen, QStringLiteral("1234"));
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/"); }));
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::staffLoggedIn);
    ASSERT_EQ(retail.count("POST", kPosLogin), 1);
    EXPECT_EQ(retail.requests("POST", kPosLogin).first().json().dump(),
              Json({{"pin", "1234"}}).dump());
}

TEST_F(StaffSignInFlowTest, ARefusedPinStaysOnThePageWithItsText)
{
    retail.onJson("POST", kPosLogin, {{"message", "Invalid PIN"}}, 401);
    store->set(QStringLiteral("retail_account_locked"), QStringLiteral("true"));
    start(accountSignedIn());
    ASSERT_TRUE(await(holder->selectPlatformStore(mainStreet())));
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/pin-login"); }));
    PinLoginScreen *screen = pinScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->view() == PinLoginScreen::View::pin; }));

    type(screen, QStringLiteral("0000"));
    ASSERT_TRUE(waitUntil([&] { return screen->showsError(); }));
    EXPECT_EQ(screen->messageLabel()->text(), QStringLiteral("Incorrect PIN. Please try again."));
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::storeSelected);
    EXPECT_EQ(router->location(), QStringLiteral("/pin-login"));
    EXPECT_EQ(screen->typedDigits(), 0);
}

TEST_F(StaffSignInFlowTest, TheStaffSwitchSubmitsOnceAndSignsTheNextMemberIn)
{
    store->set(QStringLiteral("retail_account_locked"), QStringLiteral("true"));
    retail.on("POST", kPosLogin,
              FakeResponse::json(200, {{"data",
                                        {{"token", "next-token"},
                                         {"user", {{"id", 8}, {"name", "Badr"}}},
                                         {"store", kFlowStore},
                                         {"abilities", Json::array()}}}})
                  .withDelay(1s));
    start(accountSignedIn());
    ASSERT_TRUE(await(holder->selectPlatformStore(mainStreet())));

    QWidget host;
    host.show();
    auto switching = showStaffSwitchDialog(&host, container);
    auto *dialog = host.findChild<StaffSwitchDialog *>();
    ASSERT_NE(dialog, nullptr);
    clock.advance(400ms);
    const QList<QLineEdit *> boxes = dialog->boxes();
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(boxes[i], QString::number(9 - i));
    QTest::mouseClick(dialog->switchButton(), Qt::LeftButton); // within the moment
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(dialog->isSwitching());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    QTest::mouseClick(dialog->switchButton(), Qt::LeftButton);
    clock.advance(1s);
    EXPECT_TRUE(await(std::move(switching)));
    EXPECT_EQ(retail.count("POST", kPosLogin), 1);
    EXPECT_EQ(container.read(authProvider).staff()->name(), QStringLiteral("Badr"));
}

} // namespace
