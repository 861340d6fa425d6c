#include "data/repositories/platform_repository.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/auth_api.h"
#include "data/api/endpoints/kelvra_auth_api.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <stdexcept>

namespace kelvra {

namespace {

// A member that must be a text when present; nothing for null or missing.
std::optional<QString> optionalText(const Json &object, std::string_view name, const QString &where)
{
    const Json &value = json::member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string()) {
        throw FormatException(where + QStringLiteral(": \"") +
                              QString::fromUtf8(name.data(), qsizetype(name.size())) +
                              QStringLiteral("\" is not a text."));
    }
    return json::textOf(value);
}

// The answer's "data" as an object; null or missing gives an empty object.
const Json &dataObjectOrEmpty(const Json &answer, const QString &where)
{
    static const Json empty = Json::object();
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        return empty;
    if (!data.is_object())
        throw FormatException(where + QStringLiteral(": \"data\" is not an object."));
    return data;
}

Json flagsToJson(const FlagMap &flags)
{
    Json out = Json::object();
    for (const auto &[name, value] : flags)
        out[name.toStdString()] = value;
    return out;
}

// Best-effort removal of keys after a failed sign-in; the sign-in's own failure is the one
// the caller must see.
QCoro::Task<> removeQuietly(std::shared_ptr<SecureStorageService> storage, QStringList keys)
{
    for (const QString &key : keys) {
        try {
            co_await storage->remove(key);
        } catch (...) {
        }
    }
}

QStringList retailTokenKeys()
{
    return {StorageKeys::authToken, StorageKeys::authTokenRetail, StorageKeys::platformToken};
}

} // namespace

PlatformRepository::PlatformRepository(std::shared_ptr<PlatformApi> api, SsoExchange ssoExchange,
                                       std::shared_ptr<KelvraAuthApi> kelvraAuthApi,
                                       std::shared_ptr<SecureStorageService> storage)
    : m_with(std::make_shared<const Collaborators>(Collaborators{
          std::move(api), std::move(ssoExchange), std::move(kelvraAuthApi), std::move(storage)}))
{}

QCoro::Task<PlatformLoginResponse> PlatformRepository::login(QString identifier, QString password)
{
    const auto with = m_with;
    auto signIn = with->kelvraAuthApi->login(std::move(identifier), std::move(password));
    KelvraAuthTokenResponse token = co_await std::move(signIn);
    auto exchange = exchangeAndLoad(with, std::move(token));
    co_return co_await std::move(exchange);
}

QCoro::Task<PlatformLoginResponse>
PlatformRepository::verifyMfaAndLogin(QString code, QString challengeToken, bool rememberDevice)
{
    const auto with = m_with;
    auto verify = with->kelvraAuthApi->verifyMfaLogin(std::move(code), std::move(challengeToken),
                                                      std::nullopt, rememberDevice);
    KelvraAuthTokenResponse token = co_await std::move(verify);
    auto exchange = exchangeAndLoad(with, std::move(token));
    co_return co_await std::move(exchange);
}

QCoro::Task<PlatformLoginResponse>
PlatformRepository::registerAccount(QString email, QString firstName, QString lastName,
                                    QString password, QString passwordConfirmation,
                                    std::optional<QString> phoneCountryCode,
                                    std::optional<QString> phoneNumber)
{
    const auto with = m_with;
    const QString identifier = registrationIdentifier(email, phoneCountryCode, phoneNumber);
    auto registration = with->kelvraAuthApi->registerAccount(
        std::move(email), std::move(firstName), std::move(lastName), password,
        std::move(passwordConfirmation), std::move(phoneNumber), std::move(phoneCountryCode));
    co_await std::move(registration);
    auto signIn = with->kelvraAuthApi->login(identifier, std::move(password));
    KelvraAuthTokenResponse token = co_await std::move(signIn);
    auto exchange = exchangeAndLoad(with, std::move(token));
    co_return co_await std::move(exchange);
}

