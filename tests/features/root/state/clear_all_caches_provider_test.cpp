// The clear-all: what it forgets, what survives, and which entries it discards.

#include "session/clear_all_caches_provider.h"

// The records first: the table rows' own hash functions must not hide Qt's from them.
#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/database_probe.h"
#include "data/repositories/app_config_repository.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/location_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/notifications/state/notification_provider.h"
#include "features/root/state/app_config_provider.h"
#include "features/root/state/app_config_refresh_schedule.h"
#include "foundation/state/provider_container.h"
#include "services/notification_poller.h"
#include "session/entries/current_version_provider.h"
#include "session/entries/location_repository_provider.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "storage/secure_storage_provider.h"
#include "support/failure_of.h"
#include "support/log_capture.h"
#include "support/session_restore_fixture.h"
#include "support/stored_catalogue.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class ClearAllCachesTest : public SessionRestoreFixture {
protected:
    ClearAllCachesTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "R"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {}

    std::shared_ptr<AppDatabase> database() { return container.read(databaseProvider); }
    std::optional<QString> cached(const QString &key)
    {
        return await(database()->cacheDao().get(key));
    }
    void sql(const QString &statement)
    {
        await(database()->run([statement](SqliteConnection &c) { c.execute(statement); }));
    }
    void clearAll() { await(container.read(clearAllCachesProvider)()); }

    std::shared_ptr<TestAuthNotifier> session;
};

TEST_F(ClearAllCachesTest, ForgetsTheStoreAndKeepsTheDeviceAndTheOutbox)
{
    const QStringList removed = {
        "locations",        "inventory_loc1",   "inventory_loc2",
        "receipt_settings", "barcode_settings", "barcode_settings_overrides",
        "held_orders",      "persisted_cart",   "open_carts_v1",
        "products_all",     "collections",      "collection_products_c1",
        "invoice_settings"};
    const QStringList kept = {"app_theme_mode", "thermal_printer_config",
                              "receipt_settings_retail_s1", "restaurant_offline_sale_r1_o1"};
    for (const QString &key : removed + kept)
        await(database()->cacheDao().set(key, "{}"));
    sql("INSERT INTO products (id, sku, name, price_in_cents) VALUES (1, 'A', 'Apple', 100)");
    storeCatalogue(
        *database(),
        Json::array(
            {Json{{"id", "p1"},
                  {"title", "Apple"},
                  {"variants",
                   Json::array({Json{{"id", "v1"}, {"title", "Default"}, {"barcode", "B1"}}})}}}),
        productCatalogueOwner(StoreBackend::retail, QStringLiteral("s1")));
    sql("INSERT INTO customers (id, first_name, email, sync_status) "
        "VALUES (1, 'Ann', 'ann@example.com', 'pending')");
    await(database()->syncQueueDao().enqueue("order", "local-1", "create", "{}"));
    seed({{"staff_cache", "{}"},
          {"staff_cache_attempts", "3"},
          {"selected_location_id", "loc1"},
          {"auth_token", "tok"},
          {"store_id", "s1"}});
    LogCapture log("kelvra.ClearCaches");

    clearAll();

    for (const QString &key : removed)
        EXPECT_FALSE(cached(key).has_value()) << key.toStdString();
    for (const QString &key : kept)
        EXPECT_TRUE(cached(key).has_value()) << key.toStdString();
    EXPECT_EQ(rowCount(*database(), "products"), "0");
    // The store's catalogue stays for its next session; another store's finds it dropped.
    EXPECT_EQ(rowCount(*database(), "catalogue_products"), "1");
    EXPECT_EQ(rowCount(*database(), "catalogue_codes"), "1");
    EXPECT_EQ(cached("catalogue_owner"), QStringLiteral("retail:s1"));
    EXPECT_EQ(rowCount(*database(), "customers"), "0");
    EXPECT_EQ(await(database()->syncQueueDao().getPendingItems()).size(), 1u);
    for (const char *key : {"staff_cache", "staff_cache_attempts", "selected_location_id"})
        EXPECT_FALSE(store->contains(key)) << key;
    EXPECT_EQ(store->value("auth_token"), "tok") << "the session itself is sign-out's to end";
    EXPECT_EQ(store->value("store_id"), "s1");
    EXPECT_EQ(log.entries(), (QStringList{"[ClearCaches] Starting cache clear...",
                                          "[ClearCaches] Cleared store-scoped repository and "
                                          "local caches",
                                          "[ClearCaches] Cleared selected location",
                                          "[ClearCaches] Invalidated all providers"}));
}

