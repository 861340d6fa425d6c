#include "data/repositories/restaurant_platform_repository.h"

#include "data/api/endpoints/restaurant_platform_api.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <stdexcept>

namespace kelvra {

namespace {

// The backend wraps some answers in "data" and not others; both shapes read the same.
const Json &payload(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return data.is_object() ? data : answer;
}

// "token" as text, or nothing when null or missing; another type is a wrong answer.
std::optional<QString> tokenOf(const Json &body)
{
    const Json &token = json::member(body, "token");
    if (token.is_null())
        return std::nullopt;
    if (!token.is_string())
        throw FormatException(QStringLiteral("The exchange answer's \"token\" is not a text."));
    return json::textOf(token);
}

[[noreturn]] void failState(const QString &message)
{
    throw std::logic_error((QStringLiteral("Bad state: ") + message).toStdString());
}

void setFlag(FlagMap &map, const QString &key, bool value)
{
    for (auto &entry : map) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    map.append({key, value});
}

template<typename Option> QList<Option> readOptions(const Json &list, const char *name)
{
    const QString key = QString::fromLatin1(name);
    if (!list.is_array()) {
        throw FormatException(
            QStringLiteral("The restaurant configuration has no \"%1\" list.").arg(key));
    }
    QList<Option> out;
    for (const Json &element : list) {
        if (!element.is_object()) {
            throw FormatException(
                QStringLiteral("An element of the restaurant configuration's \"%1\" is not an "
                               "object.")
                    .arg(key));
        }
        out.append(Option::fromJson(element));
    }
    return out;
}

// An account-level token for calls that need one, exchanged only when none is stored.
QCoro::Task<> ensurePlatformToken(std::shared_ptr<RestaurantPlatformApi> api,
                                  std::shared_ptr<SecureStorageService> storage)
{
    const std::optional<QString> stored = co_await storage->read(StorageKeys::authTokenRestaurant);
    if (stored && !stored->isEmpty())
        co_return;
    const std::optional<QString> accessToken =
        co_await storage->read(StorageKeys::kelvraAccessToken);
    if (!accessToken || accessToken->isEmpty())
        failState(RestaurantPlatformRepository::signInAgainMessage());
    const Json answer =
        co_await api->ssoExchange(*accessToken, RestaurantPlatformRepository::deviceName());
    const QString token = json::toQString(json::member(payload(answer), "token"));
    if (token.isEmpty())
        failState(RestaurantPlatformRepository::restaurantSignInFailedMessage());
    co_await storage->write(StorageKeys::authTokenRestaurant, token);
}

} // namespace

RestaurantPlatformRepository::RestaurantPlatformRepository(
    std::shared_ptr<RestaurantPlatformApi> api, std::shared_ptr<SecureStorageService> storage)
    : m_api(std::move(api))
    , m_storage(std::move(storage))
{}

QCoro::Task<std::optional<RestaurantExchangeResult>>
RestaurantPlatformRepository::exchangeAndLoad(QString accessToken)
{
    // The frame keeps its collaborators: the repository may be gone after any await.
    const auto api = m_api;
    const auto storage = m_storage;
    try {
        // The exchange must carry neither the previous restaurant's token nor its header.
        co_await storage->remove(StorageKeys::authTokenRestaurant);
        co_await storage->remove(StorageKeys::selectedRestaurantId);

        const Json answer = co_await api->ssoExchange(accessToken, deviceName());
        const Json &body = payload(answer);
        const std::optional<QString> token = tokenOf(body);
        if (!token || token->isEmpty())
            co_return std::nullopt; // no restaurant access

        co_await storage->write(StorageKeys::authTokenRestaurant, *token);
        const Json bootstrap = co_await api->bootstrap();

        RestaurantExchangeResult result;
        for (const Json &restaurant : extractRestaurants(bootstrap))
            result.restaurants.append(UnifiedStore::fromRestaurantJson(restaurant));
        result.profileIncomplete = extractProfileIncomplete(body, bootstrap);
        co_return result;
    } catch (...) {
        // The caller decides what the user sees; the failure ends here.
    }
    try {
        co_await storage->remove(StorageKeys::authTokenRestaurant);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>>
RestaurantPlatformRepository::exchangeForRestaurant(QString restaurantId)
{
    const auto api = m_api;
    const auto storage = m_storage;
    // Without an id the exchange would give an account-level token stored as a scoped one.
    if (restaurantId.isEmpty())
        co_return std::nullopt;
    const std::optional<QString> accessToken =
        co_await storage->read(StorageKeys::kelvraAccessToken);
    if (!accessToken || accessToken->isEmpty())
        co_return std::nullopt;

    try {
        const Json answer = co_await api->ssoExchange(*accessToken, deviceName(), restaurantId);
        const std::optional<QString> token = tokenOf(payload(answer));
        if (token && !token->isEmpty()) {
            co_await storage->write(StorageKeys::authTokenRestaurant, *token);
            co_await storage->write(StorageKeys::selectedRestaurantId, restaurantId);
            co_return token;
        }
    } catch (...) {
    }
    // The stored token may be scoped to the restaurant selected before; it must not go out
    // with this restaurant's header.
    try {
        co_await storage->remove(StorageKeys::authTokenRestaurant);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<UnifiedStore> RestaurantPlatformRepository::createRestaurant(QString idempotencyKey,
                                                                         Json body)
{
    const auto api = m_api;
    const auto storage = m_storage;
    co_await ensurePlatformToken(api, storage);
    const Json answer = co_await api->createRestaurant(std::move(idempotencyKey), std::move(body));

    const Json *created = &payload(answer);
    if (json::member(*created, "restaurant").is_object())
        created = &json::member(*created, "restaurant");
    if (!json::member(*created, "id").is_null())
        co_return UnifiedStore::fromRestaurantJson(*created);
    throw std::runtime_error(json::messageOr(answer, creationFailedMessage()).toStdString());
}

QCoro::Task<RestaurantConfigOptions> RestaurantPlatformRepository::getConfigOptions()
{
    const auto api = m_api;
    const Json answer = co_await api->getConfig();
    const Json &success = json::member(answer, "success");
    if (success.is_boolean() && !success.get<bool>())
        failState(configUnavailableMessage());

    const Json &body = payload(answer);
    RestaurantConfigOptions options;
    options.currencies =
        readOptions<CurrencyOption>(json::member(body, "currencies"), "currencies");
    options.timezones = readOptions<TimezoneOption>(json::member(body, "timezones"), "timezones");
    co_return options;
}

QCoro::Task<SlugCheckResponse> RestaurantPlatformRepository::checkSlug(QString slug)
{
    const auto api = m_api;
    const Json answer = co_await api->checkSlug(std::move(slug));
    const Json &source = payload(answer);
    if (!source.is_object())
        throw FormatException(QStringLiteral("The slug check answer is not an object."));
    co_return SlugCheckResponse::fromJson(source);
}

QList<Json> RestaurantPlatformRepository::extractRestaurants(const Json &bootstrapAnswer)
{
    const Json &body = payload(bootstrapAnswer);
    // The first list found wins, even an empty one.
    const Json *list = nullptr;
    for (const Json *candidate : {&json::member(body, "restaurants"),
                                  &json::member(json::member(body, "user"), "restaurants"),
                                  &json::member(bootstrapAnswer, "restaurants")}) {
        if (candidate->is_array()) {
            list = candidate;
            break;
        }
    }
    QList<Json> out;
    if (!list)
        return out;
    for (const Json &entry : *list) {
        if (!entry.is_object())
            continue;
        if (std::optional<Json> restaurant = unwrapRestaurantEntry(entry))
            out.append(std::move(*restaurant));
    }
    return out;
}

std::optional<Json> RestaurantPlatformRepository::unwrapRestaurantEntry(const Json &entry)
{
    const Json &restaurant = json::member(entry, "restaurant");
    if (!restaurant.is_object()) {
        if (json::member(entry, "id").is_null())
            return std::nullopt;
        return entry;
    }

    Json result = restaurant;
    // The membership's own members win over the restaurant's pivot.
    Json membership = Json::object();
    const Json &ownPivot = json::member(restaurant, "pivot");
    if (ownPivot.is_object()) {
        for (const auto &[name, value] : ownPivot.items())
            membership[name] = value;
    }
    for (const auto &[name, value] : entry.items()) {
        if (name == "restaurant")
            continue;
        if (name == "pivot" && value.is_object()) {
            for (const auto &[pivotName, pivotValue] : value.items())
                membership[pivotName] = pivotValue;
        } else {
            membership[name] = value;
        }
    }
    if (!membership.empty())
        result["pivot"] = std::move(membership);
    if (json::member(result, "id").is_null())
        return std::nullopt;
    return result;
}

std::optional<FlagMap>
RestaurantPlatformRepository::extractProfileIncomplete(const Json &exchangeBody,
                                                       const Json &bootstrapAnswer)
{
    // The bootstrap answer's own top level, not its "data".
    auto fromEither = [&](std::string_view name) -> const Json & {
        const Json &fromExchange = json::member(exchangeBody, name);
        return fromExchange.is_null() ? json::member(bootstrapAnswer, name) : fromExchange;
    };

    const Json &flags = fromEither("profile_incomplete");
    FlagMap out;
    if (flags.is_object()) {
        for (const auto &[name, value] : flags.items())
            setFlag(out, QString::fromStdString(name), value.is_boolean() && value.get<bool>());
    } else if (flags.is_boolean() && flags.get<bool>()) {
        const Json &fields = fromEither("profile_incomplete_fields");
        if (!fields.is_array())
            return FlagMap{{QStringLiteral("_unknown"), true}};
        for (const Json &field : fields)
            setFlag(out, json::textOf(field), true);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

const Provider<std::shared_ptr<RestaurantPlatformRepository>> restaurantPlatformRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantPlatformRepository>(
            ref.read(restaurantPlatformApiProvider), ref.read(secureStorageProvider));
    },
    ProviderOptions{QStringLiteral("restaurantPlatformRepositoryProvider")});

} // namespace kelvra
