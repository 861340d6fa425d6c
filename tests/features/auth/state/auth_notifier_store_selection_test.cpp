// Store selection through the real holder: the retail store-scoped exchange, the restaurant's
// three requests, and what a failed exchange leaves behind.

#include "features/auth/state/auth_provider.h"

#include "data/local/qt_printers.h"
#include "features/auth/state/session_answers.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "services/notification_lifecycle.h"
#include "services/notification_poller.h"
#include "session/clear_all_caches_provider.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::test::answers;

namespace {

const QString kSelectionUnreadPath = QStringLiteral("/api/v1/notifications/unread-count");

const QString kRefusal =
    QStringLiteral("Sign out and sign in with your KelVra account before switching stores from a "
                   "shared-terminal staff session.");

class AuthNotifierStoreSelectionTest : public SessionHolderFixture {
protected:
    AuthNotifierStoreSelectionTest()
    {
        store->setAsync(true);
        store->set(StorageKeys::kelvraAccessToken, QStringLiteral("acc-1"));
        // The account's own retail token, as the account sign-in leaves it.
        store->set(StorageKeys::platformToken, QStringLiteral("account-token"));
        retail.onJson("GET", kSelectionUnreadPath, Json{{"data", {{"unread", 2}}}});
    }

    UnifiedStore entry(int index) const
    {
        return answers::signedInAccount().unifiedStores()[index];
    }

    // A staff member at work in "Hulhu Shop" (id 9), with its keys stored.
    AuthState workingInHulhu()
    {
        for (const auto &[key, value] :
             QList<std::pair<QString, QString>>{{StorageKeys::storeId, "9"},
                                                {StorageKeys::storeName, "Hulhu Shop"},
                                                {StorageKeys::storeSlug, "hulhu"},
                                                {StorageKeys::selectedStoreBackend, "retail"},
                                                {StorageKeys::authToken, "token-9"}})
            store->set(key, value);
        return signedInAccount().copyWith({
            .status = AuthStatus::staffLoggedIn,
            .selectedStore = StoreModel({.id = "9", .name = "Hulhu Shop", .slug = "hulhu"}),
            .staff = StaffModel({.id = "st_1", .name = "Hassan"}),
            .selectedStoreBackend = StoreBackend::retail,
            .permissions = QStringList{"orders:refund"},
        });
    }

    // The staff member's keys of a PIN sign-in on the shared terminal.
    void staffKeysStored()
    {
        for (const auto &[key, value] : QList<std::pair<QString, QString>>{
                 {StorageKeys::staffId, "st_1"},
                 {StorageKeys::staffName, "Hassan"},
                 {StorageKeys::staffAbilities, R"(["orders:refund"])"},
                 {StorageKeys::retailSessionMode, "shared"},
                 {StorageKeys::retailAccountLocked, "true"}})
            store->set(key, value);
    }

    int unreadPolls() const { return retail.count("GET", kSelectionUnreadPath); }

    QStringList restaurantCalls() const
    {
        QStringList out;
        for (const RecordedRequest &r : restaurant.requests())
            out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }
};

} // namespace

TEST_F(AuthNotifierStoreSelectionTest, RetailStoreIsSelectedWithItsOwnTokenAndAbilities)
{
    start(signedInAccount());
    retail.onJson("POST", kExchange, scopedExchange("4", "male-mart", {"orders:read", "sell"}));

    EXPECT_TRUE(await(holder->selectUnifiedStore(entry(0))));

    EXPECT_EQ(state().status(), AuthStatus::storeSelected);
    ASSERT_TRUE(state().selectedStore());
    EXPECT_EQ(state().selectedStore()->id(), QStringLiteral("4"));
    EXPECT_EQ(state().selectedStoreBackend(), StoreBackend::retail);
    EXPECT_EQ(state().permissions(), (QStringList{"orders:read", "sell"}));
    EXPECT_FALSE(state().staff());

    const auto exchanges = retail.requests("POST", kExchange);
    ASSERT_EQ(exchanges.size(), 1);
    EXPECT_EQ(exchanges.first().json()["store_slug"], "male-mart");
    EXPECT_EQ(exchanges.first().json()["access_token"], "acc-1");
    EXPECT_EQ(store->value(StorageKeys::selectedStoreBackend), QStringLiteral("retail"));
    EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("4"));
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("token-4"));
}