TEST_F(ClearAllCachesTest, DiscardsTheStoreScopedEntriesOnly)
{
    const auto poller = container.read(notificationPollerProvider);
    const auto locations = container.read(locationRepositoryProvider);
    const auto products = container.read(productRepositoryProvider);
    await(database()->cacheDao().set("products_all", "[]"));
    const auto selected = container.notifier(selectedLocationProvider);
    const auto repository = container.read(authRepositoryProvider);
    const auto db = database();
    const auto schedule = container.read(appConfigRefreshScheduleProvider);
    poller->start();
    ASSERT_TRUE(poller->isRunning());

    clearAll();

    EXPECT_FALSE(poller->isRunning());
    EXPECT_NE(container.read(notificationPollerProvider), poller);
    EXPECT_NE(container.read(locationRepositoryProvider), locations);
    EXPECT_NE(container.read(productRepositoryProvider), products);
    EXPECT_FALSE(cached("products_all").has_value()) << "the built repository cleared it";
    EXPECT_NE(container.notifier(selectedLocationProvider), selected);
    EXPECT_EQ(container.notifier(authProvider), session);
    EXPECT_EQ(container.read(authRepositoryProvider), repository);
    EXPECT_EQ(database(), db);
    EXPECT_EQ(container.read(appConfigRefreshScheduleProvider), schedule);
}

TEST(ClearAllCachesTags, StoreScopedEntriesCarryTheTagAndTheSessionDoesNot)
{
    const auto tagged = [](const auto &provider) {
        return provider.options().tags.contains(QString::fromLatin1(kStoreScopedTag));
    };
    EXPECT_TRUE(tagged(appConfigRepositoryProvider));
    EXPECT_TRUE(tagged(appConfigProvider));
    EXPECT_TRUE(tagged(currentVersionProvider));
    EXPECT_TRUE(tagged(locationRepositoryProvider));
    EXPECT_TRUE(tagged(productRepositoryProvider));
    EXPECT_TRUE(tagged(locationsProvider));
    EXPECT_TRUE(tagged(selectedLocationProvider));
    EXPECT_TRUE(tagged(notificationRepositoryProvider));
    EXPECT_TRUE(tagged(notificationPollerProvider));
    EXPECT_TRUE(tagged(notificationLifecycleProvider));
    EXPECT_TRUE(tagged(notificationFeedProvider));
    EXPECT_TRUE(tagged(unreadCountProvider));
    EXPECT_TRUE(tagged(arrivalsProvider));
    EXPECT_TRUE(tagged(pushPreferenceProvider));

    EXPECT_FALSE(tagged(authProvider));
    EXPECT_FALSE(tagged(authRepositoryProvider));
    EXPECT_FALSE(tagged(databaseProvider));
    EXPECT_FALSE(tagged(secureStorageProvider));
    EXPECT_FALSE(tagged(appConfigRefreshScheduleProvider));
    EXPECT_FALSE(tagged(clearAllCachesProvider));
}

TEST_F(ClearAllCachesTest, StopsAtTheFirstFailingStepAndRaisesIt)
{
    await(database()->cacheDao().set("persisted_cart", "{}"));
    seed({{"staff_cache", "{}"}, {"selected_location_id", "loc1"}});
    const auto locations = container.read(locationRepositoryProvider);
    store->failAll();

    const std::exception_ptr error = failureOf(container.read(clearAllCachesProvider)());
    EXPECT_NE(error, nullptr);
    EXPECT_FALSE(cached("persisted_cart").has_value()) << "steps done stay done";
    store->recover();
    EXPECT_EQ(store->value("selected_location_id"), "loc1") << "later steps never ran";
    EXPECT_EQ(container.read(locationRepositoryProvider), locations);
}

TEST_F(ClearAllCachesTest, LeavesTheEmptyCartSavedAndKeepsTheCartHolder)
{
    const auto cart = container.notifier(cartProvider);
    await(cart->hydrated());
    cart->addCustomItem({}, 2, false, {}, true, Money::fromReal(4.0), "Wrap");
    await(cart->flushPersist());

    clearAll();
    await(cart->flushPersist());

    EXPECT_EQ(container.notifier(cartProvider), cart);
    EXPECT_TRUE(cart->state().isEmpty());
    const auto saved = cached("persisted_cart");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(cartStateFromMap(json::parse(*saved)), CartState());
}

} // namespace
