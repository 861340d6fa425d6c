// The restaurant's drawer kick after recorded cash: at most once per operation, written in the
// journal before the kick, and every problem a notice instead of a failure.

#include "features/restaurant/common/state/restaurant_drawer_service.h"

#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/closed_port.h"
#include "support/fake_spooler.h"

#include <gtest/gtest.h>

#include <future>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kDrawerNoticeStart = u"Cash operation is recorded. Drawer needs attention: "_s;

using RestaurantDrawerServiceTest = RestaurantOfflineTillFixture;

} // namespace

TEST_F(RestaurantDrawerServiceTest, APaymentOpensOnlyWhenThePrinterOpensOnPrintAndOnlyOnce)
{
    storeLoopbackPrinter(false);
    await(openDrawer(u"pay-1"_s));
    EXPECT_EQ(printer.connectionCount(), 0) << "nothing sent";
    EXPECT_EQ(drawerJournal(u"pay-1"_s), std::nullopt);
    EXPECT_EQ(notice(), std::nullopt);

    container.notifier(thermalPrinterProvider)
        ->configure(restaurantTillPrinter(printer.port(), true));
    await(openDrawer(u"pay-2"_s));
    ASSERT_TRUE(printer.waitForBytes(EscPosGenerator().openCashDrawer().size()));
    EXPECT_EQ(printer.receivedBytes(), EscPosGenerator().openCashDrawer());
    EXPECT_EQ(drawerJournal(u"pay-2"_s), u"submitted"_s);

    // Once per operation: the second call is a silent no-op.
    await(openDrawer(u"pay-2"_s));
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(notice(), std::nullopt);
}

TEST_F(RestaurantDrawerServiceTest, ANoSaleOpensWhateverTheSwitchSaysButNeedsAPrinter)
{
    await(openDrawer(u"nosale-1"_s, true));
    EXPECT_EQ(notice(), kDrawerNoticeStart + u"Bad state: Configure the receipt printer first."_s);
    EXPECT_EQ(drawerJournal(u"nosale-1"_s), std::nullopt);

    container.notifier(restaurantHardwareNoticeProvider)->clear();
    container.notifier(thermalPrinterProvider)
        ->configure(restaurantTillPrinter(printer.port(), false));
    await(openDrawer(u"nosale-2"_s, true));
    ASSERT_TRUE(printer.waitForBytes(EscPosGenerator().openCashDrawer().size()));
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(drawerJournal(u"nosale-2"_s), u"submitted"_s);
    EXPECT_EQ(notice(), std::nullopt);
}

TEST_F(RestaurantDrawerServiceTest, AFailedKickIsNeverRepeatedForTheSameOperation)
{
    ClosedPort unreachable;
    storePrinter(restaurantTillPrinter(unreachable.port(), true));
    await(openDrawer(u"sale-1"_s));
    EXPECT_EQ(drawerJournal(u"sale-1"_s), u"sending"_s);
    const QString printerError =
        container.notifier(thermalPrinterProvider)->state().error.value_or(QString());
    ASSERT_FALSE(printerError.isEmpty());
    EXPECT_EQ(notice(), kDrawerNoticeStart + u"Bad state: "_s + printerError);

    // The printer is back, but this operation's drawer was already attempted.
    container.notifier(thermalPrinterProvider)
        ->configure(restaurantTillPrinter(printer.port(), true));
    await(openDrawer(u"sale-1"_s));
    EXPECT_EQ(notice(),
              kDrawerNoticeStart +
                  u"Bad state: A drawer command was already attempted. Check the physical drawer; "
                  u"do not repeat payment."_s);
    EXPECT_EQ(printer.connectionCount(), 0);
    EXPECT_EQ(drawerJournal(u"sale-1"_s), u"sending"_s);
}

TEST_F(RestaurantDrawerServiceTest, APrinterThatTakesTheKickAndNeverAnswersIsGivenUpOn)
{
    FakeSpooler spooler;
    std::promise<void> release;
    spooler.writeGate = release.get_future().share();
    spooler.queues = {{"Bar", "USB004"}};
    container.overrideProvider(thermalPrinterProvider, [&](Ref &) {
        return std::make_shared<ThermalPrinterNotifier>(clock, spooler);
    });
    ThermalPrinterConfig queue;
    queue.name = u"Bar printer"_s;
    queue.connectionType = PrinterConnectionType::usb;
    queue.address = u"Bar"_s;
    queue.openDrawerOnPrint = true;
    storePrinter(queue);

    QCoro::Task<> opening = openDrawer(u"pay-3"_s);
    ASSERT_TRUE(waitUntil([&] { return spooler.calls().contains(u"write 10"_s); }));
    clock.advance(std::chrono::milliseconds(7999));
    drainEvents();
    EXPECT_EQ(notice(), std::nullopt) << "still waiting for the printer";
    clock.advance(std::chrono::milliseconds(1));
    await(std::move(opening));
    EXPECT_EQ(notice(), kDrawerNoticeStart +
                            u"Bad state: Drawer command failed. Check the physical drawer."_s);
    EXPECT_EQ(drawerJournal(u"pay-3"_s), u"sending"_s);

    release.set_value();
    workThreadPool().waitForDone();
    drainEvents();
}

TEST_F(RestaurantDrawerServiceTest, ARestaurantSwitchedMidwaySendsNothing)
{
    storeLoopbackPrinter(true);
    // The stored printer is in place before the call, so the journal read is its first wait.
    ASSERT_TRUE(waitUntil([&] { return container.read(printerSettingsInitProvider).hasValue(); }));
    QCoro::Task<> opening = openDrawer(u"sale-2"_s);
    session->set(restaurantTillSession("22"));
    await(std::move(opening));
    EXPECT_EQ(notice(),
              kDrawerNoticeStart + u"Bad state: Restaurant changed. No drawer command was sent."_s);
    EXPECT_EQ(drawerJournal(u"sale-2"_s), std::nullopt);
    EXPECT_EQ(printer.connectionCount(), 0);

    // No restaurant at all.
    session->set(AuthState(AuthState::Fields{}));
    container.notifier(restaurantHardwareNoticeProvider)->clear();
    await(openDrawer(u"sale-3"_s));
    EXPECT_EQ(notice(),
              kDrawerNoticeStart + u"Bad state: Restaurant changed after recording cash."_s);
}

} // namespace kelvra::test
