#include "data/api/endpoints/auth_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

const QString kSsoExchange = QStringLiteral("/api/v1/auth/sso/exchange");
const QString kPosLogin = QStringLiteral("/api/v1/auth/pos/login");
const QString kPosStepUp = QStringLiteral("/api/v1/auth/pos/step-up");
const QString kRetailLogout = QStringLiteral("/api/v1/auth/logout");
const QString kCurrentUser = QStringLiteral("/api/v1/auth/user");
const QString kCurrentStaff = QStringLiteral("/api/v1/staff/current");

void putIfGiven(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        body[key] = json::fromQString(*value);
}

// Callers read members of the answer, so anything but an object is a broken answer.
Json objectBody(HttpResponse response)
{
    if (!response.body.is_object())
        throw FormatException(QStringLiteral("The server sent no answer body."));
    return std::move(response.body);
}

} // namespace

AuthApi::AuthApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each call goes through the JSON call helper (json_call.h), which holds the client while the
// request runs; the call's task is named before it is awaited (GCC 12 and co_await temporaries).

QCoro::Task<Json> AuthApi::ssoExchange(QString accessToken, QString deviceName,
                                       std::optional<QString> storeSlug)
{
    Json body{{"access_token", json::fromQString(accessToken)}};
    putIfGiven(body, "store_slug", storeSlug);
    putIfGiven(body, "device_name", deviceName);
    auto call = postJson(m_client, kSsoExchange, std::move(body), objectBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AuthApi::posLogin(QString pin)
{
    Json body{{"pin", json::fromQString(pin)}};
    auto call = postJson(m_client, kPosLogin, std::move(body), objectBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AuthApi::posStepUp(QStringList abilities, QString mode,
                                     std::optional<QString> managerPin,
                                     std::optional<QString> password, std::optional<QString> reason)
{
    Json body{{"mode", json::fromQString(mode)},
              {"abilities", StringListConverter::toJson(abilities)}};
    putIfGiven(body, "password", password);
    putIfGiven(body, "manager_pin", managerPin);
    putIfGiven(body, "reason", reason);
    auto call = postJson(m_client, kPosStepUp, std::move(body), objectBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AuthApi::logout()
{
    auto call = postJson(m_client, kRetailLogout, {}, objectBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AuthApi::getCurrentUser(std::optional<QString> storeSlug)
{
    RequestOptions options;
    if (storeSlug)
        options.headers.insert("X-Store-Slug", storeSlug->toUtf8());
    auto call = getJson(m_client, kCurrentUser, objectBody, {}, std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AuthApi::getCurrentStaff()
{
    auto call = getJson(m_client, kCurrentStaff, objectBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AuthApi::setStaffPin(QString pin, QString staffId)
{
    QString path = ApiConstants::staffPin(staffId);
    Json body{{"pin", json::fromQString(pin)}};
    auto call = putJson(m_client, std::move(path), std::move(body), objectBody);
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<AuthApi>>
    authApiProvider([](Ref &ref) { return std::make_shared<AuthApi>(ref.read(apiClientProvider)); },
                    ProviderOptions{QStringLiteral("authApiProvider")});

} // namespace kelvra