TEST_F(AuthNotifierStoreSelectionTest, AFailedRetailExchangeFailsTheSelectionAndPutsTheKeysBack)
{
    start(workingInHulhu());
    retail.onJson("POST", kExchange, Json{{"message", "You have no access to this store."}}, 403);

    EXPECT_FALSE(await(holder->selectUnifiedStore(entry(0))));

    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    EXPECT_EQ(state().errorMessage(), QStringLiteral("You have no access to this store."));
    EXPECT_TRUE(state().permissions().isEmpty()); // Hulhu's rights do not carry over
    // A restart finds the store whose selection last succeeded, with its own token.
    EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("9"));
    EXPECT_EQ(store->value(StorageKeys::storeSlug), QStringLiteral("hulhu"));
    EXPECT_EQ(store->value(StorageKeys::storeName), QStringLiteral("Hulhu Shop"));
    EXPECT_EQ(store->value(StorageKeys::selectedStoreBackend), QStringLiteral("retail"));
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("token-9"));
}

TEST_F(AuthNotifierStoreSelectionTest, RestaurantIsSelectedWithExchangeStaffAndProfileInOrder)
{
    start(signedInAccount());
    restaurant.onJson("POST", kExchange, Json{{"data", {{"token", "rest-12"}}}});
    restaurant.onJson("GET", kCurrentStaff, Json{{"data", restaurantStaff()}});
    restaurant.onJson("GET", kRestaurantProfile,
                      Json{{"data",
                            {{"id", 12},
                             {"name", "Reef Grill & Bar"},
                             {"currency", "MVR"},
                             {"timezone", "Indian/Maldives"}}}});

    EXPECT_TRUE(await(holder->selectUnifiedStore(entry(2))));

    EXPECT_EQ(restaurantCalls(), (QStringList{"POST " + kExchange, "GET " + kCurrentStaff,
                                              "GET " + kRestaurantProfile}));
    EXPECT_EQ(restaurant.requests().first().json()["restaurant_id"], "12");
    EXPECT_EQ(state().status(), AuthStatus::staffLoggedIn);
    EXPECT_EQ(state().selectedStoreBackend(), StoreBackend::restaurant);
    ASSERT_TRUE(state().staff());
    EXPECT_EQ(state().staff()->name(), QStringLiteral("Ali Moosa"));
    EXPECT_EQ(state().staff()->role(), QStringLiteral("manager"));
    EXPECT_TRUE(state().permissions().isEmpty());
    ASSERT_TRUE(state().selectedStore());
    EXPECT_EQ(state().selectedStore()->name(), QStringLiteral("Reef Grill & Bar"));
    EXPECT_EQ(state().selectedStore()->currency(), QStringLiteral("MVR"));
    EXPECT_EQ(state().selectedStore()->currencySymbol(), QStringLiteral("MVR"));
    EXPECT_EQ(state().selectedStore()->timezone(), QStringLiteral("Indian/Maldives"));
    EXPECT_FALSE(state().errorMessage());
    EXPECT_EQ(store->value(StorageKeys::selectedRestaurantId), QStringLiteral("12"));
    EXPECT_EQ(store->value(StorageKeys::selectedStoreBackend), QStringLiteral("restaurant"));
    EXPECT_EQ(store->value(StorageKeys::authTokenRestaurant), QStringLiteral("rest-12"));
}

TEST_F(AuthNotifierStoreSelectionTest, AFailedRestaurantExchangeFailsTheSelection)
{
    start(workingInHulhu());
    restaurant.onJson("POST", kExchange, Json{{"message", "Server error"}}, 500);

    EXPECT_FALSE(await(holder->selectUnifiedStore(entry(2))));

    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    EXPECT_EQ(state().errorMessage(),
              QStringLiteral("Restaurant sign-in failed. Please sign in again."));
    EXPECT_TRUE(state().permissions().isEmpty());
    EXPECT_EQ(restaurantCalls(), QStringList{"POST " + kExchange}); // no staff request
    EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("9"));
    EXPECT_EQ(store->value(StorageKeys::selectedStoreBackend), QStringLiteral("retail"));
    EXPECT_FALSE(store->contains(StorageKeys::selectedRestaurantId));
    EXPECT_FALSE(store->contains(StorageKeys::authTokenRestaurant));
}

TEST_F(AuthNotifierStoreSelectionTest, ARestaurantStaffSessionRefusesEverySelection)
{
    store->set(StorageKeys::restaurantStaffSession, QStringLiteral("{}"));
    start(workingInHulhu());
    const AuthState before = state();

    EXPECT_FALSE(await(holder->selectUnifiedStore(entry(0))));
    EXPECT_FALSE(await(holder->selectPlatformStore(signedInAccount().platformStores()[0])));
    EXPECT_EQ(state(), before.copyWith({.errorMessage = kRefusal}));
    EXPECT_TRUE(retail.requests("POST", kExchange).isEmpty());

    await(holder->switchStore());
    EXPECT_EQ(state(), before.copyWith({.errorMessage = kRefusal}));
    EXPECT_EQ(store->value(StorageKeys::selectedStoreBackend), QStringLiteral("retail"));
}

