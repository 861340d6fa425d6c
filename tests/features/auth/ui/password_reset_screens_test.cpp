// The three password reset pages offscreen, driven by the real session holder against the
// demo's loopback authentication service on a fake clock: the routes and their query, the
// field checks, the resend wait, the exact reset body and what the request log keeps.

#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/password_reset_screens.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/version_override.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/log_capture.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/verification_code_field.h"

#include <QtCore/QUrl>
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

const QString kForgotPath = u"/api/auth/password/forgot"_s;
const QString kVerifyPath = u"/api/auth/password/verify-otp"_s;
const QString kResetPath = u"/api/auth/password/reset"_s;

class PasswordResetScreensTest : public BackendSessionFixture {
protected:
    PasswordResetScreensTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideVersion(container, true);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
        registerDemoRoutes(retail, restaurant, auth);
        // On before the connections are made: the log's redaction is under test.
        logEnabled = true;
        container.read(authProvider);
        EXPECT_TRUE(waitUntil(
            [&] { return container.read(authProvider).status() == AuthStatus::unauthenticated; }));
    }
    ~PasswordResetScreensTest() override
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
        addPasswordResetScreens(registry, container);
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
    QString headline() const
    {
        auto *label = view->currentPage()->findChild<QLabel *>(u"headline"_s);
        return label ? label->text() : QString();
    }
    bool snackShows(const QString &text) const
    {
        for (SnackBar *bar : view->window()->findChildren<SnackBar *>()) {
            if (bar->isVisible() && bar->text() == text)
                return true;
        }
        return false;
    }
    // From the account's page to the code page for the demo account.
    VerifyPasswordResetOtpScreen *askForCode()
    {
        open(u"/forgot-password"_s);
        auto *forgot = waitFor<ForgotPasswordScreen>();
        QTest::keyClicks(forgot->identifierField(), u"  "_s + QString::fromLatin1(demo::kEmail));
        QTest::mouseClick(forgot->submitButton(), Qt::LeftButton);
        return waitFor<VerifyPasswordResetOtpScreen>();
    }

    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

TEST_F(PasswordResetScreensTest, TheRoutesOpenTheStepTheirQueryAllows)
{
    const struct {
        QString location;
        QString headline;
    } cases[] = {
        {u"/reset-password?token=T"_s, u"Choose a new password"_s},
        {u"/reset-password?reset_token=T"_s, u"Choose a new password"_s},
        {u"/reset-password?identifier=a%40b.mv"_s, u"Reset your password"_s},
        {u"/reset-password?reset_token="_s, u"Reset your password"_s},
        {u"/verify-password-reset-otp"_s, u"Reset your password"_s},
        {u"/verify-password-reset-otp?identifier=%2B9607001234"_s, u"Enter the reset code"_s},
        {u"/forgot-password?email=a%40b.mv"_s, u"Reset your password"_s},
    };
    for (const auto &c : cases) {
        open(c.location);
        EXPECT_EQ(headline(), c.headline) << c.location.toStdString();
        if (auto *forgot = page<ForgotPasswordScreen>()) {
            const bool carried = c.location.startsWith(u"/forgot-password"_s);
            EXPECT_EQ(forgot->identifierField()->text(), carried ? u"a@b.mv"_s : QString())
                << c.location.toStdString();
        }
        view.reset();
    }
    open(u"/verify-password-reset-otp?identifier=%2B9607001234"_s);
    EXPECT_EQ(page<VerifyPasswordResetOtpScreen>()->explanationLabel()->text(),
              u"We sent a 6-digit code via SMS to +9607001234. Enter it below to continue."_s);
}

