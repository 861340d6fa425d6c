#include "data/repositories/auth_repository.h"

#include "data/api/endpoints/auth_api.h"
#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/request_failure.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/staff_pin_cache.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

namespace {

const QString kTrue = QStringLiteral("true");

QString answerMessageOr(const Json &answer, const char *fallback)
{
    const Json &message = json::member(answer, "message");
    return message.is_string() ? json::toQString(message) : QString::fromUtf8(fallback);
}

// The retail backend could not be reached: no answer at all, or a server error.
bool unreachable(const RequestFailure &failure)
{
    if (const auto &response = failure.response())
        return response->statusCode >= 500 && response->statusCode <= 504;
    return failure.kind() != FailureKind::Cancelled;
}

bool refused(const RequestFailure &failure)
{
    const std::optional<int> status = failure.status();
    return status == 401 || status == 403;
}

QString abilitiesText(const QStringList &abilities)
{
    return QString::fromUtf8(json::dump(StringListConverter::toJson(abilities)));
}

void logIgnored(const QString &what, std::exception_ptr error)
{
    qCWarning(lcAuthRepository).noquote()
        << QStringLiteral("[AuthRepository] ") + what + QStringLiteral(": ") + describe(error);
}

} // namespace

AuthRepository::AuthRepository(std::shared_ptr<AuthApi> api,
                               std::shared_ptr<KelvraAuthApi> kelvraAuthApi,
                               std::shared_ptr<SecureStorageService> storage,
                               std::shared_ptr<AppDatabase> database, Clock &clock)
    : m_api(std::move(api))
    , m_kelvraAuthApi(std::move(kelvraAuthApi))
    , m_storage(std::move(storage))
    , m_database(std::move(database))
    , m_pinCache(std::make_shared<StaffPinCache>(m_storage, clock))
{}

AuthRepository::~AuthRepository() = default;

// Every coroutine below holds `self`, so the repository outlives its own awaits.

QCoro::Task<std::optional<QString>> AuthRepository::read(QString key)
{
    auto self = shared_from_this();
    co_return co_await m_storage->read(std::move(key));
}

QCoro::Task<> AuthRepository::writeOrRemove(QString key, std::optional<QString> value)
{
    auto self = shared_from_this();
    if (value)
        co_await m_storage->write(std::move(key), *value);
    else
        co_await m_storage->remove(std::move(key));
}

QCoro::Task<std::optional<QString>> AuthRepository::getToken()
{
    return read(StorageKeys::authToken);
}

QCoro::Task<bool> AuthRepository::isAuthenticated()
{
    const std::optional<QString> token = co_await getToken();
    co_return token && !token->isEmpty();
}

QCoro::Task<std::optional<QString>> AuthRepository::getStoreId()
{
    return read(StorageKeys::storeId);
}

QCoro::Task<std::optional<QString>> AuthRepository::getStoreSlug()
{
    return read(StorageKeys::storeSlug);
}

QCoro::Task<std::optional<QString>> AuthRepository::getStaffId()
{
    return read(StorageKeys::staffId);
}

QCoro::Task<bool> AuthRepository::isStaffLoggedIn()
{
    const std::optional<QString> staffId = co_await getStaffId();
    co_return staffId && !staffId->isEmpty();
}

QCoro::Task<QStringList> AuthRepository::getStaffAbilities()
{
    const std::optional<QString> stored = co_await read(StorageKeys::staffAbilities);
    QStringList abilities;
    if (!stored || stored->isEmpty())
        co_return abilities;
    const Json parsed = json::parse(*stored);
    if (!parsed.is_array())
        co_return abilities;
    for (const Json &element : parsed) {
        if (element.is_string())
            abilities << json::toQString(element);
    }
    co_return abilities;
}

QCoro::Task<QMap<QString, std::optional<QString>>> AuthRepository::getStoredUserInfo()
{
    auto self = shared_from_this();
    const std::pair<const char *, QLatin1StringView> entries[] = {
        {"userId", StorageKeys::userId},
        {"userName", StorageKeys::userName},
        {"userEmail", StorageKeys::userEmail},
        {"storeId", StorageKeys::storeId},
        {"storeName", StorageKeys::storeName},
        {"storeCurrency", StorageKeys::storeCurrency},
        {"storeCurrencySymbol", StorageKeys::storeCurrencySymbol},
        {"storeTimezone", StorageKeys::storeTimezone},
        {"storeSlug", StorageKeys::storeSlug},
        {"storefrontUrl", StorageKeys::storefrontUrl},
        {"storeType", StorageKeys::storeType},
        {"staffId", StorageKeys::staffId},
        {"staffName", StorageKeys::staffName},
    };
    QMap<QString, std::optional<QString>> info;
    for (const auto &[name, key] : entries)
        info.insert(QString::fromLatin1(name), co_await m_storage->read(key));
    co_return info;
}

