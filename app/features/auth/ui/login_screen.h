#pragma once
// Account sign-in ("/login"): e-mail or phone number with a country, and the password.
// Validation runs only on submit; while the session is loading every control that could
// start a second sign-in is disabled. A second-factor request leads on to "/mfa-verify",
// success to "/store-select"; session errors show once in an error snack bar.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/phone/phone_country.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class AuthState;
class BusyButton;
class PhoneNumberField;
class ProviderContainer;
class Router;

enum class LoginIdentifierMode { email, phone };
// "LoginIdentifierMode.email"
QString enumText(LoginIdentifierMode mode);

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    struct PhoneNumber {
        QString isoCode;
        QString callingCode; // "+960"
        QString national;    // trimmed, otherwise as typed
    };

    LoginScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~LoginScreen() override;

    LoginIdentifierMode mode() const { return m_mode; }
    void setMode(LoginIdentifierMode mode);
    const PhoneCountry &country() const;
    void setCountry(const PhoneCountry &country);
    bool passwordHidden() const { return m_passwordHidden; }

    std::optional<PhoneNumber> resolvePhoneNumber() const;
    std::optional<QString> resolveIdentifier() const;
    // Validates, checks the phone number and signs in; acts on the result only while shown.
    QCoro::Task<> handleLogin();

    QPushButton *emailSegment() const { return m_emailSegment; }
    QPushButton *phoneSegment() const { return m_phoneSegment; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *passwordField() const { return m_password; }
    QToolButton *countryButton() const { return m_countryButton; }
    QAction *passwordToggle() const { return m_eye; }
    BusyButton *signInButton() const { return m_signIn; }
    QPushButton *forgotPasswordButton() const { return m_forgot; }
    QPushButton *createAccountButton() const { return m_createAccount; }
    QPushButton *backButton() const { return m_back; }
    QLabel *sessionErrorLabel() const { return m_sessionError; }
    QLabel *emailErrorLabel() const { return m_emailError; }
    QLabel *passwordErrorLabel() const { return m_passwordError; }
    QLabel *versionLabel() const { return m_version; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void onSession(const AuthState *previous, const AuthState &next);
    void apply(const AuthState &state);
    bool validate();
    void setPasswordHidden(bool hidden);
    void openForgotPassword();
    void showVersion();
    void go(const QString &location);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_session;
    Subscription m_versionSubscription;

    LoginIdentifierMode m_mode = LoginIdentifierMode::email;
    bool m_passwordHidden = true;

    QPushButton *m_emailSegment = nullptr;
    QPushButton *m_phoneSegment = nullptr;
    QWidget *m_emailRow = nullptr;
    QWidget *m_phoneRow = nullptr;
    QLineEdit *m_email = nullptr;
    PhoneNumberField *m_phoneNumber = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_countryButton = nullptr;
    QAction *m_eye = nullptr;
    BusyButton *m_signIn = nullptr;
    QPushButton *m_forgot = nullptr;
    QPushButton *m_createAccount = nullptr;
    QPushButton *m_back = nullptr;
    QLabel *m_sessionError = nullptr;
    QLabel *m_emailError = nullptr;
    QLabel *m_passwordError = nullptr;
    QLabel *m_version = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