QCoro::Task<PlatformLoginResponse>
PlatformRepository::exchangeAndLoad(std::shared_ptr<const Collaborators> with,
                                    KelvraAuthTokenResponse signIn)
{
    const auto storage = with->storage;
    // An account sign-in starts without a selected store, and without the retail tokens of
    // the session before: a failed exchange must leave none of them behind, and the exchange
    // request must not carry them.
    for (const QString &key :
         QStringList{StorageKeys::storeId, StorageKeys::storeSlug, StorageKeys::storeName} +
             retailTokenKeys())
        co_await storage->remove(key);
    co_await storage->write(StorageKeys::kelvraAccessToken, signIn.accessToken);

    const Json answer = co_await with->ssoExchange(signIn.accessToken, exchangeDeviceName());
    const Json &data = json::member(answer, "data");
    if (!data.is_null() && !data.is_object())
        throw FormatException(QStringLiteral("The exchange answer's \"data\" is not an object."));
    if (data.is_null())
        throw std::runtime_error(json::messageOr(answer, exchangeFailedMessage()).toStdString());
    const QString token =
        optionalText(data, "token", QStringLiteral("The exchange answer")).value_or(QString());
    if (token.isEmpty())
        throw std::runtime_error(noTokenMessage().toStdString());

    std::optional<FlagMap> flags;
    PlatformUser user;
    std::exception_ptr failure;
    try {
        for (const QString &key : retailTokenKeys())
            co_await storage->write(key, token);

        auto load = loadUser(with);
        user = co_await std::move(load);

        flags = parseProfileIncomplete(json::member(data, "profile_incomplete"));
        if (flags)
            co_await storage->write(StorageKeys::profileIncomplete,
                                    QString::fromUtf8(json::dump(flagsToJson(*flags))));
        else
            co_await storage->remove(StorageKeys::profileIncomplete);
        co_await storage->remove(StorageKeys::profileCompletionDismissed);

        co_await storage->write(StorageKeys::authToken, token);
        co_await storage->write(StorageKeys::platformToken, token);
        co_await storage->write(StorageKeys::platformUserId, user.id());
        co_await storage->write(StorageKeys::platformUserName, user.name());
        co_await storage->write(StorageKeys::platformUserEmail, user.email().value_or(QString()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A sign-in that did not finish keeps no retail token: nothing may restore or use it.
        co_await removeQuietly(storage, retailTokenKeys());
        std::rethrow_exception(failure);
    }

    co_return PlatformLoginResponse(PlatformLoginResponse::Fields{
        .token = token,
        .user = user,
        .stores = user.stores(),
        .profileIncomplete = flags,
    });
}

QCoro::Task<PlatformUser> PlatformRepository::loadUser(std::shared_ptr<const Collaborators> with)
{
    const Json answer = co_await with->api->getUser();
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw std::runtime_error(json::messageOr(answer, getUserFailedMessage()).toStdString());
    co_return PlatformUser::fromJson(data);
}

QCoro::Task<PlatformUser> PlatformRepository::getCurrentUser()
{
    return loadUser(m_with);
}

QCoro::Task<bool> PlatformRepository::hasPlatformAuth()
{
    const auto storage = m_with->storage;
    const std::optional<QString> token = co_await storage->read(StorageKeys::authToken);
    co_return token && !token->isEmpty();
}

std::optional<FlagMap> PlatformRepository::parseProfileIncomplete(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    FlagMap out;
    for (const auto &[name, flag] : value.items()) {
        if (flag.is_boolean() && flag.get<bool>())
            out.append({QString::fromStdString(name), true});
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QCoro::Task<std::optional<FlagMap>> PlatformRepository::getProfileIncomplete()
{
    const auto storage = m_with->storage;
    const std::optional<QString> stored = co_await storage->read(StorageKeys::profileIncomplete);
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    const Json decoded = json::parse(*stored);
    if (decoded.is_discarded())
        co_return std::nullopt;
    co_return parseProfileIncomplete(decoded);
}

QCoro::Task<bool> PlatformRepository::isProfileCompletionDismissed()
{
    const auto storage = m_with->storage;
    const std::optional<QString> stored =
        co_await storage->read(StorageKeys::profileCompletionDismissed);
    co_return stored == QStringLiteral("true");
}

QCoro::Task<> PlatformRepository::dismissProfileCompletion()
{
    const auto storage = m_with->storage;
    co_await storage->write(StorageKeys::profileCompletionDismissed, QStringLiteral("true"));
}

QCoro::Task<> PlatformRepository::clearProfileIncomplete()
{
    const auto storage = m_with->storage;
    co_await storage->remove(StorageKeys::profileIncomplete);
    co_await storage->remove(StorageKeys::profileCompletionDismissed);
}

QCoro::Task<CreateStoreResponse> PlatformRepository::createStore(NewStore store,
                                                                 QString idempotencyKey)
{
    const auto with = m_with;
    auto request = with->api->createStore(std::move(store), std::move(idempotencyKey));
    const Json answer = co_await std::move(request);
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw std::runtime_error(json::messageOr(answer, createStoreFailedMessage()).toStdString());
    co_await with->storage->write(StorageKeys::onboardingCompleted, QStringLiteral("true"));
    co_return CreateStoreResponse::fromJson(data);
}

QCoro::Task<> PlatformRepository::markOnboardingCompleted()
{
    const auto storage = m_with->storage;
    co_await storage->write(StorageKeys::onboardingCompleted, QStringLiteral("true"));
}

QCoro::Task<SlugCheckResponse> PlatformRepository::checkSlug(QString slug)
{
    const auto api = m_with->api;
    const Json answer = co_await api->checkSlug(std::move(slug));
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        co_return SlugCheckResponse::fromJson(answer);
    if (!data.is_object())
        throw FormatException(QStringLiteral("The slug check's \"data\" is not an object."));
    co_return SlugCheckResponse::fromJson(data);
}

QCoro::Task<QList<TimezoneOption>> PlatformRepository::getTimezones()
{
    const auto api = m_with->api;
    const Json answer = co_await api->getTimezones();
    const QString where = QStringLiteral("The timezone list");
    QList<TimezoneOption> out;
    for (const auto &[name, label] : dataObjectOrEmpty(answer, where).items()) {
        if (!label.is_string())
            throw FormatException(where + QStringLiteral(": a label is not a text."));
        out.append(TimezoneOption(TimezoneOption::Fields{
            .value = QString::fromStdString(name),
            .label = json::textOf(label),
        }));
    }
    co_return out;
}

QCoro::Task<QList<CurrencyOption>> PlatformRepository::getCurrencies()
{
    const auto api = m_with->api;
    const Json answer = co_await api->getCurrencies();
    const QString where = QStringLiteral("The currency list");
    QList<CurrencyOption> out;
    for (const auto &[name, currency] : dataObjectOrEmpty(answer, where).items()) {
        if (!currency.is_object())
            throw FormatException(where + QStringLiteral(": a currency is not an object."));
        const QString code = QString::fromStdString(name);
        out.append(CurrencyOption(CurrencyOption::Fields{
            .code = code,
            .name = optionalText(currency, "name", where).value_or(code),
            .symbol = optionalText(currency, "symbol", where).value_or(code),
            .decimalDigits = 2,
            .symbolPosition = QStringLiteral("before"),
        }));
    }
    co_return out;
}

QCoro::Task<QString> PlatformRepository::requestPasswordReset(QString identifier)
{
    const auto with = m_with;
    co_return co_await with->kelvraAuthApi->requestPasswordReset(std::move(identifier));
}

QCoro::Task<QString> PlatformRepository::verifyPasswordResetOtp(QString identifier, QString code)
{
    const auto with = m_with;
    co_return co_await with->kelvraAuthApi->verifyPasswordResetOtp(std::move(identifier),
                                                                   std::move(code));
}

QCoro::Task<QString> PlatformRepository::resetPassword(QString password,
                                                       QString passwordConfirmation,
                                                       QString resetToken)
{
    const auto with = m_with;
    co_return co_await with->kelvraAuthApi->resetPassword(
        std::move(password), std::move(passwordConfirmation), std::move(resetToken));
}

QCoro::Task<QString>
PlatformRepository::storedAccessToken(std::shared_ptr<SecureStorageService> storage)
{
    const std::optional<QString> token = co_await storage->read(StorageKeys::kelvraAccessToken);
    if (!token || token->isEmpty())
        throw std::logic_error(
            (QStringLiteral("Bad state: ") + noAccessTokenMessage()).toStdString());
    co_return *token;
}

QCoro::Task<bool> PlatformRepository::requestKelvraAuthEmailVerification()
{
    const auto with = m_with;
    const QString token = co_await storedAccessToken(with->storage);
    co_return co_await with->kelvraAuthApi->requestEmailVerification(token);
}

QCoro::Task<> PlatformRepository::confirmKelvraAuthEmailVerification(QString code)
{
    const auto with = m_with;
    const QString token = co_await storedAccessToken(with->storage);
    co_await with->kelvraAuthApi->confirmEmailVerification(token, std::move(code));
}

QCoro::Task<> PlatformRepository::requestKelvraAuthPhoneVerification()
{
    const auto with = m_with;
    const QString token = co_await storedAccessToken(with->storage);
    co_await with->kelvraAuthApi->requestPhoneVerification(token);
}

QCoro::Task<> PlatformRepository::confirmKelvraAuthPhoneVerification(QString code)
{
    const auto with = m_with;
    const QString token = co_await storedAccessToken(with->storage);
    co_await with->kelvraAuthApi->confirmPhoneVerification(token, std::move(code));
}

QCoro::Task<> PlatformRepository::requestKelvraAuthEmailChange(QString newEmail)
{
    const auto with = m_with;
    const QString token = co_await storedAccessToken(with->storage);
    co_await with->kelvraAuthApi->requestEmailChange(token, std::move(newEmail));
}

QCoro::Task<> PlatformRepository::confirmKelvraAuthEmailChange(QString code, QString newEmail)
{
    const auto with = m_with;
    const QString token = co_await storedAccessToken(with->storage);
    co_await with->kelvraAuthApi->confirmEmailChange(token, std::move(code), std::move(newEmail));
}

QString PlatformRepository::registrationIdentifier(const QString &email,
                                                   const std::optional<QString> &phoneCountryCode,
                                                   const std::optional<QString> &phoneNumber)
{
    if (!email.isEmpty())
        return email;
    const QString number = phoneNumber.value_or(QString()).trimmed();
    const QString countryCode = phoneCountryCode.value_or(QString()).trimmed();
    return countryCode + number;
}

namespace {

// The retail backend's account-level token exchange: the store token exchange without a
// store. The client is held by the frame, so the request outlives the repository.
QCoro::Task<Json> retailAccountExchange(std::shared_ptr<AuthApi> api, QString accessToken,
                                        QString deviceName)
{
    auto request = api->ssoExchange(std::move(accessToken), std::move(deviceName));
    co_return co_await std::move(request);
}

} // namespace

const Provider<std::shared_ptr<PlatformRepository>> platformRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<AuthApi> authApi = ref.read(authApiProvider);
        PlatformRepository::SsoExchange exchange = [authApi](QString accessToken,
                                                             QString deviceName) {
            return retailAccountExchange(authApi, std::move(accessToken), std::move(deviceName));
        };
        return std::make_shared<PlatformRepository>(
            ref.read(platformApiProvider), std::move(exchange), ref.read(kelvraAuthApiProvider),
            ref.read(secureStorageProvider));
    },
    ProviderOptions{QStringLiteral("platformRepositoryProvider")});

} // namespace kelvra
