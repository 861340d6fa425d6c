#pragma once
// The onboarding verification of the account's e-mail address ("/verify-email") or phone
// number ("/verify-phone") with a 6-digit code. One page: the two differ only in their texts
// and in which session calls they make. A new code may be asked for 30 s after the page
// opens and after each code sent; the page may be skipped.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace kelvra {

class BusyButton;
class OnboardingState;
class ProviderContainer;
class ResendCountdown;
class Router;
class VerificationCodeField;

class VerifyCodeScreen : public QWidget {
    Q_OBJECT
public:
    enum class Channel { email, phone };

    VerifyCodeScreen(Channel channel, ProviderContainer &container, Router &router,
                     QWidget *parent = nullptr);
    ~VerifyCodeScreen() override;

    Channel channel() const { return m_channel; }
    QCoro::Task<> handleVerify();
    QCoro::Task<> handleResend();
    void skipVerification();
    int resendCooldown() const;

    QLabel *addressLabel() const { return m_address; }
    VerificationCodeField *codeField() const { return m_code; }
    QLabel *codeErrorLabel() const { return m_codeError; }
    BusyButton *verifyButton() const { return m_verify; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *skipButton() const { return m_skip; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void goNext();
    void go(const QString &location);
    void showMessage(const QString &text, bool error);

    Channel m_channel;
    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_state;
    Subscription m_errors;
    ResendCountdown *m_countdown = nullptr;
    bool m_isVerifying = false;
    bool m_isResending = false;
    bool m_focused = false;

    QLabel *m_address = nullptr;
    VerificationCodeField *m_code = nullptr;
    QLabel *m_codeError = nullptr;
    BusyButton *m_verify = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_skip = nullptr;
    TaskScope m_tasks;
};

class VerifyEmailScreen : public VerifyCodeScreen {
    Q_OBJECT
public:
    VerifyEmailScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr)
        : VerifyCodeScreen(Channel::email, container, router, parent)
    {}
};

class VerifyPhoneScreen : public VerifyCodeScreen {
    Q_OBJECT
public:
    VerifyPhoneScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr)
        : VerifyCodeScreen(Channel::phone, container, router, parent)
    {}
};

} // namespace kelvra