TEST_F(AuthNotifierStoreSelectionTest, ProfileOfAnotherRestaurantOrWithBadFieldsChangesNothing)
{
    const StoreModel grill({.id = "12", .name = "Reef Grill", .storeType = StoreType::restaurant});
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = grill,
                     .selectedStoreBackend = StoreBackend::restaurant}));

    await(holder->refreshSelectedRestaurantProfile(RestaurantLocalization::fromProfile(
        Json{{"id", "13"}, {"currency", "EUR"}, {"timezone", "Europe/Paris"}})));
    EXPECT_EQ(state().selectedStore(), grill);

    for (const Json &bad : {Json{{"id", 12}, {"currency", "mvr"}, {"timezone", "Indian/Maldives"}},
                            Json{{"id", 12}, {"currency", "MVR"}, {"timezone", ""}}}) {
        try {
            await(
                holder->refreshSelectedRestaurantProfile(RestaurantLocalization::fromProfile(bad)));
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (...) {
            EXPECT_EQ(userMessage(std::current_exception()),
                      QStringLiteral("Restaurant currency or timezone is invalid."));
        }
        EXPECT_EQ(state().selectedStore(), grill);
    }
}

TEST_F(AuthNotifierStoreSelectionTest, StoreListsRefreshAndTakeACreatedRestaurantLast)
{
    store->erase(StorageKeys::kelvraAccessToken); // no account token: retail stores only
    start(AuthState(AuthState::Fields{}));
    retail.onJson("GET", kPlatformUser, Json{{"data", platformUser()}});

    await(holder->refreshPlatformStores());
    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    ASSERT_EQ(state().unifiedStores().size(), 2);
    EXPECT_TRUE(state().restaurantStores().isEmpty());
    EXPECT_EQ(restaurant.requests().size(), 0);

    const UnifiedStore grill = restaurantEntry("12", "Reef Grill");
    const UnifiedStore renamed = restaurantEntry("12", "Reef Grill & Bar");
    holder->appendRestaurantStore(grill);
    holder->appendRestaurantStore(restaurantEntry("14", "Lagoon"));
    holder->appendRestaurantStore(renamed);
    holder->appendRestaurantStore(UnifiedStore::fromPlatformStore(platformStore("5", "X", "x")));

    QStringList names;
    for (const UnifiedStore &s : state().unifiedStores())
        names << s.name();
    EXPECT_EQ(names, (QStringList{"Male Mart", "Hulhu Shop", "Lagoon", "Reef Grill & Bar"}));
    ASSERT_EQ(state().restaurantStores().size(), 2);
    EXPECT_EQ(state().restaurantStores().last().name(), QStringLiteral("Reef Grill & Bar"));
}

