// The till's road of an offline cash sale: recorded first, then the drawer, once; the receipt
// printed from the record without opening the drawer again.

#include "features/restaurant/offline/state/restaurant_offline_cashout.h"

#include "features/restaurant/state/restaurant_offline_till_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

using RestaurantOfflineCashoutTest = RestaurantOfflineTillFixture;

} // namespace

TEST_F(RestaurantOfflineCashoutTest, TheDrawerOpensOnceAndOnlyAfterTheSaleIsRecorded)
{
    storeLoopbackPrinter(true);
    const RestaurantOrderModel draft = sentDraftOf2770();

    // Refused by the engine: nothing recorded, the drawer untouched.
    EXPECT_EQ(
        stateError(collectOfflineCash(container, draft, Money::fromCents(2770),
                                      Money::fromCents(2999), Money::fromCents(230))),
        u"Offline cash must settle the full balance, with sufficient cash for payment and tip."_s);
    EXPECT_EQ(printer.connectionCount(), 0);
    EXPECT_EQ(drawerJournal(draft.id()), std::nullopt);

    const RestaurantOrderModel completed = await(collectOfflineCash(
        container, draft, Money::fromCents(2770), Money::fromCents(3000), Money::fromCents(230)));
    EXPECT_EQ(completed.status(), RestaurantOrderStatus::completed);
    EXPECT_EQ(statusOf(draft.id()), u"pending"_s);
    ASSERT_TRUE(printer.waitForBytes(EscPosGenerator().openCashDrawer().size()));
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(drawerJournal(draft.id()), u"submitted"_s);
    EXPECT_EQ(notice(), std::nullopt);

    // Completing it again takes no cash and opens nothing.
    EXPECT_EQ(stateError(collectOfflineCash(container, completed, Money::fromCents(2770),
                                            Money::fromCents(3000), Money::fromCents(230))),
              u"Cash is already recorded or this is not a local order."_s);
    EXPECT_EQ(drawerKicks(), 1);
}

TEST_F(RestaurantOfflineCashoutTest, TheReceiptPrintsFromTheRecordWithoutAKick)
{
    storeLoopbackPrinter(true);
    const RestaurantOrderModel draft = sentDraftOf2770();
    ASSERT_TRUE(await(printOfflineReceipt(container, draft, true)))
        << container.notifier(thermalPrinterProvider)
               ->state()
               .error.value_or(QString())
               .toStdString();
    ASSERT_TRUE(waitUntil([&] { return !printer.receivedBytes().isEmpty(); }));
    EXPECT_EQ(drawerKicks(), 0) << "a guest check opens no drawer";

    const RestaurantOrderModel completed = await(collectOfflineCash(
        container, draft, Money::fromCents(2770), Money::fromCents(3000), Money::fromCents(230)));
    ASSERT_TRUE(waitUntil([&] { return drawerKicks() == 1; }));
    const qsizetype before = printer.receivedBytes().size();
    ASSERT_TRUE(await(printOfflineReceipt(container, completed, false)));
    ASSERT_TRUE(waitUntil([&] { return printer.receivedBytes().size() > before; }));
    EXPECT_EQ(drawerKicks(), 1) << "the store's open-drawer setting does not open it again";

    EXPECT_EQ(stateError(printOfflineReceipt(container, newOrder(), true)),
              u"Offline draft is unavailable."_s);
}

} // namespace kelvra::test
