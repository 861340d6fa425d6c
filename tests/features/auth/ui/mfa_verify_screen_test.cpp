// The second-factor screen with a session the test sets: prompts and controls by method,
// what the code field lets in, the form's rules and the busy state.

#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/mfa_verify_screen.h"
#include "features/auth/ui/sign_in_screen_fixture.h"
#include "support/widget_snapshot.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

std::shared_ptr<const KelvraAuthMfaChallenge> challenge(KelvraAuthMfaMethod method,
                                                        std::optional<QString> hint = {})
{
    return std::make_shared<const KelvraAuthMfaChallenge>(KelvraAuthMfaChallenge{
        QStringLiteral("m-1"), method, std::move(hint), QStringLiteral("aisha@shop.mv")});
}

class MfaVerifyScreenTest : public SignInScreenFixture {
protected:
    MfaVerifyScreen *showWith(std::shared_ptr<const KelvraAuthMfaChallenge> pending)
    {
        auth->set(AuthState({.status = AuthStatus::mfaRequired, .mfaChallenge = pending}));
        return show<MfaVerifyScreen>(QStringLiteral("/mfa-verify"));
    }
    // Typing or pasting: the field sees the whole text at once.
    static QString entered(MfaVerifyScreen *screen, const QString &text)
    {
        screen->codeField()->clear();
        screen->codeField()->insert(text);
        return screen->codeField()->text();
    }
};

} // namespace

TEST(MfaVerifyPrompt, NamesTheMethodAndTheHint)
{
    using M = KelvraAuthMfaMethod;
    struct Case {
        M method;
        std::optional<QString> hint;
        bool recovery;
        const char *prompt;
    };
    const Case cases[] = {
        {M::totp, std::nullopt, false, "Enter the 6-digit code from your authenticator app."},
        {M::email, std::nullopt, false, "Enter the 6-digit code we sent to your email."},
        {M::email, QString(), false, "Enter the 6-digit code we sent to your email."},
        {M::sms, std::nullopt, false, "Enter the 6-digit code we sent to your phone."},
        {M::sms, QStringLiteral("+960 ***1234"), false,
         "Enter the 6-digit code we sent to +960 ***1234."},
        {M::email, QStringLiteral("a***@shop.mv"), false,
         "Enter the 6-digit code we sent to a***@shop.mv."},
        {M::unknown, std::nullopt, false, "Enter your verification code."},
        {M::sms, QStringLiteral("+960 ***1234"), true, "Enter one of your recovery codes."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MfaVerifyScreen::promptFor(c.method, c.hint, c.recovery),
                  QString::fromUtf8(c.prompt));
    }
}

TEST_F(MfaVerifyScreenTest, ResendIsOfferedForEmailAndSmsOnly)
{
    MfaVerifyScreen *screen = showWith(challenge(KelvraAuthMfaMethod::totp));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->resendButton()->isVisible());
    EXPECT_TRUE(screen->numericEntry());
    EXPECT_EQ(screen->codeField()->placeholderText(), QStringLiteral("000000"));
    EXPECT_TRUE(screen->codeField()->hasFocus());
    saveSnapshot(view.get(), QStringLiteral("mfa_totp"));

    auth->set(auth->state().copyWith(
        {.mfaChallenge = challenge(KelvraAuthMfaMethod::sms, QStringLiteral("+960 ***1234"))}));
    EXPECT_TRUE(screen->resendButton()->isVisible());
    EXPECT_EQ(screen->resendButton()->text(), QStringLiteral("Resend SMS code"));
    EXPECT_EQ(screen->promptLabel()->text(),
              QStringLiteral("Enter the 6-digit code we sent to +960 ***1234."));
    saveSnapshot(view.get(), QStringLiteral("mfa_sms"));

    auth->set(auth->state().copyWith({.mfaChallenge = challenge(KelvraAuthMfaMethod::email)}));
    EXPECT_EQ(screen->resendButton()->text(), QStringLiteral("Resend email code"));

    screen->toggleRecoveryMode();
    EXPECT_FALSE(screen->resendButton()->isVisible());
}

