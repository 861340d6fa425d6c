// Adding an e-mail to an account and confirming it with its code, offscreen against the demo's
// loopback authentication service on a fake clock; and the profile page while a store being
// set up needs the address.

#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/onboarding_screens.h"
#include "features/auth/ui/profile_email_screens.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/staff_sign_in_screens.h"
#include "features/auth/ui/version_override.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/verification_code_field.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kChangePath = u"/api/auth/email/change"_s;
const QString kProfileEmailConfirmPath = u"/api/auth/email/change/confirm"_s;

class ProfileEmailScreensTest : public BackendSessionFixture {
protected:
    ProfileEmailScreensTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideVersion(container, true);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
        registerDemoRoutes(retail, restaurant, auth);
        container.read(authProvider);
        EXPECT_TRUE(waitUntil(
            [&] { return container.read(authProvider).status() == AuthStatus::unauthenticated; }));
    }
    void signIn(const QString &identifier = QString::fromLatin1(demo::kEmail))
    {
        ASSERT_TRUE(await(container.notifier(authProvider)
                              ->platformLogin(identifier, QString::fromLatin1(demo::kPassword))));
        ASSERT_TRUE(waitUntil([&] { return container.notifier(authProvider)->tasks().isIdle(); }));
    }
    void selectRetailStore()
    {
        const AuthState session = container.read(authProvider);
        ASSERT_FALSE(session.unifiedStores().isEmpty());
        UnifiedStore retailStore = session.unifiedStores().first();
        for (const UnifiedStore &candidate : session.unifiedStores()) {
            if (candidate.backend() == StoreBackend::retail)
                retailStore = candidate;
        }
        ASSERT_TRUE(await(container.notifier(authProvider)->selectUnifiedStore(retailStore)));
        ASSERT_EQ(container.read(authProvider).status(), AuthStatus::storeSelected);
    }
    ~ProfileEmailScreensTest() override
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
        addStaffSignInScreens(registry, container);
        addOnboardingScreens(registry, container);
        addProfileEmailScreens(registry, container);
        view = std::make_unique<RouterView>(*router, std::move(registry));
        view->resize(560, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    template<typename Screen> Screen *page() const
    {
        return qobject_cast<Screen *>(view->currentPage());
    }
    template<typename Screen> Screen *waitFor()
    {
        EXPECT_TRUE(waitUntil([&] { return page<Screen>() != nullptr; }))
            << "at " << router->location().toStdString();
        return page<Screen>();
    }
    bool snackShows(const QString &text) const
    {
        for (SnackBar *bar : view->window()->findChildren<SnackBar *>()) {
            if (bar->isVisible() && bar->text() == text)
                return true;
        }
        return false;
    }

    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

TEST_F(ProfileEmailScreensTest, AnAddressIsCheckedSentConfirmedAndTheMarksGo)
{
    signIn();
    await(store->write(QString(StorageKeys::profileIncomplete), u"{\"email\":true}"_s));
    await(store->write(QString(StorageKeys::profileCompletionDismissed), u"true"_s));
    open(u"/complete-profile"_s);
    auto *profile = waitFor<CompleteProfileScreen>();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->skipButton()->isVisibleTo(profile));
    EXPECT_FALSE(profile->requiredLabel()->isVisibleTo(profile));

    const struct {
        QString text;
        QString problem;
    } refused[] = {
        {u"   "_s, u"Please enter an email address."_s},
        {u"a@b"_s, u"Please enter a valid email address."_s},
        {u"a b@shop.mv"_s, u"Please enter a valid email address."_s},
    };
    for (const auto &c : refused) {
        profile->emailField()->setText(c.text);
        QTest::mouseClick(profile->addButton(), Qt::LeftButton);
        EXPECT_EQ(profile->emailErrorLabel()->text(), c.problem) << c.text.toStdString();
    }
    EXPECT_EQ(auth.count("POST", kChangePath), 0);
    saveSnapshot(view.get(), u"complete_profile_invalid"_s);

    profile->emailField()->setText(u" new@shop.mv "_s);
    QTest::mouseClick(profile->addButton(), Qt::LeftButton);
    auto *code = waitFor<VerifyEmailOtpScreen>();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(router->location(), u"/verify-email-otp?email=new%40shop.mv"_s);
    EXPECT_EQ(auth.requests("POST", kChangePath).first().json(), (Json{{"email", "new@shop.mv"}}));
    EXPECT_EQ(code->sentToLabel()->text(),
              u"We sent a 6-digit code to new@shop.mv. It expires in 10 minutes."_s);

    for (int left = 30; left > 0; --left) {
        EXPECT_EQ(code->resendButton()->text(), u"Resend in %1s"_s.arg(left));
        EXPECT_FALSE(code->resendButton()->isEnabled());
        clock.advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(code->resendButton()->isEnabled());
    QTest::mouseClick(code->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return snackShows(u"A new code has been sent to your email."_s); }));
    EXPECT_EQ(code->resendCooldown(), 30);
    EXPECT_FALSE(code->resendButton()->isEnabled());
    EXPECT_EQ(auth.count("POST", kChangePath), 2);

    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    EXPECT_EQ(code->codeErrorLabel()->text(), u"Please enter the code"_s);
    QTest::keyClicks(code->codeField(), u"1a2345"_s);
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    EXPECT_EQ(code->codeErrorLabel()->text(), u"Enter all 6 digits"_s);
    EXPECT_EQ(auth.count("POST", kProfileEmailConfirmPath), 0);
    code->codeField()->setText(u"000000"_s);
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackShows(u"The verification code is not correct."_s); }));
    EXPECT_EQ(page<VerifyEmailOtpScreen>(), code);
    EXPECT_TRUE(store->value(QString(StorageKeys::profileIncomplete)).has_value());
    saveSnapshot(view.get(), u"complete_profile_code"_s);

    code->codeField()->setText(QString::fromLatin1(demo::kVerificationCode));
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/store-select"_s; }));
    EXPECT_EQ(auth.requests("POST", kProfileEmailConfirmPath).last().json(),
              (Json{{"email", "new@shop.mv"}, {"code", "123456"}}));
    EXPECT_FALSE(store->value(QString(StorageKeys::profileIncomplete)).has_value());
    EXPECT_FALSE(store->value(QString(StorageKeys::profileCompletionDismissed)).has_value());
    EXPECT_EQ(container.read(authProvider).platformUser()->email(), u"new@shop.mv"_s);
}

