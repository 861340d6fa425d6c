// The floor plan repository's entry: over the connectivity service's combined test (the
// forced-offline switch refuses table actions before any request), store-scoped, and its
// memory emptied by the clear-all.

#include "session/entries/floor_plan_repository_provider.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "session/clear_all_caches_provider.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class FloorPlanRepositoryProviderTest : public SessionHolderFixture {
protected:
    FloorPlanRepositoryProviderTest()
    {
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"floor_repository.sqlite"_s));
};

} // namespace

TEST_F(FloorPlanRepositoryProviderTest, ForcedOfflineRefusesBussingAndTheClearAllEmptiesMemory)
{
    EXPECT_TRUE(
        floorPlanRepositoryProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    restaurant.onJson(
        "GET", u"/api/v1/tables"_s,
        Json{{"data",
              Json::array({Json{
                  {"id", "T1"}, {"name", "T1"}, {"floor_plan_id", "F1"}, {"status", "dirty"}}})}});
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(
        waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    const auto repository = container.read(floorPlanRepositoryProvider);
    EXPECT_EQ(await(repository->getTables(u"F1"_s)).size(), 1);

    connectivity->setForcedOffline(true);
    restaurant.clearRequests();
    try {
        await(repository->busTable(u"T1"_s));
        ADD_FAILURE() << "bussed offline";
    } catch (const FloorPlanStateError &error) {
        EXPECT_EQ(error.message(), u"Bussing a table requires an online connection"_s);
        EXPECT_STREQ(error.what(), "Bad state: Bussing a table requires an online connection");
    }
    EXPECT_TRUE(restaurant.requests().isEmpty());
    // Offline the memory still answers.
    EXPECT_EQ(await(repository->getTables(u"F1"_s)).size(), 1);

    await(container.read(clearAllCachesProvider)());

    // The old instance's memory is gone; the device's row, kept across stores, answers.
    EXPECT_NE(container.read(floorPlanRepositoryProvider), repository);
    await(database->run([](SqliteConnection &c) {
        c.execute(u"UPDATE restaurant_tables SET name = 'from the row'"_s);
    }));
    EXPECT_EQ(await(repository->getTables(u"F1"_s)).value(0).name(), u"from the row"_s);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}
