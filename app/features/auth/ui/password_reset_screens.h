#pragma once
// The three pages that set a new password without a session: the account's e-mail or phone
// ("/forgot-password"), the 6-digit code sent there ("/verify-password-reset-otp") and the new
// password ("/reset-password"). Each replaces itself with the next, handing on the identifier
// and the reset token in the location's query; the token lives nowhere else.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <exception>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class BusyButton;
class CodeStep;
class ProviderContainer;
class Router;
class VerificationCodeField;

// The failure's text without a leading "Exception: ".
QString friendlyResetError(std::exception_ptr failure);

class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    ForgotPasswordScreen(ProviderContainer &container, Router &router,
                         const QString &initialIdentifier = QString(), QWidget *parent = nullptr);

    // Not empty once trimmed, and an "@" or at least six digits among its characters.
    static bool looksLikeIdentifier(const QString &text);
    // The field's message, or an empty text when the entry passes.
    static QString identifierProblem(const QString &text);

    QCoro::Task<> handleSubmit();

    QLineEdit *identifierField() const { return m_identifier; }
    QLabel *identifierErrorLabel() const { return m_identifierError; }
    BusyButton *submitButton() const { return m_submit; }
    QPushButton *backButton() const { return m_back; }

private:
    void setBusy(bool busy);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    bool m_busy = false;
    QLineEdit *m_identifier = nullptr;
    QLabel *m_identifierError = nullptr;
    BusyButton *m_submit = nullptr;
    QPushButton *m_back = nullptr;
    TaskScope m_tasks;
};

class VerifyPasswordResetOtpScreen : public QWidget {
    Q_OBJECT
public:
    VerifyPasswordResetOtpScreen(ProviderContainer &container, Router &router, QString identifier,
                                 QWidget *parent = nullptr);
    ~VerifyPasswordResetOtpScreen() override;

    bool isEmail() const { return m_identifier.contains(u'@'); }
    QCoro::Task<> handleVerify();
    QCoro::Task<> handleResend();
    int resendCooldown() const;

    QLabel *explanationLabel() const { return m_explanation; }
    VerificationCodeField *codeField() const { return m_code; }
    QLabel *codeErrorLabel() const { return m_codeError; }
    BusyButton *verifyButton() const { return m_verify; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *backButton() const { return m_back; }

private:
    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_identifier;
    CodeStep *m_step = nullptr;
    QLabel *m_explanation = nullptr;
    VerificationCodeField *m_code = nullptr;
    QLabel *m_codeError = nullptr;
    BusyButton *m_verify = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_back = nullptr;
    TaskScope m_tasks;
};

class ResetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    ResetPasswordScreen(ProviderContainer &container, Router &router, QString identifier,
                        QString resetToken, QWidget *parent = nullptr);
    ~ResetPasswordScreen() override;

    // The first rule the password, exactly as typed, breaks; empty when it keeps them all.
    static QString validatePasswordPolicy(const QString &text);

    QCoro::Task<> handleSubmit();

    QLabel *explanationLabel() const { return m_explanation; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QLabel *passwordErrorLabel() const { return m_passwordError; }
    QLabel *confirmationErrorLabel() const { return m_confirmationError; }
    QAction *passwordToggle() const { return m_passwordEye; }
    BusyButton *submitButton() const { return m_submit; }
    QPushButton *backButton() const { return m_back; }

private:
    void setSubmitting(bool submitting);
    void setMasked(QLineEdit *field, QAction *eye, bool masked);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_identifier;
    QString m_resetToken;
    bool m_submitting = false;
    QLabel *m_explanation = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QLabel *m_passwordError = nullptr;
    QLabel *m_confirmationError = nullptr;
    QAction *m_passwordEye = nullptr;
    QAction *m_confirmationEye = nullptr;
    BusyButton *m_submit = nullptr;
    QPushButton *m_back = nullptr;
    TaskScope m_tasks;
};

class ScreenRegistry;
void addPasswordResetScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