TEST_F(ProfileEmailScreensTest, VerifyLaterWithAStoreSelectedGoesToThePinPage)
{
    signIn();
    selectRetailStore();

    open(u"/verify-email-otp"_s);
    auto *code = waitFor<VerifyEmailOtpScreen>();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->sentToLabel()->text(),
              u"We sent a 6-digit code to . It expires in 10 minutes."_s);
    QTest::mouseClick(code->laterButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/pin-login"_s; }));
    EXPECT_EQ(store->value(QString(StorageKeys::profileCompletionDismissed)), u"true"_s);
    EXPECT_TRUE(container.read(authProvider).profileCompletionDismissed());
}

TEST_F(ProfileEmailScreensTest, TheAccountWithoutAnEmailIsLedToAddOne)
{
    signIn(QString::fromLatin1(demo::kPhoneOnlyNumber));
    EXPECT_FALSE(container.read(authProvider).platformUser()->email().value_or(QString()).size());
    open(u"/store-select"_s);
    selectRetailStore();
    ASSERT_NE(waitFor<CompleteProfileScreen>(), nullptr);
    EXPECT_EQ(router->location(), u"/complete-profile"_s);
    router->go(u"/pin-login"_s);
    EXPECT_EQ(router->location(), u"/complete-profile"_s) << "no way past it while it is needed";
    saveSnapshot(view.get(), u"complete_profile_phone_account"_s);
}

// A store being set up needs the address: no way past it.
TEST(CompleteProfileRequiredTest, WithoutStoresTheAddressCannotBePutOff)
{
    applyTheme(*qApp, AppTheme::light());
    ProviderContainer container;
    overrideVersion(container, true);
    AuthState::Fields fields;
    fields.status = AuthStatus::authenticated;
    fields.selectedStore = StoreModel({.id = "7", .name = "Reef Mart"});
    fields.selectedStoreBackend = StoreBackend::retail;
    fields.profileIncomplete = FlagMap{{u"email"_s, true}};
    overrideAuth(container, AuthState(fields));
    const std::shared_ptr<Router> router = container.read(routerProvider);
    CompleteProfileScreen screen(container, *router);
    screen.resize(560, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_FALSE(screen.skipButton()->isVisibleTo(&screen));
    EXPECT_TRUE(screen.requiredLabel()->isVisibleTo(&screen));
    EXPECT_EQ(screen.requiredLabel()->text(),
              u"Setting up a store requires an email. Please add one to continue."_s);
    saveSnapshot(&screen, u"complete_profile_required"_s);
}

} // namespace