TEST_F(MfaVerifyScreenTest, CodeFieldLetsInOnlyItsCharactersUpToItsLength)
{
    MfaVerifyScreen *screen = showWith(challenge(KelvraAuthMfaMethod::email));
    EXPECT_EQ(entered(screen, QStringLiteral("12 3a4-5")), QStringLiteral("12345"));
    EXPECT_EQ(entered(screen, QStringLiteral("1234567")), QStringLiteral("123456"));

    screen->toggleRecoveryMode();
    EXPECT_EQ(screen->codeCaption()->text(), QStringLiteral("Recovery code"));
    EXPECT_EQ(entered(screen, QStringLiteral(" abCD-12 34!_")), QStringLiteral("abCD-1234"));
    EXPECT_EQ(entered(screen, QString(40, QLatin1Char('A'))).size(), 32);

    // Without a challenge the method is unknown: text entry, but still six characters.
    auth->set(AuthState({.status = AuthStatus::mfaRequired}));
    screen->toggleRecoveryMode();
    EXPECT_FALSE(screen->numericEntry());
    EXPECT_EQ(screen->codeCaption()->text(), QStringLiteral("Verification code"));
    EXPECT_EQ(entered(screen, QStringLiteral("ab 12-xyz")), QStringLiteral("ab12-x"));
    EXPECT_EQ(screen->promptLabel()->text(), QStringLiteral("Enter your verification code."));
    EXPECT_FALSE(screen->resendButton()->isVisible());
}

TEST_F(MfaVerifyScreenTest, FormRulesStopTheVerificationBeforeItStarts)
{
    struct Case {
        bool recovery;
        const char *code;
        const char *error;
    };
    const Case cases[] = {
        {false, "", "Please enter your code"},
        {false, "12345", "Enter all 6 digits"},
        {true, "", "Please enter your code"},
        {true, "ABCD-12", "Recovery code is too short"},
    };
    MfaVerifyScreen *screen = showWith(challenge(KelvraAuthMfaMethod::totp));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        if (screen->recoveryMode() != c.recovery)
            screen->toggleRecoveryMode();
        entered(screen, QString::fromUtf8(c.code));
        // The holder's verification is never reached: here it would raise.
        EXPECT_NO_THROW(await(screen->handleVerify()));
        EXPECT_EQ(screen->codeErrorLabel()->text(), QString::fromUtf8(c.error));
        EXPECT_TRUE(screen->codeErrorLabel()->isVisible());
    }
}

TEST_F(MfaVerifyScreenTest, RecoveryToggleEmptiesTheFieldAndKeepsRememberDevice)
{
    MfaVerifyScreen *screen = showWith(challenge(KelvraAuthMfaMethod::totp));
    EXPECT_FALSE(screen->rememberDeviceBox()->isChecked());
    screen->rememberDeviceBox()->setChecked(true);
    entered(screen, QStringLiteral("123"));

    QTest::mouseClick(screen->recoveryToggle(), Qt::LeftButton);
    EXPECT_TRUE(screen->recoveryMode());
    EXPECT_TRUE(screen->codeField()->text().isEmpty());
    EXPECT_TRUE(screen->codeField()->hasFocus());
    EXPECT_EQ(screen->recoveryToggle()->text(), QStringLiteral("Use a verification code instead"));
    EXPECT_EQ(screen->promptLabel()->text(), QStringLiteral("Enter one of your recovery codes."));
    saveSnapshot(view.get(), QStringLiteral("mfa_recovery"));

    entered(screen, QStringLiteral("ABCD-1234"));
    QTest::mouseClick(screen->recoveryToggle(), Qt::LeftButton);
    EXPECT_FALSE(screen->recoveryMode());
    EXPECT_TRUE(screen->codeField()->text().isEmpty());
    EXPECT_EQ(screen->recoveryToggle()->text(), QStringLiteral("Use a recovery code"));
    EXPECT_TRUE(screen->rememberDeviceBox()->isChecked());
}

TEST_F(MfaVerifyScreenTest, LoadingDisablesEveryControlAndTheErrorShowsInItsColour)
{
    MfaVerifyScreen *screen = showWith(challenge(KelvraAuthMfaMethod::email));
    auth->set(auth->state().copyWith({.status = AuthStatus::loading}));
    EXPECT_FALSE(screen->codeField()->isEnabled());
    EXPECT_FALSE(screen->rememberDeviceBox()->isEnabled());
    EXPECT_FALSE(screen->verifyButton()->isEnabled());
    EXPECT_TRUE(screen->verifyButton()->isBusy());
    EXPECT_FALSE(screen->resendButton()->isEnabled());
    EXPECT_FALSE(screen->recoveryToggle()->isEnabled());
    EXPECT_FALSE(screen->cancelButton()->isEnabled());

    auth->set(auth->state().copyWith(
        {.status = AuthStatus::mfaRequired, .errorMessage = QStringLiteral("Invalid code")}));
    EXPECT_TRUE(screen->verifyButton()->isEnabled());
    EXPECT_TRUE(screen->errorLabel()->isVisible());
    EXPECT_EQ(screen->errorLabel()->text(), QStringLiteral("Invalid code"));
    EXPECT_EQ(screen->errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->errorLabel()->palette().color(QPalette::WindowText),
              AppTheme::light().colors().error);
    saveSnapshot(view.get(), QStringLiteral("mfa_error"));
}