QCoro::Task<> AuthRepository::saveStore(StoreModel store)
{
    auto self = shared_from_this();
    const std::optional<QString> previous = co_await m_storage->read(StorageKeys::storeId);
    const bool changed = previous && *previous != store.id();

    co_await m_storage->write(StorageKeys::storeId, store.id());
    co_await m_storage->write(StorageKeys::storeName, store.name());
    co_await writeOrRemove(StorageKeys::storeCurrency, store.currency());
    co_await writeOrRemove(StorageKeys::storeCurrencySymbol, store.currencySymbol());
    co_await writeOrRemove(StorageKeys::storeTimezone, store.timezone());
    if (store.slug())
        co_await m_storage->write(StorageKeys::storeSlug, *store.slug());
    co_await writeOrRemove(StorageKeys::storefrontUrl, store.storefrontUrl());
    co_await m_storage->write(StorageKeys::storeType, storeTypeName(store.storeType()));

    if (changed) {
        co_await m_database->cacheDao().clearStoreCache();
        co_await m_database->run(
            [](SqliteConnection &connection) { CatalogueDao::drop(connection); });
        co_await m_pinCache->clear();
    }
}

QCoro::Task<std::optional<LoginDataResponse>>
AuthRepository::exchangeStoreToken(QString storeSlug, std::optional<QString> expectedStoreId)
{
    auto self = shared_from_this();
    const std::optional<QString> accessToken =
        co_await m_storage->read(StorageKeys::kelvraAccessToken);
    if (!accessToken || accessToken->isEmpty())
        co_return std::nullopt;

    auto task = m_api->ssoExchange(*accessToken, QString::fromLatin1(kDeviceName), storeSlug);
    const Json answer = co_await std::move(task);
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw AppException(answerMessageOr(answer, "SSO exchange failed"));
    LoginDataResponse response = LoginDataResponse::fromJson(data);
    if (expectedStoreId && (response.store().id() != *expectedStoreId ||
                            response.store().slug() != std::optional<QString>(storeSlug)))
        throw AppException(QStringLiteral("The server did not authorize the selected store."));

    const StoreModel &store = response.store();
    co_await m_storage->write(StorageKeys::authToken, response.token());
    co_await m_storage->write(StorageKeys::authTokenRetail, response.token());
    co_await m_storage->write(StorageKeys::userId, response.user().id());
    co_await m_storage->write(StorageKeys::userName, response.user().name());
    co_await m_storage->write(StorageKeys::userEmail, response.user().email().value_or(QString()));
    co_await m_storage->write(StorageKeys::storeId, store.id());
    co_await m_storage->write(StorageKeys::storeName, store.name());
    if (store.slug())
        co_await m_storage->write(StorageKeys::storeSlug, *store.slug());
    co_await writeOrRemove(StorageKeys::storefrontUrl, store.storefrontUrl());
    co_await m_storage->write(StorageKeys::storeSlug, storeSlug);

    Json missing = Json::object();
    for (const auto &[field, isMissing] : response.profileIncomplete().value_or(FlagMap())) {
        if (isMissing)
            missing[field.toStdString()] = true;
    }
    if (missing.empty())
        co_await m_storage->remove(StorageKeys::profileIncomplete);
    else
        co_await m_storage->write(StorageKeys::profileIncomplete,
                                  QString::fromUtf8(json::dump(missing)));
    co_await m_storage->remove(StorageKeys::profileCompletionDismissed);
    co_return response;
}

QCoro::Task<bool> AuthRepository::useAccountToken()
{
    auto self = shared_from_this();
    const std::optional<QString> account = co_await m_storage->read(StorageKeys::platformToken);
    const bool present = account && !account->isEmpty();
    for (const QLatin1StringView key : {StorageKeys::authToken, StorageKeys::authTokenRetail}) {
        if (present)
            co_await m_storage->write(key, *account);
        else
            co_await m_storage->remove(key);
    }
    co_return present;
}

QCoro::Task<LoginDataResponse>
AuthRepository::startPersonalSession(QString storeSlug, std::optional<QString> expectedStoreId)
{
    auto self = shared_from_this();
    const AppException notAllowed(
        QStringLiteral("Sign in with your account again to continue as yourself."));
    if (storeSlug.isEmpty())
        throw notAllowed;
    if (co_await m_storage->read(StorageKeys::retailAccountLocked) == kTrue)
        throw notAllowed;
    auto task = exchangeStoreToken(storeSlug, std::move(expectedStoreId));
    const std::optional<LoginDataResponse> answer = co_await std::move(task);
    if (!answer)
        throw notAllowed;

    co_await m_storage->write(StorageKeys::staffId, answer->user().id());
    co_await m_storage->write(StorageKeys::staffName, answer->user().name());
    co_await m_storage->write(StorageKeys::staffAbilities, abilitiesText(answer->abilities()));
    co_await m_storage->write(StorageKeys::retailSessionMode,
                              retailSessionModeName(RetailSessionMode::personal));
    co_return *answer;
}

