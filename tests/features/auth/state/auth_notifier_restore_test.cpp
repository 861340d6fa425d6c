// The session restore at start: each row of its decision table from a seeded secure store.

#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/notifications/state/notification_provider.h"
#include "services/notification_lifecycle.h"
#include "services/notification_poller.h"
#include "session/selected_location_notifier.h"
#include "support/record_printers.h"
#include "support/session_restore_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class AuthRestoreTest : public SessionRestoreFixture {
protected:
    bool notificationsStarted()
    {
        return container.read(notificationLifecycleProvider)->isRegistered();
    }

    void seedRetailStore()
    {
        seed({{"auth_token", "tok"},
              {"store_id", "s1"},
              {"store_name", "Reef Mart"},
              {"store_slug", "reef"},
              {"storefront_url", "https://reef.example.com"},
              {"store_currency", "MVR"},
              {"store_timezone", "Indian/Maldives"},
              {"user_id", "u1"},
              {"user_name", "Mina"},
              {"user_email", ""}});
    }

    static Json currentUserAnswer()
    {
        return Json{{"data",
                     {{"user", {{"id", "u1"}, {"name", "Mina"}}},
                      {"store", {{"id", "s9"}, {"name", "Reef Mart"}, {"slug", "reef"}}},
                      {"abilities", {"orders:refund"}}}}};
    }
};

TEST_F(AuthRestoreTest, WithoutATokenTheDeviceIsSignedOutAndAsksNothing)
{
    for (const char *token : {static_cast<const char *>(nullptr), ""}) {
        if (token)
            seed({{"auth_token", token}, {"store_id", "s1"}});
        auto holder = container.notifier(authProvider);
        EXPECT_EQ(holder->state().status(), AuthStatus::initial);
        settle();
        EXPECT_EQ(holder->state(), AuthState({.status = AuthStatus::unauthenticated}));
        EXPECT_TRUE(retail.requests().isEmpty());
        EXPECT_FALSE(notificationsStarted());
        container.invalidate(authProvider);
    }
}

TEST_F(AuthRestoreTest, StorelessSessionIsCompletedByTheServerWithoutNotifications)
{
    seed({{"auth_token", "tok"},
          {"store_slug", "reef"},
          {"profile_incomplete", R"({"email":true})"},
          {"profile_completion_dismissed", "true"}});
    retail.onJson("GET", "/api/v1/auth/user", currentUserAnswer());

    auto holder = container.notifier(authProvider);
    EXPECT_EQ(holder->state().status(), AuthStatus::initial);
    settle();

    const AuthState &state = holder->state();
    EXPECT_EQ(state.status(), AuthStatus::storeSelected);
    EXPECT_EQ(state.user()->id(), "u1");
    EXPECT_EQ(state.selectedStore()->id(), "s9");
    EXPECT_EQ(state.permissions(), QStringList{"orders:refund"});
    EXPECT_EQ(state.profileIncomplete(), std::optional<FlagMap>(FlagMap{{"email", true}}));
    EXPECT_TRUE(state.profileCompletionDismissed());
    EXPECT_FALSE(state.selectedStoreBackend().has_value());
    EXPECT_EQ(retail.lastRequest().header("X-Store-Slug"), "reef");
    EXPECT_FALSE(notificationsStarted());
}

