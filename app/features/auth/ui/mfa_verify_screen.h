#pragma once
// The second factor of an account sign-in ("/mfa-verify"): a code of the method the service
// chose, or a recovery code; optionally remembering the device, a new code by e-mail or SMS,
// or giving up. Verification puts the session into loading, which disables every control;
// a resend does not.

#include "data/models/kelvra_auth_models.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class AuthState;
class BusyButton;
class ProviderContainer;
class Router;

class MfaVerifyScreen : public QWidget {
    Q_OBJECT
public:
    MfaVerifyScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~MfaVerifyScreen() override;

    static QString promptFor(KelvraAuthMfaMethod method, const std::optional<QString> &hint,
                             bool recoveryMode);

    bool recoveryMode() const { return m_recoveryMode; }
    void toggleRecoveryMode();
    KelvraAuthMfaMethod method() const;
    // A verification code of the method is expected and it is known.
    bool numericEntry() const;
    bool resendOffered() const;

    QCoro::Task<> handleVerify();
    QCoro::Task<> handleResend(KelvraAuthMfaMethod method);
    void handleCancel();

    QLabel *iconLabel() const { return m_icon; }
    QLabel *promptLabel() const { return m_prompt; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *codeCaption() const { return m_codeCaption; }
    QLineEdit *codeField() const { return m_code; }
    QLabel *codeErrorLabel() const { return m_codeError; }
    QCheckBox *rememberDeviceBox() const { return m_remember; }
    BusyButton *verifyButton() const { return m_verify; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *recoveryToggle() const { return m_recoveryToggle; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void apply(const AuthState &state);
    void filterCode();
    bool validate();
    int longestCode() const;

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_session;
    bool m_recoveryMode = false;
    bool m_focused = false;

    QLabel *m_icon = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_codeCaption = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_codeError = nullptr;
    QCheckBox *m_remember = nullptr;
    BusyButton *m_verify = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_recoveryToggle = nullptr;
    QPushButton *m_cancel = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
