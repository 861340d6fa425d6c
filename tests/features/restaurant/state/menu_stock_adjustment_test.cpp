// A stock adjustment across a restaurant switch, over the real session holder and the
// restaurant client on loopback: after the switch nothing is sent and the adjustment says so;
// a send already under way is told as it ended, and cannot be retried for the new restaurant.

#include "features/restaurant/menu/state/menu_stock_adjustment.h"

#include "foundation/constants/storage_keys.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kStockSwitchPath = u"/api/v1/menu-items/I1/stock-adjustments"_s;

class MenuStockAdjustmentSwitchTest : public SessionHolderFixture {
protected:
    MenuStockAdjustmentSwitchTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        start(restaurantAt(u"21"_s));
    }

    static AuthState restaurantAt(const QString &id)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = id, .name = "Reef", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    void switchRestaurant()
    {
        store->set(StorageKeys::selectedRestaurantId, u"22"_s);
        holder->update([](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = u"22"_s, .name = "Cafe", .currency = u"MVR"_s});
        });
    }
};

} // namespace

TEST_F(MenuStockAdjustmentSwitchTest, NothingIsSentAfterASwitch)
{
    MenuStockAdjustmentController adjustment(container, u"I1"_s);
    int changes = 0;
    adjustment.onChanged = [&changes] { ++changes; };
    EXPECT_FALSE(adjustment.isLocked());
    switchRestaurant();
    EXPECT_GE(changes, 1) << "the dialog is told at once";
    EXPECT_EQ(adjustment.error(), MenuStockAdjustmentController::restaurantChangedMessage());
    EXPECT_TRUE(adjustment.isLocked());
    EXPECT_FALSE(adjustment.canSubmit());
    EXPECT_EQ(await(adjustment.submit(u"5"_s, u"Delivery"_s, false)),
              MenuStockAdjustmentStatus::restaurantChanged);
    EXPECT_EQ(adjustment.error(), u"Restaurant changed. Stock adjustment cancelled."_s);
    drainEvents();
    EXPECT_EQ(restaurant.count("POST", kStockSwitchPath), 0);
}

TEST_F(MenuStockAdjustmentSwitchTest, ASendUnderWayIsToldAndNotRetriedForTheNewRestaurant)
{
    restaurant.on("POST", kStockSwitchPath,
                  FakeResponse::json(200, Json{{"data", {{"id", "I1"}, {"stock_quantity", 3}}}})
                      .withDelay(90s));
    MenuStockAdjustmentController adjustment(container, u"I1"_s);
    auto sending = adjustment.submit(u"5"_s, u"Delivery"_s, false);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", kStockSwitchPath) == 1; }));
    switchRestaurant();
    EXPECT_TRUE(adjustment.isSubmitting());
    EXPECT_EQ(adjustment.error(), std::nullopt) << "told once the send has ended";
    clock.advance(61s);
    EXPECT_EQ(await(std::move(sending)), MenuStockAdjustmentStatus::uncertain);
    EXPECT_EQ(adjustment.error(),
              u"Adjustment result is uncertain. Restaurant changed. Stock adjustment cancelled."_s);
    EXPECT_TRUE(adjustment.isLocked());
    EXPECT_FALSE(adjustment.canSubmit());
    EXPECT_EQ(await(adjustment.submit(QString(), QString(), false)),
              MenuStockAdjustmentStatus::restaurantChanged);
    clock.advance(90s);
    drainEvents();
    EXPECT_EQ(restaurant.count("POST", kStockSwitchPath), 1);
}
