// The staff PIN screen offscreen, on a test session holder and the loopback retail backend:
// the session choice, the PIN pad by keyboard and mouse, setting a first PIN, the enabled
// rules while the session is busy, the restaurant form and the compact form.

#include "features/auth/ui/pin_dots.h"
#include "features/auth/ui/pin_login_screen.h"
#include "features/auth/ui/staff_sign_in_screens.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/pin_pad.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPinCurrentStaff = QStringLiteral("/api/v1/staff/current");
const QString kStaffPin = QStringLiteral("/api/v1/staff/:id/pin");
const QString kIncorrect = QStringLiteral("Incorrect PIN. Please try again.");

Json staffAnswer(bool hasPin)
{
    return {{"data", {{"id", 7}, {"name", "Aisha"}, {"has_pos_pin", hasPin}}}};
}

AuthState sessionAt(StoreType type, AuthStatus status = AuthStatus::storeSelected)
{
    StoreModel::Fields store;
    store.id = QStringLiteral("s1");
    store.name = QStringLiteral("Main Street <b>Market</b>");
    store.storeType = type;
    AuthState::Fields fields;
    fields.status = status;
    fields.selectedStore = StoreModel(store);
    return AuthState(fields);
}

class PinLoginScreenTest : public BackendSessionFixture {
protected:
    PinLoginScreenTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        retail.onJson("GET", kPinCurrentStaff, staffAnswer(true));
        // The page with every way on; what this build leaves out is a test of its own.
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
    }
    ~PinLoginScreenTest() override
    {
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    PinLoginScreen *show(AuthState state, QSize size = QSize(480, 1100))
    {
        holder = overrideAuth(container, std::move(state));
        router = makeAppRouter({}, {}, QStringLiteral("/pin-login"));
        ScreenRegistry registry;
        addStaffSignInScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return qobject_cast<PinLoginScreen *>(view->currentPage());
    }
    bool settledOn(PinLoginScreen *screen, PinLoginScreen::View wanted)
    {
        return waitUntil([&] { return screen->view() == wanted; });
    }
    void type(PinLoginScreen *screen, const QString &digits, Qt::KeyboardModifiers mods = {})
    {
        for (const QChar digit : digits)
            QTest::keyClick(screen, Qt::Key(Qt::Key_0 + digit.digitValue()), mods);
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(PinLoginScreenTest, WithoutAStoredChoiceARetailStoreAsksHowTheDeviceIsUsed)
{
    PinLoginScreen *screen = show(sessionAt(StoreType::retail));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::choice));
    EXPECT_EQ(screen->continueAsMeButton()->text(), QStringLiteral("Continue as me"));
    EXPECT_EQ(screen->sharedTerminalButton()->text(),
              QStringLiteral("Shared terminal - staff PIN"));
    auto *storeName = screen->findChild<QLabel *>(QStringLiteral("choiceStoreName"));
    ASSERT_NE(storeName, nullptr);
    EXPECT_EQ(storeName->textFormat(), Qt::PlainText);
    EXPECT_FALSE(screen->timeClockButton()->isVisible());
    saveSnapshot(screen, QStringLiteral("pin_login_choice"));

    // The test holder cannot start a personal session: the fallback text shows.
    QTest::mouseClick(screen->continueAsMeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->choiceMessageLabel()->isVisible(); }));
    EXPECT_EQ(screen->choiceMessageLabel()->text(),
              QStringLiteral("Could not start your account session. Please try again."));

    // Keys do nothing while the choice shows.
    type(screen, QStringLiteral("12"));
    EXPECT_EQ(screen->typedDigits(), 0);

    QTest::mouseClick(screen->sharedTerminalButton(), Qt::LeftButton);
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    EXPECT_EQ(store->value(QStringLiteral("retail_account_locked")), QStringLiteral("true"));
    EXPECT_EQ(retail.count("GET", kPinCurrentStaff), 1);
    EXPECT_TRUE(screen->messageLabel()->text().isEmpty());
}

TEST_F(PinLoginScreenTest, ChoiceFailuresStayOnTheChoiceWithTheirText)
{
    // Secure storage reads are lenient: an unreadable mode reads as none, so the page asks.
    store->failAll();
    PinLoginScreen *screen = show(sessionAt(StoreType::retail));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::choice));

    store->recover();
    store->failWrites();
    QTest::mouseClick(screen->sharedTerminalButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return screen->choiceMessageLabel()->text() ==
               QStringLiteral("Could not start shared-terminal mode. Please try again.");
    }));
    EXPECT_EQ(screen->view(), PinLoginScreen::View::choice);
}

