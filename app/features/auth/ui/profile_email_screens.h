#pragma once
// An account without an e-mail address adds one ("/complete-profile") and confirms it with
// the code sent there ("/verify-email-otp?email=..."). Both may be put off, unless a store is
// being set up without one; then both go on where the sign-in or onboarding stands.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class BusyButton;
class ProviderContainer;
class CodeStep;
class Router;
class ScreenRegistry;
class VerificationCodeField;

class CompleteProfileScreen : public QWidget {
    Q_OBJECT
public:
    CompleteProfileScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~CompleteProfileScreen() override;

    // The message for the address as typed, or an empty text when it passes.
    static QString validateEmail(const QString &text);

    QCoro::Task<> handleSubmit();
    QCoro::Task<> handleSkip();

    QLineEdit *emailField() const { return m_email; }
    QLabel *emailErrorLabel() const { return m_emailError; }
    QLabel *sessionErrorLabel() const { return m_sessionError; }
    BusyButton *addButton() const { return m_add; }
    QPushButton *skipButton() const { return m_skip; }
    QLabel *requiredLabel() const { return m_required; }

private:
    bool emailRequired() const;
    void refresh();
    void goNext();

    ProviderContainer &m_container;
    Router &m_router;
    Subscription m_session;
    bool m_submitting = false;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    QLabel *m_sessionError = nullptr;
    BusyButton *m_add = nullptr;
    QPushButton *m_skip = nullptr;
    QLabel *m_required = nullptr;
    TaskScope m_tasks;
};

class VerifyEmailOtpScreen : public QWidget {
    Q_OBJECT
public:
    VerifyEmailOtpScreen(ProviderContainer &container, Router &router, QString email,
                         QWidget *parent = nullptr);
    ~VerifyEmailOtpScreen() override;

    QCoro::Task<> handleVerify();
    QCoro::Task<> handleResend();
    QCoro::Task<> handleSkip();
    int resendCooldown() const;

    QLabel *sentToLabel() const { return m_sentTo; }
    VerificationCodeField *codeField() const { return m_code; }
    QLabel *codeErrorLabel() const { return m_codeError; }
    BusyButton *verifyButton() const { return m_verify; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *laterButton() const { return m_later; }

private:
    void refresh();
    void goNext();

    ProviderContainer &m_container;
    Router &m_router;
    QString m_emailAddress;
    CodeStep *m_step = nullptr;
    QLabel *m_sentTo = nullptr;
    VerificationCodeField *m_code = nullptr;
    QLabel *m_codeError = nullptr;
    BusyButton *m_verify = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_later = nullptr;
    TaskScope m_tasks;
};

void addProfileEmailScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