QCoro::Task<PosLoginResponse> AuthRepository::posLogin(QString pin)
{
    auto self = shared_from_this();
    std::optional<Json> answer;
    std::exception_ptr onlineFailure;
    bool offlineAllowed = false;
    bool pinRefused = false;
    try {
        auto task = m_api->posLogin(pin);
        answer = co_await std::move(task);
    } catch (const RequestFailure &failure) {
        onlineFailure = std::current_exception();
        offlineAllowed = unreachable(failure);
        pinRefused = refused(failure);
    }

    if (!answer) {
        if (pinRefused) {
            try {
                co_await m_pinCache->forgetPin(pin);
            } catch (...) {
                logIgnored(
                    QStringLiteral("Refused PIN could not be dropped from the offline cache"),
                    std::current_exception());
            }
        }
        if (!offlineAllowed)
            std::rethrow_exception(onlineFailure);
        co_return co_await signInOffline(std::move(pin), onlineFailure);
    }

    const Json &data = json::member(*answer, "data");
    if (!data.is_object())
        throw AppException(answerMessageOr(*answer, "PIN login failed"));
    PosLoginResponse response = PosLoginResponse::fromJson(data);

    co_await m_storage->write(StorageKeys::retailSessionMode,
                              retailSessionModeName(RetailSessionMode::shared));
    co_await m_storage->write(StorageKeys::retailAccountLocked, kTrue);
    co_await m_storage->write(StorageKeys::authToken, response.token());
    co_await m_storage->write(StorageKeys::authTokenRetail, response.token());
    co_await m_storage->write(StorageKeys::staffId, response.user().id());
    co_await m_storage->write(StorageKeys::staffName, response.user().name());
    co_await m_storage->write(StorageKeys::staffAbilities, abilitiesText(response.abilities()));

    try {
        auto remember = m_pinCache->remember(
            {response.user().id(), response.user().name(), response.token(), response.abilities()},
            pin);
        co_await std::move(remember);
    } catch (...) {
        // The sign-in stands; only the offline fallback for this member is missing.
        logIgnored(QStringLiteral("Staff member could not be cached for offline sign-in"),
                   std::current_exception());
    }
    co_return response;
}

QCoro::Task<PosLoginResponse> AuthRepository::signInOffline(QString pin,
                                                            std::exception_ptr onlineFailure)
{
    auto self = shared_from_this();
    const std::optional<CachedStaffMember> member = co_await m_pinCache->match(std::move(pin));
    if (!member)
        std::rethrow_exception(onlineFailure);

    co_await m_storage->write(StorageKeys::staffId, member->id);
    co_await m_storage->write(StorageKeys::staffName, member->name);
    co_await m_storage->write(StorageKeys::authToken, member->token);
    co_await m_storage->write(StorageKeys::authTokenRetail, member->token);
    co_await m_storage->write(StorageKeys::retailSessionMode,
                              retailSessionModeName(RetailSessionMode::shared));
    co_await m_storage->write(StorageKeys::retailAccountLocked, kTrue);
    co_await m_storage->write(StorageKeys::staffAbilities, abilitiesText(member->abilities));
    qCInfo(lcAuthRepository).noquote()
        << QStringLiteral("[AuthRepository] Staff member signed in offline.");

    co_return PosLoginResponse({
        .token = member->token,
        .user = UserModel({.id = member->id, .name = member->name, .email = QString()}),
        .store = StoreModel({.id = QString(), .name = QString(), .storeType = StoreType::retail}),
        .abilities = member->abilities,
    });
}

QCoro::Task<CurrentUserResponse> AuthRepository::getCurrentUser(std::optional<QString> storeSlug)
{
    auto self = shared_from_this();
    auto task = m_api->getCurrentUser(std::move(storeSlug));
    const Json answer = co_await std::move(task);
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw AppException(answerMessageOr(answer, "Failed to get user"));
    co_return CurrentUserResponse::fromJson(data);
}

