// The sign-in screen with a session the test sets: what it shows, the form's rules, the phone
// check, busy and error states. Signing in for real is in the sign-in road test.

#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/sign_in_screen_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class LoginScreenTest : public SignInScreenFixture {
protected:
    LoginScreen *showLogin() { return show<LoginScreen>(QStringLiteral("/login")); }

    // The snack bar showing over the window, if any.
    QString snackText() const
    {
        const auto bars = view->window()->findChildren<SnackBar *>();
        for (SnackBar *bar : bars) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }
};

} // namespace

TEST_F(LoginScreenTest, StartsInEmailModeOnTheMaldivesWithTheVersionLine)
{
    LoginScreen *screen = showLogin();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mode(), LoginIdentifierMode::email);
    EXPECT_EQ(enumText(LoginIdentifierMode::phone), QStringLiteral("LoginIdentifierMode.phone"));
    EXPECT_TRUE(screen->emailField()->isVisible());
    EXPECT_FALSE(screen->phoneField()->isVisible());
    EXPECT_EQ(screen->emailField()->placeholderText(), QStringLiteral("Enter your email"));
    EXPECT_EQ(screen->country().isoCode, QStringLiteral("MV"));
    EXPECT_TRUE(screen->passwordHidden());
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(screen->signInButton()->text(), QStringLiteral("Sign In"));
    EXPECT_EQ(screen->signInButton()->height(), 52);
    EXPECT_FALSE(screen->sessionErrorLabel()->isVisible());
    EXPECT_TRUE(waitUntil(
        [&] { return screen->versionLabel()->text() == QStringLiteral("Kelvra POS v2.1.2"); }));
    saveSnapshot(view.get(), QStringLiteral("login_email"));
}

TEST_F(LoginScreenTest, VersionLineIsTheBareNameWhenTheVersionCannotBeRead)
{
    setVersion(false);
    LoginScreen *screen = showLogin();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->versionLabel()->text(), QStringLiteral("Kelvra POS"));
}

TEST_F(LoginScreenTest, FormRulesStopTheSignInBeforeItStarts)
{
    struct Case {
        const char *email;
        const char *password;
        const char *emailError;
        const char *passwordError;
    };
    const Case cases[] = {
        {"", "", "Please enter your email", "Please enter your password"},
        {"   ", "secret1", "Please enter a valid email", ""},
        {"aisha.shop.mv", "secret1", "Please enter a valid email", ""},
        {" aisha@shop.mv ", "12345", "", "Password must be at least 6 characters"},
    };
    LoginScreen *screen = showLogin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.email);
        screen->emailField()->setText(QString::fromUtf8(c.email));
        screen->passwordField()->setText(QString::fromUtf8(c.password));
        // The holder's sign-in is never reached: here it would raise.
        EXPECT_NO_THROW(await(screen->handleLogin()));
        EXPECT_EQ(screen->emailErrorLabel()->text(), QString::fromUtf8(c.emailError));
        EXPECT_EQ(screen->emailErrorLabel()->isVisible(), *c.emailError != 0);
        EXPECT_EQ(screen->passwordErrorLabel()->text(), QString::fromUtf8(c.passwordError));
        EXPECT_EQ(screen->emailField()->property("error").toBool(), *c.emailError != 0);
    }
    saveSnapshot(view.get(), QStringLiteral("login_validation"));
}

