#pragma once
// Verification of the account's e-mail address and phone number, the e-mail change, the
// profile-completion and verification dismissals, and password recovery. Success changes only
// the flags the router reads; the status stays.

#include "session/auth_state.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

class AuthFlowHost;
class PlatformRepository;

class AccountVerification {
public:
    explicit AccountVerification(AuthFlowHost &host);

    QCoro::Task<bool> requestEmailVerification(); // true: the address was already verified
    QCoro::Task<bool> confirmEmailVerification(QString code);
    QCoro::Task<bool> requestPhoneVerification();
    QCoro::Task<bool> confirmPhoneVerification(QString code);
    QCoro::Task<bool> updateKelvraAuthEmail(QString newEmail);
    QCoro::Task<bool> confirmEmailChange(QString code, QString newEmail);
    // A storage failure raises and leaves the state unchanged.
    QCoro::Task<> dismissProfileCompletion();
    void dismissEmailVerification();
    void dismissPhoneVerification();

    // Without a session, leaving the state alone; failures raise an exception whose message
    // is the readable error.
    QCoro::Task<QString> requestPasswordReset(QString identifier);
    QCoro::Task<QString> verifyPasswordResetOtp(QString identifier, QString code);
    QCoro::Task<QString> submitPasswordReset(QString password, QString passwordConfirmation,
                                             QString resetToken);

private:
    // One account request of the verification screens: the error text is cleared first, a
    // failure becomes the error text, success applies `onSuccess`. Gives the request's answer.
    using AccountRequest = std::function<QCoro::Task<bool>(PlatformRepository &)>;
    using AccountChange = std::function<void(AuthState::Fields &)>;
    QCoro::Task<bool> accountStep(AccountRequest request, AccountChange onSuccess = {});

    AuthFlowHost &m_host;
};

} // namespace kelvra