TEST_F(PinLoginScreenTest, FourDigitsFromEitherKeyRowOrThePadSignInAndAFailureEmptiesTheEntry)
{
    store->set(QStringLiteral("retail_session_mode"), QStringLiteral("shared"));
    PinLoginScreen *screen = show(sessionAt(StoreType::retail));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Enter PIN"));
    EXPECT_EQ(screen->lineLabel()->text(), QStringLiteral("Enter your 4-digit PIN to continue"));
    EXPECT_EQ(screen->storeBadgeLabel()->text(), QStringLiteral("Main Street <b>Market</b>"));
    EXPECT_EQ(screen->storeBadgeLabel()->textFormat(), Qt::PlainText);

    type(screen, QStringLiteral("12"));
    type(screen, QStringLiteral("3"), Qt::KeypadModifier);
    EXPECT_EQ(screen->pinDots()->filled(), 3);
    QTest::keyClick(screen, Qt::Key_Backspace);
    EXPECT_EQ(screen->typedDigits(), 2);
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(screen->typedDigits(), 0);
    // A held key repeats: only the press counts.
    QTest::keyPress(screen, Qt::Key_5);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), true);
    QApplication::sendEvent(screen, &repeat);
    QTest::keyRelease(screen, Qt::Key_5);
    EXPECT_EQ(screen->typedDigits(), 1);
    QTest::keyClick(screen, Qt::Key_Escape);
    saveSnapshot(screen, QStringLiteral("pin_login_pad"));

    // The test holder's sign-in fails, as any failure reads on this page.
    for (const int digit : {4, 3, 2})
        QTest::mouseClick(screen->pinPad()->digitKey(digit), Qt::LeftButton);
    type(screen, QStringLiteral("1"), Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([&] { return screen->showsError(); }));
    EXPECT_EQ(screen->messageLabel()->text(), kIncorrect);
    EXPECT_TRUE(screen->messageLabel()->isVisible());
    EXPECT_EQ(screen->typedDigits(), 0);
    EXPECT_TRUE(screen->pinDots()->isError());
    saveSnapshot(screen, QStringLiteral("pin_login_incorrect"));

    // The next digit clears the error.
    type(screen, QStringLiteral("9"));
    EXPECT_FALSE(screen->showsError());
    EXPECT_FALSE(screen->messageLabel()->isVisible());
}

TEST_F(PinLoginScreenTest, AStaffMemberWithoutAPinSetsItTwiceBeforeSigningIn)
{
    store->set(QStringLiteral("retail_account_locked"), QStringLiteral("true"));
    retail.onJson("GET", kPinCurrentStaff, staffAnswer(false));
    retail.onSequence("PUT", kStaffPin,
                      {FakeResponse::json(422, {{"message", "PIN already taken"}}),
                       FakeResponse::json(200, staffAnswer(true))});
    PinLoginScreen *screen = show(sessionAt(StoreType::retail));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    ASSERT_TRUE(screen->isSetPinMode());
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Set Your PIN"));
    EXPECT_EQ(screen->lineLabel()->text(), QStringLiteral("Create a 4-digit PIN for quick access"));
    saveSnapshot(screen, QStringLiteral("pin_login_set_pin"));

    type(screen, QStringLiteral("2580"));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Confirm PIN"));
    EXPECT_EQ(screen->lineLabel()->text(), QStringLiteral("Re-enter your 4-digit PIN to confirm"));
    EXPECT_EQ(screen->pinDots()->filled(), 0);
    // Backspace on the empty confirmation goes back to an empty first entry.
    QTest::keyClick(screen, Qt::Key_Backspace);
    EXPECT_FALSE(screen->isConfirming());
    EXPECT_EQ(screen->typedDigits(), 0);
    // Escape while confirming also starts over.
    type(screen, QStringLiteral("2580"));
    type(screen, QStringLiteral("25"));
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen->isConfirming());
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Set Your PIN"));

    type(screen, QStringLiteral("25802581"));
    EXPECT_EQ(screen->messageLabel()->text(),
              QStringLiteral("PINs do not match. Please try again."));
    EXPECT_FALSE(screen->isConfirming());
    EXPECT_EQ(retail.count("PUT", kStaffPin), 0); // nothing sent

    type(screen, QStringLiteral("25802580"));
    ASSERT_TRUE(waitUntil([&] { return screen->showsError(); }));
    EXPECT_EQ(screen->messageLabel()->text(),
              QStringLiteral("Could not set PIN. Try a different PIN or contact the owner."));
    EXPECT_TRUE(screen->isSetPinMode());
    EXPECT_FALSE(screen->isConfirming());

    type(screen, QStringLiteral("25802580"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isSetPinMode() && screen->showsError(); }));
    const RecordedRequest put = retail.lastRequest();
    EXPECT_EQ(put.path, QStringLiteral("/api/v1/staff/7/pin"));
    EXPECT_EQ(put.json().dump(), Json({{"pin", "2580"}}).dump());
    // Then the sign-in with that PIN, which the test holder refuses.
    EXPECT_EQ(screen->messageLabel()->text(), kIncorrect);
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Enter PIN"));
}

