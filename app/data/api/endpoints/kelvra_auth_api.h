#pragma once
// The central authentication service: sign-in and its second factor, registration,
// verification, e-mail change, password reset, and the account's sessions. It keeps no
// state; callers hand in the account's access token for the calls that need one.
//
// Failures: the connection's RequestFailure (already mapped to the error family), a
// FormatException for an answer of the wrong shape, std::logic_error ("Bad state: ...")
// for an answer that contradicts itself, std::runtime_error for a message the service
// gives instead of a result, and KelvraAuthMfaRequiredException from login.

#include "data/models/kelvra_auth_models.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class HttpConnection;

class KelvraAuthApi {
public:
    // Lower-case "w"; the account platform's token exchange spells its own name.
    static constexpr auto kDefaultDeviceName = "Kelvra POS - windows";

    explicit KelvraAuthApi(std::shared_ptr<HttpConnection> connection);

    // Percent-encodes the id as one segment; throws InvalidPathArgument for an empty one.
    static QString sessionPath(const QString &sessionId);

    // Throws KelvraAuthMfaRequiredException when the account needs a second factor.
    QCoro::Task<KelvraAuthTokenResponse> login(QString identifier, QString password,
                                               std::optional<QString> deviceName = std::nullopt);
    QCoro::Task<KelvraAuthTokenResponse>
    verifyMfaLogin(QString code, QString challengeToken,
                   std::optional<QString> deviceName = std::nullopt, bool rememberDevice = false);
    QCoro::Task<> requestMfaEmailCode(QString mfaToken);
    QCoro::Task<> requestMfaSmsCode(QString mfaToken);

    // "register" is reserved in C++. Empty optional fields are left out of the body.
    QCoro::Task<> registerAccount(QString email, QString firstName, QString lastName,
                                  QString password, QString passwordConfirmation,
                                  std::optional<QString> phoneNumber = std::nullopt,
                                  std::optional<QString> phoneCountryCode = std::nullopt);

    // True when the address was already verified and no code went out.
    QCoro::Task<bool> requestEmailVerification(QString accessToken);
    QCoro::Task<> confirmEmailVerification(QString accessToken, QString code);
    QCoro::Task<> requestPhoneVerification(QString accessToken);
    QCoro::Task<> confirmPhoneVerification(QString accessToken, QString code);
    QCoro::Task<> requestEmailChange(QString accessToken, QString newEmail);
    QCoro::Task<> confirmEmailChange(QString accessToken, QString code, QString email);

    // Each gives the service's message, or a fixed sentence when it sends none.
    QCoro::Task<QString> requestPasswordReset(QString identifier);
    QCoro::Task<QString> resetPassword(QString password, QString passwordConfirmation,
                                       QString resetToken);
    // The reset token; without one, a std::runtime_error with the service's message.
    QCoro::Task<QString> verifyPasswordResetOtp(QString identifier, QString otp);

    // Completes when the session is valid; a revoked token fails with status 401.
    QCoro::Task<> checkSession(QString accessToken);
    QCoro::Task<QList<AccountSession>> sessions(QString accessToken);
    QCoro::Task<> revokeSession(QString accessToken, QString sessionId);
    // Ends every session of the account but this device's.
    QCoro::Task<> revokeOtherSessions(QString accessToken);
    QCoro::Task<> endSession(QString accessToken);
    // As endSession, but a request that fails is logged, not raised: the local sign-out
    // goes on when the service cannot be reached.
    QCoro::Task<> logout(QString accessToken);

private:
    std::shared_ptr<HttpConnection> m_connection;
};

extern const Provider<std::shared_ptr<KelvraAuthApi>> kelvraAuthApiProvider;

} // namespace kelvra
