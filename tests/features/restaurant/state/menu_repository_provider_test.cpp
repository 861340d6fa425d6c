// The menu repository's entry: over the restaurant client and the connectivity service's
// combined test, store-scoped, and its memory emptied by the clear-all.

#include "session/entries/menu_repository_provider.h"

// The records first: the table rows' own hash functions must not hide Qt's from them.
#include "features/auth/state/auth_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/connectivity_service.h"
#include "session/clear_all_caches_provider.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class MenuRepositoryProviderTest : public SessionRestoreFixture {
protected:
    MenuRepositoryProviderTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "r1", .name = "R"}),
                                          .selectedStoreBackend = StoreBackend::restaurant})))
    {}

    std::shared_ptr<TestAuthNotifier> session;
};

TEST_F(MenuRepositoryProviderTest, ReadsWhileOnlineAndForgetsItsMemoryOnTheClearAll)
{
    EXPECT_TRUE(
        menuRepositoryProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    restaurant.onJson(
        "GET", "/api/v1/menus",
        Json{{"data", Json::array({Json{{"id", "M1"}, {"name", "Lunch"}, {"type", "lunch"}}})}});
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(
        waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    const auto repository = container.read(menuRepositoryProvider);

    connectivity->setForcedOffline(true);
    EXPECT_TRUE(await(repository->getMenus("r1")).isEmpty());
    EXPECT_EQ(restaurant.count("GET", "/api/v1/menus"), 0);
    connectivity->setForcedOffline(false);
    EXPECT_EQ(await(repository->getMenus("r1")).value(0).typeWire(), "lunch");
    EXPECT_EQ(restaurant.count("GET", "/api/v1/menus"), 1);

    // The stored row told apart from the memory of the answer.
    await(container.read(databaseProvider)->run([](SqliteConnection &c) {
        c.execute(QStringLiteral("UPDATE restaurant_menus SET name = 'Lunch (stored)'"));
    }));
    await(container.read(clearAllCachesProvider)());

    // The old instance's memory is gone; the rows, kept across stores, answer.
    const QList<RestaurantMenuModel> after = await(repository->localMenus("r1"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].name(), "Lunch (stored)");
    EXPECT_EQ(after[0].typeWire(), "lunch") << "kept with the row";
    EXPECT_NE(container.read(menuRepositoryProvider), repository);
}

} // namespace
