// When a restaurant screen loads: once after it is first shown, again after the chosen
// restaurant changes to another one, and not while it is hidden, for the same restaurant, or
// once it is gone; a screen that asks to load while hidden too still waits for the frame.

#include "features/restaurant/common/ui/restaurant_screen_loads.h"

#include "foundation/constants/storage_keys.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

class RestaurantScreenLoadsTest : public SessionHolderFixture {
protected:
    RestaurantScreenLoadsTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        screen = std::make_unique<QWidget>();
        screen->resize(200, 100);
    }

    void choose(const QString &id, const QString &name)
    {
        store->set(StorageKeys::selectedRestaurantId, id);
        holder->update([&](AuthState::Fields &fields) {
            fields.selectedStore = StoreModel({.id = id, .name = name});
        });
        drainEvents();
    }

    std::unique_ptr<QWidget> screen;
    int loads = 0;
};

TEST_F(RestaurantScreenLoadsTest, TheFirstLoadWaitsForTheFrameAndOnlyForAShownScreen)
{
    screen->show();
    loadSoon(screen.get(), WhenHidden::skip, [this] { ++loads; });
    EXPECT_EQ(loads, 0) << "not while the screen is being built";
    drainEvents();
    EXPECT_EQ(loads, 1);

    screen->hide();
    loadSoon(screen.get(), WhenHidden::skip, [this] { ++loads; });
    drainEvents();
    EXPECT_EQ(loads, 1) << "a hidden screen does not load";

    screen->show();
    loadSoon(screen.get(), WhenHidden::skip, [this] { ++loads; });
    screen.reset();
    drainEvents();
    EXPECT_EQ(loads, 1) << "a screen gone before the frame does not load";
}

TEST_F(RestaurantScreenLoadsTest, ALoadAskedForWhileHiddenWaitsForTheFrameAndTheScreen)
{
    loadSoon(screen.get(), WhenHidden::load, [this] { ++loads; });
    EXPECT_EQ(loads, 0) << "not while the screen is being built";
    drainEvents();
    EXPECT_EQ(loads, 1) << "a screen never shown loads all the same";

    loadSoon(screen.get(), WhenHidden::load, [this] { ++loads; });
    screen.reset();
    drainEvents();
    EXPECT_EQ(loads, 1) << "a screen gone before the frame does not load";
}

TEST_F(RestaurantScreenLoadsTest, AnotherRestaurantReloadsAShownScreenForAsLongAsItIsWatched)
{
    screen->show();
    Subscription watch = reloadOnRestaurantChange(container, screen.get(), [this] { ++loads; });
    drainEvents();
    EXPECT_EQ(loads, 0) << "watching alone loads nothing";

    choose(u"22"_s, u"Cafe"_s);
    EXPECT_EQ(loads, 1);
    choose(u"22"_s, u"Cafe"_s);
    EXPECT_EQ(loads, 1) << "the same restaurant again";

    screen->hide();
    choose(u"21"_s, u"Bistro"_s);
    EXPECT_EQ(loads, 1) << "a hidden screen does not load";

    screen->show();
    watch.close();
    choose(u"22"_s, u"Cafe"_s);
    EXPECT_EQ(loads, 1) << "no longer watched";
}

} // namespace
} // namespace kelvra::test