TEST_F(LoginScreenTest, IdentifierIsTheTrimmedEmailOrThePlusCodeAndNumber)
{
    LoginScreen *screen = showLogin();
    screen->emailField()->setText(QStringLiteral("  aisha@shop.mv "));
    screen->phoneField()->setText(QStringLiteral(" 7771234 "));
    EXPECT_EQ(screen->resolveIdentifier(), QStringLiteral("aisha@shop.mv"));

    QTest::mouseClick(screen->phoneSegment(), Qt::LeftButton);
    EXPECT_EQ(screen->mode(), LoginIdentifierMode::phone);
    EXPECT_TRUE(screen->phoneField()->isVisible());
    EXPECT_FALSE(screen->emailField()->isVisible());
    EXPECT_EQ(screen->resolveIdentifier(), QStringLiteral("+9607771234"));
    const auto phone = screen->resolvePhoneNumber();
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->isoCode, QStringLiteral("MV"));
    EXPECT_EQ(phone->callingCode, QStringLiteral("+960"));
    EXPECT_EQ(phone->national, QStringLiteral("7771234"));
    saveSnapshot(view.get(), QStringLiteral("login_phone"));

    // Both texts survive the switch back.
    QTest::mouseClick(screen->emailSegment(), Qt::LeftButton);
    EXPECT_EQ(screen->resolveIdentifier(), QStringLiteral("aisha@shop.mv"));
    EXPECT_EQ(screen->phoneField()->text(), QStringLiteral(" 7771234 "));

    screen->emailField()->setText(QStringLiteral("   "));
    EXPECT_EQ(screen->resolveIdentifier(), std::nullopt);
}

TEST_F(LoginScreenTest, PhoneNumbersTheCheckRefusesGetASnackBar)
{
    struct Case {
        const char *national;
        const char *snack;
    };
    // The Maldives allow 7 to 10 digits.
    const Case cases[] = {
        {"", "Please enter your phone number"},
        {"   ", "Please enter your phone number"},
        {"777 1234", "Please enter a valid phone number"},
        {"777-1234", "Please enter a valid phone number"},
        {"777a234", "Please enter a valid phone number"},
        {"777123", "Please enter a valid phone number"},
        {"77712345678", "Please enter a valid phone number"},
    };
    LoginScreen *screen = showLogin();
    screen->setMode(LoginIdentifierMode::phone);
    screen->passwordField()->setText(QStringLiteral("secret1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.national);
        screen->phoneField()->setText(QString::fromUtf8(c.national));
        EXPECT_NO_THROW(await(screen->handleLogin()));
        EXPECT_EQ(snackText(), QString::fromUtf8(c.snack));
        EXPECT_FALSE(screen->emailErrorLabel()->isVisible()) << "the form has no phone rule";
    }
}

TEST_F(LoginScreenTest, CountryChooserPinsTheMaldivesAndSetsTheCallingCode)
{
    LoginScreen *screen = showLogin();
    screen->setMode(LoginIdentifierMode::phone);
    QTest::mouseClick(screen->countryButton(), Qt::LeftButton);
    auto *sheet = screen->findChild<CountryChooserSheet *>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->shownCodes().isEmpty());
    EXPECT_EQ(sheet->shownCodes().first(), QStringLiteral("MV"));
    EXPECT_GT(sheet->shownCodes().size(), 200);

    sheet->searchField()->setText(QStringLiteral("united kingdom"));
    EXPECT_EQ(sheet->shownCodes(), QStringList{QStringLiteral("GB")});
    sheet->searchField()->setText(QStringLiteral("+44"));
    EXPECT_TRUE(sheet->shownCodes().contains(QStringLiteral("GB")));
    ASSERT_TRUE(sheet->choose(QStringLiteral("GB")));

    EXPECT_EQ(screen->country().isoCode, QStringLiteral("GB"));
    EXPECT_TRUE(screen->countryButton()->text().contains(QStringLiteral("+44")));
    screen->phoneField()->setText(QStringLiteral("7400123456"));
    EXPECT_EQ(screen->resolveIdentifier(), QStringLiteral("+447400123456"));
}

