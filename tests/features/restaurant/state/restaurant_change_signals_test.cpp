// A change the kitchen setup makes reaches the offline readiness through the setup signal: the
// real readiness holder, offline engine and kitchen station controller over the bistro's demo
// routes on loopback, a temporary database, the in-memory secure store and the fake clock.

#include "features/restaurant/common/state/restaurant_change_signals_provider.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "features/restaurant/settings/state/preparation_setup_controller.h"
#include "foundation/utils/async/background_task.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kSignalsTestConfigPath = u"/api/v1/offline-sales/config"_s;

class RestaurantChangeSignalsTest : public SessionHolderFixture {
protected:
    RestaurantChangeSignalsTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
    }
    ~RestaurantChangeSignalsTest() override
    {
        m_readiness.close();
        waitUntil([] { return runningBackgroundTasks() == 0; });
    }

    // Signed in as the bistro's staff member, the readiness kept alive as the root keeps it and
    // past its first download.
    void signInReady()
    {
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .user = UserModel({.id = "1001", .name = "Demo Owner"}),
             .selectedStore =
                 StoreModel({.id = "21", .name = "Kelvra Demo Bistro", .currency = "MVR"}),
             .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath Zahir"}),
             .selectedStoreBackend = StoreBackend::restaurant}));
        m_readiness = container.listen(
            restaurantOfflineReadinessProvider,
            [](const RestaurantOfflineReadiness *, const RestaurantOfflineReadiness &) {});
        settle();
        ASSERT_TRUE(container.read(restaurantOfflineReadinessProvider).isReady());
        ASSERT_EQ(configReads(), 1);
    }
    void settle()
    {
        drainEvents();
        ASSERT_TRUE(waitUntil(
            [this] { return container.notifier(restaurantOfflineReadinessProvider)->isIdle(); }));
    }
    int configReads() const { return restaurant.count("GET", kSignalsTestConfigPath); }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"change_signals.sqlite"_s));

private:
    Subscription m_readiness;
};

} // namespace

TEST_F(RestaurantChangeSignalsTest, AStationRoutingSaveDownloadsTheOfflineContextAgain)
{
    signInReady();
    PreparationSetupController controller(container);
    await(controller.afterRoutingSaved());
    settle();
    EXPECT_EQ(configReads(), 2) << "the routing feeds the prepared context";
    EXPECT_TRUE(container.read(restaurantOfflineReadinessProvider).isReady());
}

TEST_F(RestaurantChangeSignalsTest, TheSetupSignalMakesNoReadinessOfItsOwn)
{
    // Nothing prepared for offline work is there to refresh before the root keeps it.
    container.notifier(restaurantSetupChangedProvider)->bump();
    EXPECT_FALSE(container.exists(restaurantOfflineReadinessProvider));
    EXPECT_EQ(configReads(), 0);
}
