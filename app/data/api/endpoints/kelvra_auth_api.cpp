#include "data/api/endpoints/kelvra_auth_api.h"

#include "data/api/http_connection.h"
#include "data/api/http_providers.h"
#include "foundation/config/env_config.h"
#include "foundation/constants/path_segment.h"
#include "foundation/state/ref.h"
#include "foundation/utils/log.h"

#include <stdexcept>

namespace kelvra {

namespace {

const QString kLogin = QStringLiteral("/api/auth/login");
const QString kMfaVerify = QStringLiteral("/api/auth/mfa/login/verify");
const QString kMfaEmailRequest = QStringLiteral("/api/auth/mfa/login/email/request");
const QString kMfaSmsRequest = QStringLiteral("/api/auth/mfa/login/sms/request");
const QString kRegister = QStringLiteral("/api/auth/register");
const QString kEmailVerifyRequest = QStringLiteral("/api/auth/email/verify/request");
const QString kEmailVerifyConfirm = QStringLiteral("/api/auth/email/verify/confirm");
const QString kPhoneVerifyRequest = QStringLiteral("/api/auth/phone/verify/request");
const QString kPhoneVerifyConfirm = QStringLiteral("/api/auth/phone/verify/confirm");
const QString kEmailChange = QStringLiteral("/api/auth/email/change");
const QString kEmailChangeConfirm = QStringLiteral("/api/auth/email/change/confirm");
const QString kPasswordForgot = QStringLiteral("/api/auth/password/forgot");
const QString kPasswordVerifyOtp = QStringLiteral("/api/auth/password/verify-otp");
const QString kPasswordReset = QStringLiteral("/api/auth/password/reset");
const QString kMe = QStringLiteral("/api/auth/me");
const QString kSessions = QStringLiteral("/api/auth/sessions");
const QString kAccountLogout = QStringLiteral("/api/auth/logout");

bool isTrue(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

QString deviceNameOrDefault(const std::optional<QString> &deviceName)
{
    return deviceName.value_or(QString::fromLatin1(KelvraAuthApi::kDefaultDeviceName));
}

// One request; an answer without a body reads as an empty object. The connection is held
// by the frame, so the request outlives the client that started it.
QCoro::Task<Json> call(std::shared_ptr<HttpConnection> connection, QByteArray method, QString path,
                       std::optional<Json> body = std::nullopt,
                       std::optional<QString> accessToken = std::nullopt)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = std::move(body);
    if (accessToken)
        request.setHeader("Authorization", "Bearer " + accessToken->toUtf8());
    HttpResponse response = co_await connection->send(std::move(request));
    const bool noBody =
        response.body.is_null() ||
        (response.body.is_string() && response.body.get_ref<const std::string &>().empty());
    co_return noBody ? Json::object() : std::move(response.body);
}

KelvraAuthTokenResponse readSignIn(const Json &answer, const QString &identifier)
{
    if (isTrue(json::member(answer, "requires_mfa"))) {
        const QString token = IdConverter::fromJson(json::member(answer, "mfa_token"));
        if (token.isEmpty())
            throw std::logic_error(
                "Bad state: Auth server returned requires_mfa without mfa_token");
        throw KelvraAuthMfaRequiredException(KelvraAuthMfaChallenge{
            token,
            kelvraAuthMfaMethodFromText(
                NullableIdConverter::fromJson(json::member(answer, "mfa_method"))),
            NullableIdConverter::fromJson(json::member(answer, "mfa_target_hint")),
            identifier,
        });
    }
    return KelvraAuthTokenResponse::fromJson(answer);
}

} // namespace

KelvraAuthApi::KelvraAuthApi(std::shared_ptr<HttpConnection> connection)
    : m_connection(std::move(connection))
{}

QString KelvraAuthApi::sessionPath(const QString &sessionId)
{
    return kSessions + QLatin1Char('/') + pathSegment(sessionId, QLatin1StringView("sessionId"));
}

QCoro::Task<KelvraAuthTokenResponse> KelvraAuthApi::login(QString identifier, QString password,
                                                          std::optional<QString> deviceName)
{
    Json body{
        {"identifier", json::fromQString(identifier)},
        {"password", json::fromQString(password)},
        {"remember", false},
        {"device_name", json::fromQString(deviceNameOrDefault(deviceName))},
    };
    const Json answer = co_await call(m_connection, "POST", kLogin, std::move(body));
    co_return readSignIn(answer, identifier);
}

QCoro::Task<KelvraAuthTokenResponse>
KelvraAuthApi::verifyMfaLogin(QString code, QString challengeToken,
                              std::optional<QString> deviceName, bool rememberDevice)
{
    Json body{
        {"mfa_token", json::fromQString(challengeToken)},
        {"code", json::fromQString(code)},
        {"remember_device", rememberDevice},
        {"device_name", json::fromQString(deviceNameOrDefault(deviceName))},
    };
    const Json answer = co_await call(m_connection, "POST", kMfaVerify, std::move(body));
    co_return KelvraAuthTokenResponse::fromJson(answer);
}

QCoro::Task<> KelvraAuthApi::requestMfaEmailCode(QString mfaToken)
{
    Json body{{"mfa_token", json::fromQString(mfaToken)}};
    co_await call(m_connection, "POST", kMfaEmailRequest, std::move(body));
}

QCoro::Task<> KelvraAuthApi::requestMfaSmsCode(QString mfaToken)
{
    Json body{{"mfa_token", json::fromQString(mfaToken)}};
    co_await call(m_connection, "POST", kMfaSmsRequest, std::move(body));
}

QCoro::Task<> KelvraAuthApi::registerAccount(QString email, QString firstName, QString lastName,
                                             QString password, QString passwordConfirmation,
                                             std::optional<QString> phoneNumber,
                                             std::optional<QString> phoneCountryCode)
{
    Json body{
        {"password", json::fromQString(password)},
        {"password_confirmation", json::fromQString(passwordConfirmation)},
    };
    if (!email.isEmpty())
        body["email"] = json::fromQString(email);
    if (phoneNumber && !phoneNumber->isEmpty()) {
        body["phone_number"] = json::fromQString(*phoneNumber);
        if (phoneCountryCode && !phoneCountryCode->isEmpty())
            body["phone_country_code"] = json::fromQString(*phoneCountryCode);
    }
    if (!firstName.isEmpty())
        body["first_name"] = json::fromQString(firstName);
    if (!lastName.isEmpty())
        body["last_name"] = json::fromQString(lastName);
    co_await call(m_connection, "POST", kRegister, std::move(body));
}

QCoro::Task<bool> KelvraAuthApi::requestEmailVerification(QString accessToken)
{
    const Json answer =
        co_await call(m_connection, "POST", kEmailVerifyRequest, std::nullopt, accessToken);
    co_return isTrue(json::member(answer, "already_verified"));
}

QCoro::Task<> KelvraAuthApi::confirmEmailVerification(QString accessToken, QString code)
{
    Json body{{"code", json::fromQString(code)}};
    co_await call(m_connection, "POST", kEmailVerifyConfirm, std::move(body), accessToken);
}

QCoro::Task<> KelvraAuthApi::requestPhoneVerification(QString accessToken)
{
    co_await call(m_connection, "POST", kPhoneVerifyRequest, std::nullopt, accessToken);
}

QCoro::Task<> KelvraAuthApi::confirmPhoneVerification(QString accessToken, QString code)
{
    Json body{{"code", json::fromQString(code)}};
    co_await call(m_connection, "POST", kPhoneVerifyConfirm, std::move(body), accessToken);
}

QCoro::Task<> KelvraAuthApi::requestEmailChange(QString accessToken, QString newEmail)
{
    Json body{{"email", json::fromQString(newEmail)}};
    co_await call(m_connection, "POST", kEmailChange, std::move(body), accessToken);
}

QCoro::Task<> KelvraAuthApi::confirmEmailChange(QString accessToken, QString code, QString email)
{
    Json body{{"email", json::fromQString(email)}, {"code", json::fromQString(code)}};
    co_await call(m_connection, "POST", kEmailChangeConfirm, std::move(body), accessToken);
}

QCoro::Task<QString> KelvraAuthApi::requestPasswordReset(QString identifier)
{
    Json body{{"identifier", json::fromQString(identifier)}};
    const Json answer = co_await call(m_connection, "POST", kPasswordForgot, std::move(body));
    co_return strictOptionalText(answer, "message")
        .value_or(QStringLiteral("If an account exists, a password reset code has been sent."));
}

QCoro::Task<QString> KelvraAuthApi::verifyPasswordResetOtp(QString identifier, QString otp)
{
    Json body{{"identifier", json::fromQString(identifier)}, {"otp", json::fromQString(otp)}};
    const Json answer = co_await call(m_connection, "POST", kPasswordVerifyOtp, std::move(body));
    const std::optional<QString> resetToken = strictOptionalText(answer, "reset_token");
    if (resetToken && !resetToken->isEmpty())
        co_return *resetToken;
    const QString message =
        strictOptionalText(answer, "message")
            .value_or(QStringLiteral("Server did not return a reset token. Please try again."));
    throw std::runtime_error(message.toStdString());
}

QCoro::Task<QString> KelvraAuthApi::resetPassword(QString password, QString passwordConfirmation,
                                                  QString resetToken)
{
    Json body{
        {"reset_token", json::fromQString(resetToken)},
        {"password", json::fromQString(password)},
        {"password_confirmation", json::fromQString(passwordConfirmation)},
    };
    const Json answer = co_await call(m_connection, "POST", kPasswordReset, std::move(body));
    co_return strictOptionalText(answer, "message")
        .value_or(
            QStringLiteral("Password reset successfully. Please sign in with your new password."));
}

QCoro::Task<> KelvraAuthApi::checkSession(QString accessToken)
{
    const Json answer = co_await call(m_connection, "GET", kMe, std::nullopt, accessToken);
    if (!isTrue(json::member(answer, "success")) || !json::member(answer, "user").is_object())
        throw FormatException(QStringLiteral("Invalid account session response."));
}

QCoro::Task<QList<AccountSession>> KelvraAuthApi::sessions(QString accessToken)
{
    const Json answer = co_await call(m_connection, "GET", kSessions, std::nullopt, accessToken);
    const Json &list = json::member(answer, "sessions");
    if (!isTrue(json::member(answer, "success")) || !list.is_array())
        throw FormatException(QStringLiteral("Invalid account sessions response."));
    QList<AccountSession> out;
    out.reserve(qsizetype(list.size()));
    for (const Json &element : list)
        out.append(AccountSession::fromJson(element));
    co_return out;
}

QCoro::Task<> KelvraAuthApi::revokeSession(QString accessToken, QString sessionId)
{
    // Built before anything is sent, so an empty id never reaches the service.
    QString path = sessionPath(sessionId);
    co_await call(m_connection, "DELETE", std::move(path), std::nullopt, accessToken);
}

QCoro::Task<> KelvraAuthApi::revokeOtherSessions(QString accessToken)
{
    co_await call(m_connection, "DELETE", kSessions, std::nullopt, accessToken);
}

QCoro::Task<> KelvraAuthApi::endSession(QString accessToken)
{
    co_await call(m_connection, "POST", kAccountLogout, std::nullopt, accessToken);
}

QCoro::Task<> KelvraAuthApi::logout(QString accessToken)
{
    try {
        co_await endSession(std::move(accessToken));
    } catch (const RequestFailure &failure) {
        const auto &response = failure.response();
        const QString status =
            response ? QString::number(response->statusCode) : QStringLiteral("null");
        qCDebug(lcKelvraAuth).noquote()
            << QStringLiteral("Central logout could not be confirmed: ") +
                   failureKindName(failure.kind()) + QStringLiteral(" (") + status +
                   QStringLiteral(").");
    }
}

const Provider<std::shared_ptr<KelvraAuthApi>> kelvraAuthApiProvider(
    [](Ref &ref) { return std::make_shared<KelvraAuthApi>(ref.read(kelvraAuthHttpProvider)); },
    ProviderOptions{QStringLiteral("kelvraAuthApiProvider")});

} // namespace kelvra
