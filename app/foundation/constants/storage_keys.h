#pragma once
// Every key of the secure store. Fixed keys are constants; keys that carry an identifier
// have builders, which append it unchanged (an empty identifier gives the bare prefix).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

class StorageKeys {
public:
    StorageKeys() = delete;

    // Retail backend token; "authToken" is its older name, still written beside it.
    static constexpr QLatin1StringView authToken{"auth_token"};
    static constexpr QLatin1StringView authTokenRetail{"auth_token_retail"};
    static constexpr QLatin1StringView authTokenRestaurant{"auth_token_restaurant"};
    static constexpr QLatin1StringView kelvraAccessToken{"kelvra_access_token"};

    // The signed-in account.
    static constexpr QLatin1StringView platformToken{"platform_token"};
    static constexpr QLatin1StringView platformUserId{"platform_user_id"};
    static constexpr QLatin1StringView platformUserName{"platform_user_name"};
    static constexpr QLatin1StringView platformUserEmail{"platform_user_email"};
    static constexpr QLatin1StringView onboardingCompleted{"onboarding_completed"};
    static constexpr QLatin1StringView profileIncomplete{"profile_incomplete"};
    static constexpr QLatin1StringView profileCompletionDismissed{"profile_completion_dismissed"};

    // The retail user and the selected retail store.
    static constexpr QLatin1StringView userId{"user_id"};
    static constexpr QLatin1StringView userName{"user_name"};
    static constexpr QLatin1StringView userEmail{"user_email"};
    static constexpr QLatin1StringView storeId{"store_id"};
    static constexpr QLatin1StringView storeName{"store_name"};
    static constexpr QLatin1StringView storeSlug{"store_slug"};
    static constexpr QLatin1StringView storefrontUrl{"storefront_url"};
    static constexpr QLatin1StringView storeType{"store_type"};
    static constexpr QLatin1StringView storeCurrency{"store_currency"};
    static constexpr QLatin1StringView storeCurrencySymbol{"store_currency_symbol"};
    static constexpr QLatin1StringView storeTimezone{"store_timezone"};

    // Staff and session.
    static constexpr QLatin1StringView staffId{"staff_id"};
    static constexpr QLatin1StringView staffName{"staff_name"};
    static constexpr QLatin1StringView staffAbilities{"staff_abilities"};
    static constexpr QLatin1StringView staffCache{"staff_cache"};
    // Failed offline PIN attempts against "staff_cache", kept beside it across restarts.
    static constexpr QLatin1StringView staffCacheAttempts{"staff_cache_attempts"};
    static constexpr QLatin1StringView retailSessionMode{"retail_session_mode"};
    static constexpr QLatin1StringView retailAccountLocked{"retail_account_locked"};
    static constexpr QLatin1StringView restaurantStaffLocked{"restaurant_staff_locked"};
    static constexpr QLatin1StringView restaurantStaffSession{"restaurant_staff_session"};
    static constexpr QLatin1StringView selectedStoreBackend{"selected_store_backend"};
    static constexpr QLatin1StringView selectedRestaurantId{"selected_restaurant_id"};

    // Configuration, updates and device choices.
    static constexpr QLatin1StringView lastConfigFetch{"last_config_fetch"};
    static constexpr QLatin1StringView appUpdateRemindAfter{"app_update_remind_after"};
    static constexpr QLatin1StringView skippedVersion{"skipped_version"};
    static constexpr QLatin1StringView kelvraReleaseStableWindows{"kelvra_release_stable_windows"};
    static constexpr QLatin1StringView selectedLocationId{"selected_location_id"};
    static constexpr QLatin1StringView transferCaptureEnabled{"transfer_capture_enabled"};
    static constexpr QLatin1StringView transferCaptureToken{"transfer_capture_token"};
    static constexpr QLatin1StringView transferCaptureIngestUrl{"transfer_capture_ingest_url"};

    static QString cachedAppConfigRetail(const QString &storeId)
    {
        return QStringLiteral("cached_app_config_retail_") + storeId;
    }
    static QString inventoryRetry(const QString &requestDigest)
    {
        return QStringLiteral("inventory_retry_") + requestDigest;
    }
    static QString restaurantCashTerminal(const QString &restaurantId)
    {
        return QStringLiteral("restaurant_cash_terminal_") + restaurantId;
    }
    static QString restaurantSelectedFloor(const QString &restaurantId)
    {
        return QStringLiteral("restaurant_selected_floor_") + restaurantId;
    }
    static QString restaurantServiceProfile(const QString &restaurantId)
    {
        return QStringLiteral("restaurant_service_profile_") + restaurantId;
    }

    // What signing out deletes, in deletion order. Configuration caches, the release
    // policy, per-restaurant device choices, the stock location, transfer-capture settings
    // and idempotency keys stay.
    static QStringList signOutKeys()
    {
        return {kelvraAccessToken,
                platformToken,
                platformUserId,
                platformUserName,
                platformUserEmail,
                authToken,
                authTokenRetail,
                authTokenRestaurant,
                restaurantStaffSession,
                restaurantStaffLocked,
                retailSessionMode,
                retailAccountLocked,
                selectedRestaurantId,
                selectedStoreBackend,
                profileIncomplete,
                profileCompletionDismissed,
                userId,
                userName,
                userEmail,
                storeId,
                storeSlug,
                storeName,
                storefrontUrl,
                staffId,
                staffName,
                staffAbilities,
                staffCache};
    }
};

} // namespace kelvra