TEST_F(PinLoginScreenTest, WhileTheSessionIsBusyNoKeyOrButtonTakesInput)
{
    store->set(QStringLiteral("retail_session_mode"), QStringLiteral("personal"));
    PinLoginScreen *screen = show(sessionAt(StoreType::retail));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    type(screen, QStringLiteral("1"));
    holder->set(sessionAt(StoreType::retail, AuthStatus::loading));

    EXPECT_FALSE(screen->pinPad()->isEnabled());
    EXPECT_FALSE(screen->pinPad()->digitKey(5)->isEnabled());
    EXPECT_FALSE(screen->switchStoreButton()->isEnabled());
    EXPECT_FALSE(screen->changeStoreButton()->isEnabled());
    EXPECT_FALSE(screen->logoutButton()->isEnabled());
    type(screen, QStringLiteral("23"));
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(screen->typedDigits(), 1);
    EXPECT_FALSE(screen->messageLabel()->isVisible());
    saveSnapshot(screen, QStringLiteral("pin_login_busy"));

    holder->set(sessionAt(StoreType::retail));
    EXPECT_TRUE(screen->pinPad()->digitKey(5)->isEnabled());
    type(screen, QStringLiteral("2"));
    EXPECT_EQ(screen->typedDigits(), 2);
}

TEST_F(PinLoginScreenTest, ASessionErrorShowsOnceOnThePage)
{
    store->set(QStringLiteral("retail_session_mode"), QStringLiteral("shared"));
    PinLoginScreen *screen = show(sessionAt(StoreType::retail));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    type(screen, QStringLiteral("12"));
    holder->set(sessionAt(StoreType::retail, AuthStatus::error)
                    .copyWith({.errorMessage = QStringLiteral("Session expired")}));
    EXPECT_TRUE(screen->showsError());
    EXPECT_EQ(screen->messageLabel()->text(), QStringLiteral("Session expired"));
    EXPECT_EQ(screen->typedDigits(), 0);
}

TEST_F(PinLoginScreenTest, ARestaurantGoesStraightToThePadWithTheTimeClock)
{
    PinLoginScreen *screen = show(sessionAt(StoreType::restaurant));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    EXPECT_FALSE(screen->isSetPinMode());
    EXPECT_EQ(retail.count("GET", kPinCurrentStaff), 0);
    ASSERT_TRUE(screen->timeClockButton()->isVisible());
    EXPECT_EQ(screen->timeClockButton()->text(), QStringLiteral("Time Clock"));

    QSignalSpy opened(screen, &PinLoginScreen::timeClockRequested);
    type(screen, QStringLiteral("12"));
    QTest::mouseClick(screen->timeClockButton(), Qt::LeftButton);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(screen->typedDigits(), 0);
    saveSnapshot(screen, QStringLiteral("pin_login_restaurant"));

    holder->set(sessionAt(StoreType::restaurant, AuthStatus::loading));
    EXPECT_FALSE(screen->timeClockButton()->isEnabled());
}

// A build without the time clock: a restaurant's pad offers no "Time Clock".
TEST_F(PinLoginScreenTest, NoTimeClockUntilItIsBuilt)
{
    container.overrideProvider(builtScreensProvider, [](Ref &) {
        QSet<QString> screens = ScreenModule::allBuiltScreens();
        screens.remove(QStringLiteral("TimeClockScreen"));
        return BuiltScreens(screens);
    });
    PinLoginScreen *screen = show(sessionAt(StoreType::restaurant));
    ASSERT_TRUE(settledOn(screen, PinLoginScreen::View::pin));
    EXPECT_FALSE(screen->timeClockButton()->isVisible());
    EXPECT_TRUE(screen->logoutButton()->isVisible());
    EXPECT_TRUE(screen->changeStoreButton()->isVisible());
}

TEST_F(PinLoginScreenTest, ALowWindowShowsTheCompactForm)
{
    store->set(QStringLiteral("retail_session_mode"), QStringLiteral("shared"));
    PinLoginScreen *tall = show(sessionAt(StoreType::retail));
    ASSERT_TRUE(settledOn(tall, PinLoginScreen::View::pin));
    EXPECT_FALSE(tall->isCompact());
    EXPECT_TRUE(tall->avatar()->isVisible());
    EXPECT_TRUE(tall->switchStoreButton()->isVisible());
    EXPECT_EQ(tall->pinPad()->keySize(), 72);

    view->resize(480, 720);
    drainEvents();
    EXPECT_TRUE(tall->isCompact());
    EXPECT_FALSE(tall->avatar()->isVisible());
    EXPECT_FALSE(tall->switchStoreButton()->isVisible());
    EXPECT_EQ(tall->changeStoreButton()->toolTip(), QStringLiteral("Change Store"));
    EXPECT_EQ(tall->logoutButton()->toolTip(), QStringLiteral("Logout"));
    saveSnapshot(tall, QStringLiteral("pin_login_compact"));

    struct Case {
        int height;
        int key;
    };
    for (const Case c :
         {Case{600, 72}, Case{484, 72}, Case{483, 71}, Case{400, 51}, Case{388, 48}, Case{200, 48}})
        EXPECT_EQ(PinLoginScreen::compactKeySize(c.height), c.key) << c.height;
}

} // namespace
