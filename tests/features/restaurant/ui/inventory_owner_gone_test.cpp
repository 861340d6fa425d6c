// The inventory hub and the food-safety screen destroyed while one of their dialogs is open,
// or while the write a dialog started is still in flight, over the demo bistro on loopback:
// Qt takes each dialog down with its screen once, the flow that awaited it stops without
// touching it, and nothing is said on a screen that is gone.

#include "features/restaurant/inventory/ui/food_safety_screen.h"
#include "features/restaurant/inventory/ui/inventory_hub_dialogs.h"
#include "features/restaurant/inventory/ui/inventory_hub_screen.h"
#include "features/restaurant/inventory/ui/purchase_order_dialogs.h"
#include "features/restaurant/ui/screen_gone_fixture.h"
#include "support/demo_routes.h"
#include "ui_common/date_range_dialog.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class InventoryOwnerGoneTest : public ScreenGoneFixture {
protected:
    InventoryOwnerGoneTest()
    {
        registerDemoRestaurantInventoryRoutes(restaurant);
        registerDemoRestaurantFoodSafetyRoutes(restaurant);
        startBistro();
    }
    static int shownRow(InventoryHubScreen *hub, InventoryHubScreen::Tab tab, const QString &title)
    {
        InventoryFilterProxy *filter = hub->filter(tab);
        for (int row = 0; row < filter->rowCount(); ++row)
            if (filter->index(row, 0).data(ServiceBoardModel::titleRole).toString() == title)
                return row;
        return -1;
    }
};

} // namespace

TEST_F(InventoryOwnerGoneTest, AHubThatGoesWhileADialogIsOpenTakesItDownOnce)
{
    using Hub = InventoryHubScreen;
    struct Case {
        const char *name;
        std::function<QDialog *(Hub *)> open;
    };
    const auto openDraft = [](Hub *hub) {
        hub->tabs()->setCurrentIndex(Hub::ordersTab);
        waitUntil([hub] { return shownRow(hub, Hub::ordersTab, u"PO #PO-0502"_s) >= 0; });
        hub->openCard(Hub::ordersTab, shownRow(hub, Hub::ordersTab, u"PO #PO-0502"_s));
        return screenGoneAwaitDialog<PurchaseOrderDetailsDialog>();
    };
    const Case cases[] = {
        {"stock adjust",
         [](Hub *hub) {
             hub->chooseStep(Hub::stockTab, shownRow(hub, Hub::stockTab, u"Tomatoes"_s),
                             Hub::adjustStep);
             return screenGoneAwaitDialog<InventoryAdjustDialog>();
         }},
        {"stock history",
         [](Hub *hub) {
             hub->chooseStep(Hub::stockTab, shownRow(hub, Hub::stockTab, u"Tomatoes"_s),
                             Hub::historyStep);
             return screenGoneAwaitDialog<InventoryReportDialog>();
         }},
        {"count",
         [](Hub *hub) {
             hub->countButton()->click();
             return screenGoneAwaitDialog<InventoryCountDialog>();
         }},
        {"variance range",
         [](Hub *hub) {
             hub->varianceButton()->click();
             return screenGoneAwaitDialog<DateRangeDialog>();
         }},
        {"variance report",
         [](Hub *hub) {
             hub->varianceButton()->click();
             screenGoneAwaitDialog<DateRangeDialog>()->accept();
             return screenGoneAwaitDialog<InventoryReportDialog>();
         }},
        {"ingredient editor",
         [](Hub *hub) {
             hub->newButton(Hub::ingredientsTab)->click();
             return screenGoneAwaitDialog<InventoryEntityDialog>();
         }},
        {"supplier editor",
         [](Hub *hub) {
             hub->newButton(Hub::suppliersTab)->click();
             return screenGoneAwaitDialog<InventoryEntityDialog>();
         }},
        {"waste",
         [](Hub *hub) {
             hub->newButton(Hub::wasteTab)->click();
             return screenGoneAwaitDialog<InventoryWasteDialog>();
         }},
        {"purchase order details", openDraft},
        {"purchase order header over its details",
         [openDraft](Hub *hub) {
             openDraft(hub)->stepButton(PurchaseOrderStep::editDetails)->click();
             return screenGoneAwaitDialog<PurchaseOrderHeaderDialog>();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Hub *hub = show<Hub>();
        QPointer<QDialog> dialog = c.open(hub);
        ASSERT_FALSE(dialog.isNull());
        destroyScreen();
        EXPECT_TRUE(dialog.isNull()) << "gone with its hub";
        EXPECT_EQ(screenGoneShownDialog<QDialog>(), nullptr);
        EXPECT_FALSE(saidAnything());
    }
}

TEST_F(InventoryOwnerGoneTest, AHubThatGoesWhileAnAdjustmentIsSentSaysNothing)
{
    using Hub = InventoryHubScreen;
    holdBack("POST", u"/api/v1/inventory/adjust"_s);
    Hub *hub = show<Hub>();
    hub->chooseStep(Hub::stockTab, shownRow(hub, Hub::stockTab, u"Tomatoes"_s), Hub::adjustStep);
    auto *dialog = screenGoneAwaitDialog<InventoryAdjustDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->deltaField()->setText(u"-2"_s);
    dialog->reasonField()->setText(u"Bruised"_s);
    dialog->confirmButton()->click();
    waitUntil([this] { return restaurant.count("POST", u"/api/v1/inventory/adjust"_s) == 1; });
    ASSERT_EQ(restaurant.count("POST", u"/api/v1/inventory/adjust"_s), 1);

    destroyScreen();
    EXPECT_FALSE(saidAnything()) << "the outcome of a write whose hub is gone is not shown";
}

TEST_F(InventoryOwnerGoneTest, AFoodSafetyScreenThatGoesWhileItsDialogIsOpenOrItsWriteRunsIsSafe)
{
    using Tab = FoodSafetyScreen::Tab;
    struct Case {
        const char *name;
        std::function<QDialog *(FoodSafetyScreen *)> open;
        // Fills and confirms the dialog, so its write is in flight when the screen goes.
        std::function<void(QDialog *)> send;
    };
    const auto quarantine = [](FoodSafetyScreen *screen) -> QDialog * {
        ServiceBoardModel *model = screen->page(Tab::expiringTab).model;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->row(row).title == u"Chicken breast"_s)
                screen->quarantine(Tab::expiringTab, row);
        return screenGoneAwaitDialog<FoodSafetyQuarantineDialog>();
    };
    const auto log = [](FoodSafetyScreen *screen) -> QDialog * {
        screen->logButton()->click();
        return screenGoneAwaitDialog<FoodSafetyTemperatureDialog>();
    };
    const auto sendQuarantine = [](QDialog *shown) {
        auto *dialog = static_cast<FoodSafetyQuarantineDialog *>(shown);
        dialog->reasonField()->setText(u"Seal broken"_s);
        dialog->quarantineButton()->click();
    };
    const Case cases[] = {
        {"quarantine open", quarantine, {}},
        {"temperature log open", log, {}},
        {"quarantine sent", quarantine, sendQuarantine},
    };
    holdBack("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FoodSafetyScreen *shown = show<FoodSafetyScreen>();
        QPointer<QDialog> dialog = c.open(shown);
        ASSERT_FALSE(dialog.isNull());
        if (c.send) {
            const int before =
                restaurant.count("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s);
            c.send(dialog);
            waitUntil([this, before] {
                return restaurant.count("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s) >
                       before;
            });
            EXPECT_FALSE(dialog.isNull()) << "held by its flow while the write runs";
        }
        destroyScreen();
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(screenGoneShownDialog<QDialog>(), nullptr);
    }
}
