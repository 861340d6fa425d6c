#include "foundation/constants/storage_keys.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(StorageKeys, BuildersAppendTheIdentifierUnchanged)
{
    struct Case {
        QString (*build)(const QString &);
        const char *id;
        const char *expected;
    };
    const Case cases[] = {
        {&StorageKeys::restaurantCashTerminal, "12", "restaurant_cash_terminal_12"},
        {&StorageKeys::restaurantCashTerminal, "", "restaurant_cash_terminal_"},
        {&StorageKeys::restaurantCashTerminal, " A/b_ü ", "restaurant_cash_terminal_ A/b_ü "},
        {&StorageKeys::restaurantSelectedFloor, "r-9", "restaurant_selected_floor_r-9"},
        {&StorageKeys::restaurantServiceProfile, "5", "restaurant_service_profile_5"},
        {&StorageKeys::cachedAppConfigRetail, "77", "cached_app_config_retail_77"},
        {&StorageKeys::inventoryRetry, "ab12", "inventory_retry_ab12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.build(QString::fromUtf8(c.id)), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(StorageKeys, SignOutDeletesSessionKeysInOrderAndKeepsDeviceChoices)
{
    const QStringList expected{"kelvra_access_token",
                               "platform_token",
                               "platform_user_id",
                               "platform_user_name",
                               "platform_user_email",
                               "auth_token",
                               "auth_token_retail",
                               "auth_token_restaurant",
                               "restaurant_staff_session",
                               "restaurant_staff_locked",
                               "retail_session_mode",
                               "retail_account_locked",
                               "selected_restaurant_id",
                               "selected_store_backend",
                               "profile_incomplete",
                               "profile_completion_dismissed",
                               "user_id",
                               "user_name",
                               "user_email",
                               "store_id",
                               "store_slug",
                               "store_name",
                               "storefront_url",
                               "staff_id",
                               "staff_name",
                               "staff_abilities",
                               "staff_cache"};
    EXPECT_EQ(StorageKeys::signOutKeys(), expected);

    const QStringList kept{
        StorageKeys::selectedLocationId,         StorageKeys::lastConfigFetch,
        StorageKeys::kelvraReleaseStableWindows, StorageKeys::transferCaptureToken,
        StorageKeys::onboardingCompleted,        StorageKeys::storeCurrency,
        StorageKeys::restaurantCashTerminal("1")};
    for (const QString &key : kept)
        EXPECT_FALSE(StorageKeys::signOutKeys().contains(key)) << key.toStdString();
}