TEST_F(AuthNotifierStoreSelectionTest, NotificationsStartForTheNewRetailStoreAfterTheClearAll)
{
    retail.onJson("POST", kExchange, scopedExchange("4", "male-mart", {"sell"}));
    const struct {
        const char *label;
        std::function<QCoro::Task<bool>(AuthNotifier &)> select;
    } cases[] = {
        {"entry of the joined list",
         [this](AuthNotifier &h) { return h.selectUnifiedStore(entry(0)); }},
        {"platform store",
         [](AuthNotifier &h) {
             return h.selectPlatformStore(signedInAccount().platformStores()[0]);
         }},
        {"store record",
         [](AuthNotifier &h) {
             return h.selectStore(
                 StoreModel({.id = "4", .name = "Male Mart", .slug = "male-mart"}));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        start(workingInHulhu());
        const int before = unreadPolls();

        ASSERT_TRUE(await(c.select(*holder)));

        // The poller of the new store's entries runs: one poll at once, then one a period.
        ASSERT_TRUE(waitUntil([&] { return unreadPolls() == before + 1; }));
        EXPECT_EQ(retail.requests("GET", kSelectionUnreadPath).last().header("x-store-id"), "4");
        const auto poller = container.read(notificationPollerProvider);
        EXPECT_TRUE(poller->isRunning());
        ASSERT_TRUE(waitUntil([&] { return poller->tasks().isIdle(); }));
        clock.advance(NotificationPoller::kInterval);
        ASSERT_TRUE(waitUntil([&] { return unreadPolls() == before + 2; }));
        ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
        EXPECT_TRUE(container.read(notificationLifecycleProvider)->isRegistered());
    }
}

TEST_F(AuthNotifierStoreSelectionTest, NotificationsStartForTheNewRestaurantAfterTheClearAll)
{
    start(workingInHulhu());
    restaurant.onJson("POST", kExchange, Json{{"data", {{"token", "rest-12"}}}});
    restaurant.onJson("GET", kCurrentStaff, Json{{"data", restaurantStaff()}});
    restaurant.onJson("GET", kRestaurantProfile,
                      Json{{"data", {{"id", 12}, {"currency", "MVR"}, {"timezone", "UTC"}}}});

    ASSERT_TRUE(await(holder->selectUnifiedStore(entry(2))));

    ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
    EXPECT_TRUE(container.read(notificationLifecycleProvider)->isRegistered());
    EXPECT_EQ(unreadPolls(), 0) << "a restaurant store has no retail feed";
}

TEST_F(AuthNotifierStoreSelectionTest, AnExchangeScopedToAnotherStoreFailsAndStoresNothingOfIt)
{
    start(workingInHulhu());
    retail.onJson("POST", kExchange,
                  Json{{"data",
                        {{"token", "token-13"},
                         {"user", userJson("u1", "Aisha Naseem")},
                         {"store", {{"id", "13"}, {"name", "Lagoon Store"}, {"slug", "lagoon"}}},
                         {"abilities", {"sell"}}}}});

    EXPECT_FALSE(await(holder->selectUnifiedStore(entry(0))));

    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    EXPECT_EQ(state().errorMessage(),
              QStringLiteral("The server did not authorize the selected store."));
    EXPECT_TRUE(state().permissions().isEmpty());
    EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("9"));
    EXPECT_EQ(store->value(StorageKeys::storeName), QStringLiteral("Hulhu Shop"));
    EXPECT_EQ(store->value(StorageKeys::storeSlug), QStringLiteral("hulhu"));
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("token-9"));
    EXPECT_FALSE(store->contains(StorageKeys::authTokenRetail));
}

TEST_F(AuthNotifierStoreSelectionTest, AStoreWithoutSlugWorksUnderTheAccountsOwnToken)
{
    const PlatformStore kiosk =
        PlatformStore::fromJson(Json{{"id", "5"}, {"name", "Kiosk"}, {"slug", ""}});
    start(workingInHulhu());

    ASSERT_TRUE(await(holder->selectPlatformStore(kiosk)));

    EXPECT_EQ(retail.count("POST", kExchange), 0);
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("account-token"));
    EXPECT_EQ(store->value(StorageKeys::authTokenRetail), QStringLiteral("account-token"));
    // What goes out for the new store carries the account's token, not Hulhu's.
    ASSERT_TRUE(waitUntil([&] { return unreadPolls() == 1; }));
    const RecordedRequest poll = retail.requests("GET", kSelectionUnreadPath).first();
    EXPECT_EQ(poll.header("x-store-id"), "5");
    EXPECT_EQ(poll.header("authorization"), "Bearer account-token");
    ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));

    // Without the account's token nothing could serve the new store: the selection fails.
    store->erase(StorageKeys::platformToken);
    start(workingInHulhu());
    EXPECT_FALSE(await(holder->selectPlatformStore(kiosk)));
    EXPECT_EQ(state().errorMessage(),
              QStringLiteral("Sign in with your account again to select this store."));
    EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("9"));
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("token-9"));
}

TEST_F(AuthNotifierStoreSelectionTest, AFailedSelectionPutsBackTheStaffAndSessionModeKeys)
{
    container.overrideProvider(clearAllCachesProvider, [](Ref &) -> ClearAllCaches {
        return []() -> QCoro::Task<> { throw AppException(QStringLiteral("Disk full")); };
    });
    start(workingInHulhu());
    staffKeysStored();

    EXPECT_FALSE(await(
        holder->selectStore(StoreModel({.id = "4", .name = "Male Mart", .slug = "male-mart"}))));

    EXPECT_EQ(state().errorMessage(), QStringLiteral("Disk full"));
    EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("9"));
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("token-9"));
    EXPECT_EQ(store->value(StorageKeys::staffId), QStringLiteral("st_1"));
    EXPECT_EQ(store->value(StorageKeys::staffName), QStringLiteral("Hassan"));
    EXPECT_EQ(store->value(StorageKeys::staffAbilities), QStringLiteral(R"(["orders:refund"])"));
    EXPECT_EQ(store->value(StorageKeys::retailSessionMode), QStringLiteral("shared"));
    EXPECT_EQ(store->value(StorageKeys::retailAccountLocked), QStringLiteral("true"));
}