// Only a refusal of the stored token signs the device out; a server or network that fails
// at start leaves everything stored for the next start.
TEST_F(AuthRestoreTest, StorelessSessionEndsOnlyWhenTheServerRefusesTheToken)
{
    struct Row {
        const char *name;
        FakeResponse answer;
        bool signsOut;
    };
    const Row rows[] = {
        {"401", FakeResponse::json(401, Json{{"message", "Unauthenticated."}}), true},
        {"403", FakeResponse::json(403, Json{{"message", "Forbidden"}}), true},
        {"503", FakeResponse::json(503, Json{{"message", "Maintenance"}}), false},
        {"no data", FakeResponse::json(200, Json{{"message", "Try later"}}), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        store->set("auth_token", "tok");
        store->set("kelvra_access_token", "access");
        store->set("staff_cache", "{}");
        retail.on("GET", "/api/v1/auth/user", row.answer);

        const AuthState state = restoredState();
        EXPECT_EQ(state.status(), AuthStatus::unauthenticated);
        EXPECT_FALSE(notificationsStarted());
        if (row.signsOut) {
            EXPECT_FALSE(state.errorMessage().has_value());
            EXPECT_FALSE(store->contains("auth_token"));
            EXPECT_FALSE(store->contains("kelvra_access_token"));
            EXPECT_FALSE(store->contains("staff_cache"));
            EXPECT_EQ(auth.count("POST", "/api/auth/logout"), 1);
        } else {
            ASSERT_TRUE(state.errorMessage().has_value());
            EXPECT_FALSE(state.errorMessage()->isEmpty());
            EXPECT_EQ(store->value("auth_token"), "tok");
            EXPECT_EQ(store->value("staff_cache"), "{}");
            EXPECT_EQ(auth.count("POST", "/api/auth/logout"), 0);
        }
        auth.clearRequests();
        container.invalidate(authProvider);
    }
}

TEST_F(AuthRestoreTest, RetailStaffSessionComesBackFromStorageAlone)
{
    seedRetailStore();
    seed({{"staff_id", "st1"},
          {"staff_name", "Ali"},
          {"staff_abilities", R"(["orders:refund", 5, null])"},
          {"store_type", "grocery"},
          {"selected_location_id", "loc2"}});
    // The saved location comes back from the cache whether or not the network is up yet.
    await(container.read(databaseProvider)
              ->cacheDao()
              .set("locations", R"([{"id":"loc1","name":"Main","is_active":true},)"
                                R"({"id":"loc2","name":"Depot","is_active":true}])"));

    const AuthState state = restoredState();
    EXPECT_EQ(state.status(), AuthStatus::staffLoggedIn);
    EXPECT_EQ(state.user(), UserModel({.id = "u1", .name = "Mina"}));
    EXPECT_EQ(state.selectedStore(), StoreModel({.id = "s1",
                                                 .name = "Reef Mart",
                                                 .slug = "reef",
                                                 .storefrontUrl = "https://reef.example.com",
                                                 .storeType = StoreType::grocery}))
        << "no currency or time zone for a restored retail store";
    EXPECT_EQ(state.staff(), StaffModel({.id = "st1", .name = "Ali", .pinEnabled = true}));
    EXPECT_EQ(state.permissions(), QStringList{"orders:refund"});
    EXPECT_FALSE(state.selectedStoreBackend().has_value());
    EXPECT_EQ(retail.count("GET", "/api/v1/auth/user"), 0);
    EXPECT_TRUE(notificationsStarted());
    EXPECT_TRUE(container.read(notificationPollerProvider)->isRunning());
    const std::optional<LocationModel> location = container.read(selectedLocationProvider);
    ASSERT_TRUE(location.has_value()) << "saved location reloaded";
    EXPECT_EQ(location->id(), "loc2");
}

TEST_F(AuthRestoreTest, TheTillsSessionModeComesBackWithTheStaffMember)
{
    const struct {
        const char *label;
        const char *mode;   // "retail_session_mode"; null: none stored
        const char *locked; // "retail_account_locked"; null: none stored
        std::optional<RetailSessionMode> restored;
    } cases[] = {
        {"personal session", "personal", nullptr, RetailSessionMode::personal},
        {"PIN sign-in", "shared", "true", RetailSessionMode::shared},
        {"no mode stored", nullptr, nullptr, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        seedRetailStore();
        seed({{"staff_id", "u1"}, {"staff_name", "Mina"}});
        store->erase(QStringLiteral("retail_session_mode"));
        store->erase(QStringLiteral("retail_account_locked"));
        if (c.mode)
            seed({{"retail_session_mode", c.mode}});
        if (c.locked)
            seed({{"retail_account_locked", c.locked}});

        const AuthState state = restoredState();
        EXPECT_EQ(state.status(), AuthStatus::staffLoggedIn);
        EXPECT_EQ(state.retailSessionMode(), c.restored);
        container.invalidate(authProvider);
    }
}

TEST_F(AuthRestoreTest, RetailStoreWithoutStaffWaitsForAPinAndUnreadableAbilitiesGiveNone)
{
    seedRetailStore();
    seed({{"staff_abilities", "not json"}, {"store_type", "Restaurant"}});

    const AuthState state = restoredState();
    EXPECT_EQ(state.status(), AuthStatus::storeSelected);
    EXPECT_FALSE(state.staff().has_value());
    EXPECT_TRUE(state.permissions().isEmpty());
    EXPECT_EQ(state.selectedStore()->storeType(), StoreType::retail)
        << "a differently cased type is no type";
    EXPECT_TRUE(notificationsStarted());
    EXPECT_FALSE(container.exists(selectedLocationProvider));
}

TEST_F(AuthRestoreTest, RestaurantStaffSessionIsRestoredAsTheWorkingState)
{
    seedRestaurant();
    seed({{"restaurant_staff_session", kRestaurantStaffSession},
          {"restaurant_staff_locked", "another-restaurant"}});

    const AuthState state = restoredState();
    EXPECT_EQ(state.status(), AuthStatus::staffLoggedIn);
    EXPECT_EQ(state.selectedStoreBackend(), StoreBackend::restaurant);
    EXPECT_EQ(state.staff(), StaffModel({.id = "st9",
                                         .name = "Aisha",
                                         .email = "aisha@example.com",
                                         .role = "manager",
                                         .pinEnabled = true}));
    EXPECT_EQ(state.selectedStore(), StoreModel({.id = "r1",
                                                 .name = "Lagoon Grill",
                                                 .currency = "USD",
                                                 .currencySymbol = "$",
                                                 .timezone = "Indian/Maldives",
                                                 .storeType = StoreType::restaurant,
                                                 .industry = "restaurant"}));
    EXPECT_EQ(state.user()->email(), std::optional<QString>("mina@example.com"));
    EXPECT_TRUE(state.permissions().isEmpty());
    EXPECT_EQ(restaurant.count("GET", "/api/v1/auth/staff/current"), 0)
        << "the stored staff session is enough";
    EXPECT_TRUE(notificationsStarted());
    EXPECT_FALSE(container.read(notificationPollerProvider)->isRunning())
        << "no unread polling for a restaurant";
}

TEST_F(AuthRestoreTest, LockedRestaurantTerminalStillAsksForItsStaffMember)
{
    seedRestaurant();
    seed({{"restaurant_staff_locked", "r1"}, {"store_type", "restaurant"}});
    restaurant.onJson("GET", "/api/v1/auth/staff/current",
                      Json{{"data", {{"id", "st2"}, {"role", "server"}}}});

    const AuthState state = restoredState();
    EXPECT_EQ(state.status(), AuthStatus::storeSelected);
    EXPECT_FALSE(state.staff().has_value());
    EXPECT_EQ(state.selectedStoreBackend(), StoreBackend::restaurant);
    EXPECT_EQ(restaurant.count("GET", "/api/v1/auth/staff/current"), 1);
    EXPECT_TRUE(notificationsStarted());
}

// Failures the restore does not handle itself end signed out with the error's text and
// leave everything stored, so the next start tries again.
TEST_F(AuthRestoreTest, UnhandledFailuresEndSignedOutAndKeepTheStoredSession)
{
    struct Row {
        const char *name;
        std::function<void()> arrange;
        QString expected; // empty: any non-empty text
    };
    const Row rows[] = {
        {"malformed staff session",
         [this] { store->set("restaurant_staff_session", R"({"restaurant_id":"r1"})"); },
         "FormatException: Invalid restaurant staff session. Sign in again."},
        {"staff session that is not JSON",
         [this] { store->set("restaurant_staff_session", "{broken"); },
         "FormatException: Invalid restaurant staff session. Sign in again."},
        {"staff request refused",
         [this] {
             store->erase("restaurant_staff_session");
             restaurant.onJson("GET", "/api/v1/auth/staff/current",
                               Json{{"message", "Staff session expired"}}, 401);
         },
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        seedRestaurant();
        row.arrange();
        const QStringList before = store->keys();

        const AuthState state = restoredState();
        EXPECT_EQ(state.status(), AuthStatus::unauthenticated);
        ASSERT_TRUE(state.errorMessage().has_value());
        if (row.expected.isEmpty()) {
            EXPECT_FALSE(state.errorMessage()->isEmpty());
        } else {
            EXPECT_EQ(*state.errorMessage(), row.expected);
        }
        EXPECT_EQ(store->keys(), before);
        EXPECT_FALSE(notificationsStarted());
        container.invalidate(authProvider);
    }
}

TEST_F(AuthRestoreTest, OfflineRestaurantWithoutStoredStaffKeepsTheSessionForTheNextStart)
{
    takeDown(false, true, false);
    seedRestaurant();
    const QStringList before = store->keys();

    const AuthState state = restoredState();
    EXPECT_EQ(state.status(), AuthStatus::unauthenticated);
    ASSERT_TRUE(state.errorMessage().has_value());
    EXPECT_TRUE(state.errorMessage()->contains("No internet connection"))
        << state.errorMessage()->toStdString();
    EXPECT_EQ(store->keys(), before);
}

TEST_F(AuthRestoreTest, HolderDiscardedDuringTheRestoreWritesNothing)
{
    seedRetailStore();
    store->hold();
    auto discarded = container.notifier(authProvider);
    drainEvents();
    container.invalidate(authProvider);
    store->release();
    settle(); // the replacement restores
    EXPECT_EQ(discarded->state().status(), AuthStatus::initial);
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::storeSelected);
}

} // namespace
