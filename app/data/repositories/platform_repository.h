#pragma once
// The account sign-in across the authentication service and the retail backend: signs the
// account in, exchanges its access token for a retail backend token, loads the account's
// user record and stores, and keeps the tokens, the account's identity and its profile flags
// in secure storage. Also relays the service's verification, e-mail change and password
// reset calls, with the stored access token where the service needs one.
//
// Failures: request failures unchanged, std::runtime_error with the server's message or a
// fixed sentence for an answer without a result, std::logic_error ("Bad state: ...") for a
// missing access token, FormatException / RecordFormatException for a wrong shape, and the
// second-factor failure of the service's sign-in before anything is stored.

#include "data/api/endpoints/platform_api.h"
#include "data/models/platform_models.h"
#include "data/models/record_fields.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class KelvraAuthApi;
class SecureStorageService;
struct KelvraAuthTokenResponse;

class PlatformRepository {
public:
    // The retail backend's account-level token exchange: the answer body for an access token
    // and a device name, without a store.
    using SsoExchange = std::function<QCoro::Task<Json>(QString accessToken, QString deviceName)>;

    PlatformRepository(std::shared_ptr<PlatformApi> api, SsoExchange ssoExchange,
                       std::shared_ptr<KelvraAuthApi> kelvraAuthApi,
                       std::shared_ptr<SecureStorageService> storage);

    // Capital "W": the retail backend's own spelling, unlike the authentication service's.
    static QString exchangeDeviceName() { return QStringLiteral("Kelvra POS - Windows"); }

    static QString exchangeFailedMessage() { return QStringLiteral("SSO exchange failed"); }
    static QString noTokenMessage() { return QStringLiteral("SSO exchange returned no token"); }
    static QString getUserFailedMessage() { return QStringLiteral("Failed to get user"); }
    static QString createStoreFailedMessage() { return QStringLiteral("Failed to create store"); }
    static QString noAccessTokenMessage()
    {
        return QStringLiteral("No upstream access token cached — user must re-authenticate.");
    }

    QCoro::Task<PlatformLoginResponse> login(QString identifier, QString password);
    QCoro::Task<PlatformLoginResponse> verifyMfaAndLogin(QString code, QString challengeToken,
                                                         bool rememberDevice);
    // "register" is reserved in C++. Signs in with the e-mail, or with the phone number when
    // there is no e-mail.
    QCoro::Task<PlatformLoginResponse> registerAccount(QString email, QString firstName,
                                                       QString lastName, QString password,
                                                       QString passwordConfirmation,
                                                       std::optional<QString> phoneCountryCode,
                                                       std::optional<QString> phoneNumber);

    QCoro::Task<PlatformUser> getCurrentUser();
    QCoro::Task<bool> hasPlatformAuth();

    // The stored flags; an absent or unreadable value reads as none, never as a failure.
    QCoro::Task<std::optional<FlagMap>> getProfileIncomplete();
    QCoro::Task<bool> isProfileCompletionDismissed();
    QCoro::Task<> dismissProfileCompletion();
    QCoro::Task<> clearProfileIncomplete();

    // `idempotencyKey` as PlatformApi::createStore sends it.
    QCoro::Task<CreateStoreResponse> createStore(NewStore store, QString idempotencyKey = {});
    QCoro::Task<> markOnboardingCompleted();
    QCoro::Task<SlugCheckResponse> checkSlug(QString slug);
    QCoro::Task<QList<TimezoneOption>> getTimezones();
    QCoro::Task<QList<CurrencyOption>> getCurrencies();

    QCoro::Task<QString> requestPasswordReset(QString identifier);
    QCoro::Task<QString> verifyPasswordResetOtp(QString identifier, QString code);
    QCoro::Task<QString> resetPassword(QString password, QString passwordConfirmation,
                                       QString resetToken);

    // With the stored access token; without one, the "Bad state" failure and no request.
    QCoro::Task<bool> requestKelvraAuthEmailVerification(); // true: already verified
    QCoro::Task<> confirmKelvraAuthEmailVerification(QString code);
    QCoro::Task<> requestKelvraAuthPhoneVerification();
    QCoro::Task<> confirmKelvraAuthPhoneVerification(QString code);
    QCoro::Task<> requestKelvraAuthEmailChange(QString newEmail);
    QCoro::Task<> confirmKelvraAuthEmailChange(QString code, QString newEmail);

    // Members whose value is the boolean true; none for anything else or an empty result.
    static std::optional<FlagMap> parseProfileIncomplete(const Json &value);
    // The e-mail, else the trimmed country code directly followed by the trimmed number.
    static QString registrationIdentifier(const QString &email,
                                          const std::optional<QString> &phoneCountryCode,
                                          const std::optional<QString> &phoneNumber);

private:
    struct Collaborators {
        std::shared_ptr<PlatformApi> api;
        SsoExchange ssoExchange;
        std::shared_ptr<KelvraAuthApi> kelvraAuthApi;
        std::shared_ptr<SecureStorageService> storage;
    };

    static QCoro::Task<PlatformLoginResponse>
    exchangeAndLoad(std::shared_ptr<const Collaborators> with, KelvraAuthTokenResponse signIn);
    static QCoro::Task<PlatformUser> loadUser(std::shared_ptr<const Collaborators> with);
    static QCoro::Task<QString> storedAccessToken(std::shared_ptr<SecureStorageService> storage);

    // Held apart from the repository so a running call outlives it.
    std::shared_ptr<const Collaborators> m_with;
};

extern const Provider<std::shared_ptr<PlatformRepository>> platformRepositoryProvider;

} // namespace kelvra
