#pragma once
// The signed-in account's standing on the restaurant backend: the account-level token
// exchange with the account's restaurants, the restaurant-scoped exchange when one is picked,
// restaurant creation, the slug check and the options offered for a new restaurant.
//
// "auth_token_restaurant" is absent (no access, or cleared before an exchange or after a
// failed one), account-level, or scoped to "selected_restaurant_id". The repository keeps no
// state of its own; everything lasting is in secure storage.

#include "data/models/platform_models.h"
#include "data/models/record_fields.h"
#include "data/models/unified_store.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class RestaurantPlatformApi;
class SecureStorageService;

struct RestaurantExchangeResult {
    QList<UnifiedStore> restaurants; // in bootstrap order
    // Field name to whether it is missing; false members are kept (only a true one prompts).
    std::optional<FlagMap> profileIncomplete;

    bool operator==(const RestaurantExchangeResult &) const = default;
};

struct RestaurantConfigOptions {
    QList<CurrencyOption> currencies;
    QList<TimezoneOption> timezones;

    bool operator==(const RestaurantConfigOptions &) const = default;
};

class RestaurantPlatformRepository {
public:
    RestaurantPlatformRepository(std::shared_ptr<RestaurantPlatformApi> api,
                                 std::shared_ptr<SecureStorageService> storage);

    // Sent by every exchange of this backend (lower case, unlike the retail side).
    static QString deviceName() { return QStringLiteral("windows"); }

    static QString signInAgainMessage()
    {
        return QStringLiteral("Sign in again before creating a restaurant.");
    }
    static QString restaurantSignInFailedMessage()
    {
        return QStringLiteral("Restaurant sign-in failed. Please sign in again.");
    }
    static QString creationFailedMessage() { return QStringLiteral("Restaurant creation failed"); }
    static QString configUnavailableMessage()
    {
        return QStringLiteral("Restaurant configuration could not be loaded.");
    }

    // Clears the restaurant token and selection, exchanges `accessToken` for an account-level
    // token and loads the account's restaurants. Never fails: nothing when the account has no
    // restaurant access or anything goes wrong, and then no restaurant token is left stored.
    QCoro::Task<std::optional<RestaurantExchangeResult>> exchangeAndLoad(QString accessToken);

    // A token scoped to `restaurantId`, stored with the selection. Never fails: nothing without
    // a stored account access token or an id (no request then), or when the exchange gives no
    // token; a failed exchange also removes the stored restaurant token, which may belong to
    // the restaurant selected before.
    QCoro::Task<std::optional<QString>> exchangeForRestaurant(QString restaurantId);

    // Exchanges first when no restaurant token is stored. Failures: std::logic_error ("Bad
    // state: ...") for a missing account or restaurant sign-in, std::runtime_error with the
    // server's message or creationFailedMessage(), and request failures unchanged.
    QCoro::Task<UnifiedStore> createRestaurant(QString idempotencyKey, Json body);

    // std::logic_error for an answer with "success" false, FormatException for a wrong shape.
    QCoro::Task<RestaurantConfigOptions> getConfigOptions();

    // FormatException for an answer that is not an object or has no boolean "available".
    QCoro::Task<SlugCheckResponse> checkSlug(QString slug);

    // Answer readers, exposed for their tests.
    // Restaurant objects of a bootstrap answer, memberships unwrapped, in list order.
    static QList<Json> extractRestaurants(const Json &bootstrapAnswer);
    // The restaurant object of one list entry (a restaurant, or a membership holding one
    // under "restaurant"), with the membership folded into its "pivot"; nothing without id.
    static std::optional<Json> unwrapRestaurantEntry(const Json &entry);
    static std::optional<FlagMap> extractProfileIncomplete(const Json &exchangeBody,
                                                           const Json &bootstrapAnswer);

private:
    std::shared_ptr<RestaurantPlatformApi> m_api;
    std::shared_ptr<SecureStorageService> m_storage;
};

extern const Provider<std::shared_ptr<RestaurantPlatformRepository>>
    restaurantPlatformRepositoryProvider;

} // namespace kelvra