TEST_F(LoginScreenTest, ForgotPasswordCarriesTheIdentifierWhenThereIsOne)
{
    LoginScreen *screen = showLogin();
    QTest::mouseClick(screen->forgotPasswordButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/forgot-password"));

    router->go(QStringLiteral("/login"));
    screen = qobject_cast<LoginScreen *>(view->currentPage());
    ASSERT_NE(screen, nullptr);
    screen->emailField()->setText(QStringLiteral("a+b@shop.mv"));
    QTest::mouseClick(screen->forgotPasswordButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/forgot-password?identifier=a%2Bb%40shop.mv"));
    EXPECT_EQ(router->state().queryParameter(QStringLiteral("identifier")),
              QStringLiteral("a+b@shop.mv"));
}

TEST_F(LoginScreenTest, LinksOpenRegistrationAndWelcome)
{
    LoginScreen *screen = showLogin();
    QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/register"));
    router->go(QStringLiteral("/login"));
    screen = qobject_cast<LoginScreen *>(view->currentPage());
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/welcome"));
}

TEST_F(LoginScreenTest, LoadingDisablesWhatCouldStartASecondSignIn)
{
    LoginScreen *screen = showLogin();
    auth->set(AuthState({.status = AuthStatus::loading}));
    EXPECT_FALSE(screen->emailSegment()->isEnabled());
    EXPECT_FALSE(screen->phoneSegment()->isEnabled());
    EXPECT_FALSE(screen->emailField()->isEnabled());
    EXPECT_FALSE(screen->passwordField()->isEnabled());
    EXPECT_FALSE(screen->countryButton()->isEnabled());
    EXPECT_FALSE(screen->forgotPasswordButton()->isEnabled());
    EXPECT_FALSE(screen->signInButton()->isEnabled());
    EXPECT_TRUE(screen->signInButton()->isBusy());
    EXPECT_TRUE(screen->signInButton()->text().isEmpty());
    EXPECT_TRUE(screen->signInButton()->ring()->isVisible());
    EXPECT_EQ(screen->signInButton()->ring()->size(), QSize(20, 20));
    EXPECT_TRUE(screen->createAccountButton()->isEnabled());
    EXPECT_TRUE(screen->backButton()->isEnabled());
    saveSnapshot(view.get(), QStringLiteral("login_busy"));

    auth->set(AuthState({.status = AuthStatus::error}));
    EXPECT_TRUE(screen->signInButton()->isEnabled());
    EXPECT_EQ(screen->signInButton()->text(), QStringLiteral("Sign In"));
    EXPECT_FALSE(screen->signInButton()->ring()->isVisible());
}

TEST_F(LoginScreenTest, AnEndedSessionsTextShowsInlineInTheErrorColour)
{
    LoginScreen *screen = showLogin();
    auth->set(AuthState({.status = AuthStatus::unauthenticated,
                         .errorMessage = QStringLiteral("<b>Session expired</b>")}));
    QLabel *inline_ = screen->sessionErrorLabel();
    EXPECT_TRUE(inline_->isVisible());
    EXPECT_EQ(inline_->text(), QStringLiteral("<b>Session expired</b>"));
    EXPECT_EQ(inline_->textFormat(), Qt::PlainText);
    EXPECT_TRUE(inline_->property("error").toBool());
    EXPECT_EQ(inline_->palette().color(QPalette::WindowText), AppTheme::light().colors().error);
    saveSnapshot(view.get(), QStringLiteral("login_session_error"));

    auth->set(AuthState({.status = AuthStatus::unauthenticated}));
    EXPECT_FALSE(inline_->isVisible());
}

TEST_F(LoginScreenTest, PasswordStartsHiddenAndIsDroppedWhenTheScreenIsLeft)
{
    LoginScreen *screen = showLogin();
    screen->passwordField()->setText(QStringLiteral("secret1"));
    screen->passwordToggle()->trigger();
    EXPECT_FALSE(screen->passwordHidden());
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Normal);
    screen->passwordToggle()->trigger();
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);

    screen->passwordToggle()->trigger();
    screen->hide();
    EXPECT_TRUE(screen->passwordField()->text().isEmpty());
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);
}

TEST(ErrorSnackBar, SitsOnTheThemesErrorColour)
{
    applyTheme(*qApp, AppTheme::light());
    QWidget window;
    window.resize(400, 300);
    window.show();
    SnackBar *bar = showErrorSnackBar(&window, QStringLiteral("Invalid email or password"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Invalid email or password"));
    EXPECT_EQ(bar->property("tone").toString(), QStringLiteral("error"));
    const QImage picture = render(bar);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2).rgb(),
              AppTheme::light().colors().error.rgb());
}