QCoro::Task<CurrentStaffResponse> AuthRepository::getCurrentStaff()
{
    auto self = shared_from_this();
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        auto task = m_api->getCurrentStaff();
        answer = co_await std::move(task);
    } catch (const RequestFailure &requestFailure) {
        if (!refused(requestFailure))
            throw;
        failure = std::current_exception();
    }
    if (!answer) {
        // The server no longer accepts this member: they must not sign in offline either.
        const std::optional<QString> staffId = co_await m_storage->read(StorageKeys::staffId);
        if (staffId && !staffId->isEmpty()) {
            try {
                co_await m_pinCache->forget(*staffId);
            } catch (...) {
                logIgnored(QStringLiteral("Rejected member could not be dropped from the "
                                          "offline cache"),
                           std::current_exception());
            }
        }
        std::rethrow_exception(failure);
    }
    const Json &data = json::member(*answer, "data");
    if (!data.is_object())
        throw AppException(answerMessageOr(*answer, "Failed to get staff info"));
    co_return CurrentStaffResponse::fromJson(data);
}

QCoro::Task<CurrentStaffResponse> AuthRepository::setStaffPin(QString pin, QString staffId)
{
    auto self = shared_from_this();
    Json answer;
    try {
        auto task = m_api->setStaffPin(std::move(pin), std::move(staffId));
        answer = co_await std::move(task);
    } catch (const RequestFailure &failure) {
        const auto &response = failure.response();
        const Json &message = response ? json::member(response->body, "message") : Json();
        throw SetStaffPinException(message.is_string()
                                       ? json::toQString(message)
                                       : QStringLiteral("Failed to set PIN. Please try again."));
    }
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw SetStaffPinException(answerMessageOr(answer, "Failed to set PIN"));
    co_return CurrentStaffResponse::fromJson(data);
}

QCoro::Task<> AuthRepository::dropCachedStaff(QString staffId)
{
    auto self = shared_from_this();
    co_await m_pinCache->forget(std::move(staffId));
}

QCoro::Task<> AuthRepository::lockRetailAccount()
{
    auto self = shared_from_this();
    co_await m_storage->write(StorageKeys::retailAccountLocked, kTrue);
}

QCoro::Task<> AuthRepository::clearStaffSession()
{
    auto self = shared_from_this();
    co_await m_storage->remove(StorageKeys::staffId);
    co_await m_storage->remove(StorageKeys::staffName);
    co_await m_storage->remove(StorageKeys::staffAbilities);
}

QCoro::Task<> AuthRepository::resetRetailSessionChoice()
{
    auto self = shared_from_this();
    const std::optional<QString> mode = co_await m_storage->read(StorageKeys::retailSessionMode);
    const std::optional<QString> staffId = co_await m_storage->read(StorageKeys::staffId);
    if (mode != retailSessionModeName(RetailSessionMode::personal) && staffId &&
        !staffId->isEmpty())
        co_await lockRetailAccount();
    co_await clearStaffSession();
    co_await m_storage->remove(StorageKeys::retailSessionMode);
}

QCoro::Task<> AuthRepository::enablePersonalSessionChoice()
{
    auto self = shared_from_this();
    co_await resetRetailSessionChoice();
    co_await m_storage->remove(StorageKeys::retailAccountLocked);
}

QCoro::Task<std::optional<RetailSessionMode>> AuthRepository::getRetailSessionMode()
{
    auto self = shared_from_this();
    if (co_await m_storage->read(StorageKeys::retailAccountLocked) == kTrue)
        co_return RetailSessionMode::shared;
    const std::optional<QString> mode = co_await m_storage->read(StorageKeys::retailSessionMode);
    co_return mode ? retailSessionModeFromName(*mode) : std::nullopt;
}

QCoro::Task<> AuthRepository::logout()
{
    auto self = shared_from_this();
    try {
        const std::optional<QString> accessToken =
            co_await m_storage->read(StorageKeys::kelvraAccessToken);
        if (accessToken && !accessToken->isEmpty())
            co_await m_kelvraAuthApi->logout(*accessToken);
    } catch (...) {
        logIgnored(QStringLiteral("Central sign-out failed"), std::current_exception());
    }
    try {
        auto task = m_api->logout();
        co_await std::move(task);
    } catch (...) {
        // The retail sign-out is a courtesy; the local session ends regardless.
    }
    co_await clearLocalSession();
}

QCoro::Task<> AuthRepository::clearLocalSession()
{
    auto self = shared_from_this();
    std::exception_ptr firstFailure;
    // A failed delete must not leave the keys after it behind.
    for (const QString &key : StorageKeys::signOutKeys()) {
        if (key == StorageKeys::staffCache)
            continue;
        try {
            co_await m_storage->remove(key);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    try {
        co_await m_database->cacheDao().clearStoreCache();
    } catch (...) {
        if (!firstFailure)
            firstFailure = std::current_exception();
    }
    try {
        co_await m_pinCache->clear();
    } catch (...) {
        if (!firstFailure)
            firstFailure = std::current_exception();
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<AuthRepository>(
            ref.read(authApiProvider), ref.read(kelvraAuthApiProvider),
            ref.read(secureStorageProvider), ref.read(databaseProvider), *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("authRepositoryProvider")});

} // namespace kelvra