TEST_F(PasswordResetScreensTest, TheIdentifierNeedsAnAtSignOrSixDigits)
{
    const struct {
        QString text;
        QString problem;
    } cases[] = {
        {u""_s, u"Please enter your email or phone"_s},
        {u"   "_s, u"Please enter your email or phone"_s},
        {u"@"_s, QString()},
        {u"ab1-23 4x5"_s, u"Enter a valid email or E.164 phone number"_s},
        {u"+1 23-45 6"_s, QString()},
        // Digits of other scripts are no phone number.
        {u"\u0661\u0662\u0663\u0664\u0665\u0666"_s, u"Enter a valid email or E.164 phone number"_s},
    };
    open(u"/forgot-password"_s);
    auto *screen = page<ForgotPasswordScreen>();
    for (const auto &c : cases) {
        EXPECT_EQ(ForgotPasswordScreen::identifierProblem(c.text), c.problem)
            << c.text.toStdString();
        if (c.problem.isEmpty())
            continue;
        screen->identifierField()->setText(c.text);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        EXPECT_EQ(screen->identifierErrorLabel()->text(), c.problem);
    }
    EXPECT_EQ(auth.count("POST", kForgotPath), 0);
    saveSnapshot(view.get(), u"forgot_password_invalid"_s);
}

TEST_F(PasswordResetScreensTest, AResendWaitsThirtySecondsAndAFailedOneStartsNoWait)
{
    VerifyPasswordResetOtpScreen *screen = askForCode();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(auth.requests("POST", kForgotPath).first().json(),
              (Json{{"identifier", demo::kEmail}}));
    EXPECT_EQ(router->location(), u"/verify-password-reset-otp?identifier=demo%40kelvra.test"_s);
    EXPECT_EQ(screen->explanationLabel()->text(),
              u"We sent a 6-digit code to demo@kelvra.test. Enter it below to continue."_s);
    for (int left = 30; left > 0; --left) {
        EXPECT_EQ(screen->resendButton()->text(), u"Resend code in %1s"_s.arg(left));
        EXPECT_FALSE(screen->resendButton()->isEnabled());
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(screen->resendButton()->text(), u"Resend code"_s);
    ASSERT_TRUE(screen->resendButton()->isEnabled());
    saveSnapshot(view.get(), u"forgot_password_code"_s);

    auth.on("POST", kForgotPath,
            FakeResponse::json(429, Json{{"message", "Too many attempts. Try again later."}}));
    QTest::mouseClick(screen->resendButton(), Qt::LeftButton);
    EXPECT_EQ(screen->resendButton()->text(), u"Sending..."_s);
    ASSERT_TRUE(waitUntil([&] { return screen->resendButton()->text() == u"Resend code"_s; }));
    EXPECT_EQ(screen->resendCooldown(), 0);
    EXPECT_TRUE(screen->resendButton()->isEnabled());

    registerDemoRoutes(retail, restaurant, auth);
    QTest::mouseClick(screen->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->resendCooldown() == 30; }));
    EXPECT_EQ(screen->resendButton()->text(), u"Resend code in 30s"_s);
    EXPECT_FALSE(screen->resendButton()->isEnabled());
    EXPECT_EQ(auth.count("POST", kForgotPath), 3);
}

