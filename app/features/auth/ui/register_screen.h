#pragma once
// The first onboarding page ("/register"): name, e-mail, phone number and password with its
// confirmation, the terms, and "Create Account". The checks run on submit (the phone number
// also as it is typed); nothing is sent before they pass, a phone number is captured and the
// terms are accepted. The onboarding step chooses the page after a registration.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class BusyButton;
class OnboardingState;
class PhoneNumberField;
class ProviderContainer;
class Router;

class RegisterScreen : public QWidget {
    Q_OBJECT
public:
    // What the phone entry reported last.
    struct CapturedPhone {
        QString isoCode;
        QString dialCode; // "+960"
        QString national;
    };

    RegisterScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~RegisterScreen() override;

    QCoro::Task<> handleRegister();
    bool termsAccepted() const;
    const std::optional<CapturedPhone> &capturedPhone() const { return m_phoneNumber; }

    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *emailField() const { return m_email; }
    PhoneNumberField *phoneField() const { return m_phone; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmPasswordField() const { return m_confirm; }
    QCheckBox *termsBox() const { return m_terms; }
    QLabel *termsText() const { return m_termsText; }
    BusyButton *createAccountButton() const { return m_create; }
    QPushButton *signInButton() const { return m_signIn; }
    // The message under a field: "firstName", "lastName", "email", "phone", "password",
    // "confirmPassword".
    QLabel *errorLabel(const QString &field) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(const OnboardingState &state);
    bool validate();
    QString phoneProblem() const;
    void go(const QString &location);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_state;
    Subscription m_errors;
    std::optional<CapturedPhone> m_phoneNumber;

    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_email = nullptr;
    PhoneNumberField *m_phone = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QAction *m_passwordEye = nullptr;
    QAction *m_confirmEye = nullptr;
    QCheckBox *m_terms = nullptr;
    QLabel *m_termsText = nullptr;
    BusyButton *m_create = nullptr;
    QPushButton *m_signIn = nullptr;
    QList<QPair<QString, QLabel *>> m_errorLabels;
    bool m_busy = false;
    TaskScope m_tasks;
};

} // namespace kelvra