TEST_F(PasswordResetScreensTest, ANewPasswordIsSentAsTypedAndLeavesNoTraceInTheLog)
{
    const LogCapture log("kelvra.HTTP");
    VerifyPasswordResetOtpScreen *code = askForCode();
    ASSERT_NE(code, nullptr);

    QTest::keyClicks(code->codeField(), u"12345"_s);
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    EXPECT_EQ(code->codeErrorLabel()->text(), u"Enter the 6-digit code we sent"_s);
    EXPECT_EQ(auth.count("POST", kVerifyPath), 0);
    QTest::keyClicks(code->codeField(), u"99"_s);
    EXPECT_EQ(code->codeField()->text(), u"123459"_s) << "a seventh digit is not taken";
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackShows(u"The code is invalid or has expired."_s); }));
    EXPECT_EQ(page<VerifyPasswordResetOtpScreen>(), code) << "a wrong code keeps the page";

    code->codeField()->setText(QString::fromLatin1(demo::kVerificationCode));
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);
    auto *reset = waitFor<ResetPasswordScreen>();
    ASSERT_NE(reset, nullptr);
    const QString prefix = u"/reset-password?identifier=demo%40kelvra.test&reset_token="_s;
    ASSERT_TRUE(router->location().startsWith(prefix)) << router->location().toStdString();
    const QString resetToken =
        QUrl::fromPercentEncoding(router->location().mid(prefix.size()).toUtf8());
    ASSERT_FALSE(resetToken.isEmpty());
    EXPECT_TRUE(reset->explanationLabel()->text().startsWith(
        u"Choose a new password for demo@kelvra.test. It must be at least 8 characters"_s));

    const struct {
        QString password;
        QString confirmation;
        QString passwordProblem;
        QString confirmationProblem;
    } refused[] = {
        {u""_s, u""_s, u"Please enter a new password"_s, u"Please confirm your new password"_s},
        {u"Ab1"_s, u"Ab1"_s, u"Password must be at least 8 characters"_s, QString()},
        {u"Secret1"_s, u"Secret1"_s, u"Password must be at least 8 characters"_s, QString()},
        {u"secret123"_s, u"secret123"_s, u"Password must include an uppercase letter"_s, QString()},
        {u"\u00c9secret123"_s, u"\u00c9secret123"_s, u"Password must include an uppercase letter"_s,
         QString()},
        {u"SECRET123"_s, u"SECRET123"_s, u"Password must include a lowercase letter"_s, QString()},
        {u"Secretabc"_s, u"Secretabc"_s, u"Password must include a number"_s, QString()},
        {u"Secret12 "_s, u"Secret12"_s, QString(), u"Passwords do not match"_s},
    };
    for (const auto &c : refused) {
        reset->passwordField()->setText(c.password);
        reset->confirmationField()->setText(c.confirmation);
        QTest::mouseClick(reset->submitButton(), Qt::LeftButton);
        EXPECT_EQ(reset->passwordErrorLabel()->text(), c.passwordProblem)
            << c.password.toStdString();
        EXPECT_EQ(reset->confirmationErrorLabel()->text(), c.confirmationProblem)
            << c.password.toStdString();
    }
    EXPECT_EQ(auth.count("POST", kResetPath), 0);
    EXPECT_EQ(reset->passwordField()->echoMode(), QLineEdit::Password);
    reset->passwordToggle()->trigger();
    EXPECT_EQ(reset->passwordField()->echoMode(), QLineEdit::Normal);
    reset->passwordToggle()->trigger();
    saveSnapshot(view.get(), u"reset_password_refused"_s);

    // Eight characters, the least taken, the last a space kept as typed.
    const QString password = u"Secret1 "_s;
    reset->passwordField()->setText(password);
    reset->confirmationField()->setText(password);
    QTest::mouseClick(reset->submitButton(), Qt::LeftButton);
    ASSERT_NE(waitFor<LoginScreen>(), nullptr);
    EXPECT_EQ(router->location(), u"/login"_s);
    EXPECT_TRUE(snackShows(u"Your password has been reset. Please sign in."_s));
    EXPECT_EQ(auth.requests("POST", kResetPath).first().json(),
              (Json{{"reset_token", resetToken.toStdString()},
                    {"password", "Secret1 "},
                    {"password_confirmation", "Secret1 "}}));
    saveSnapshot(view.get(), u"reset_password_done"_s);

    // The new password, trailing space and all, signs in; the old one no longer does.
    const auto notifier = container.notifier(authProvider);
    EXPECT_FALSE(await(notifier->platformLogin(QString::fromLatin1(demo::kEmail),
                                               QString::fromLatin1(demo::kPassword))));
    EXPECT_TRUE(await(notifier->platformLogin(QString::fromLatin1(demo::kEmail), password)));

    ASSERT_TRUE(log.all().contains(kResetPath));
    for (const QString &secret :
         {resetToken, QString::fromLatin1(demo::kVerificationCode), password.trimmed()})
        EXPECT_FALSE(log.all().contains(secret)) << secret.toStdString();
    EXPECT_FALSE(router->location().contains(resetToken));
    for (const RouterPage &stacked : router->stack())
        EXPECT_FALSE(stacked.state.location.contains(resetToken));
}

} // namespace
