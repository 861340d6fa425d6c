// One offline cash sale of the demo bistro from start to finish, as a cashier takes it on
// screen: readiness prepares while online, the till is forced offline, a dine-in order on a
// prepared table is opened through the order entry route, filled and sent, paid in cash through
// the payment sheet and the receipt dialog; the loopback receipt printer gets one drawer kick,
// the table turns dirty on the device, and on reconnect the sale uploads once and the local
// order gives way to the server's.

#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "features/restaurant/orders/ui/order_entry_menu_pane.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "features/restaurant/ui/order_payment_fixture.h"
#include "features/sync/state/sync_engine_provider.h"
#include "services/sync/sync_engine.h"
#include "support/json_fields.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/shell/sync_view_style.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantOfflineEndToEndTest : public OrderPaymentFixture {
protected:
    RestaurantOfflineEndToEndTest()
    {
        // The bistro's own currency, as the store list gives it.
        const AuthState till = restaurantTillSession();
        session->set(AuthState(
            {.status = till.status(),
             .user = till.user(),
             .selectedStore = StoreModel(
                 {.id = bistroId(), .name = u"Kelvra Demo Bistro"_s, .currency = u"MVR"_s}),
             .staff = till.staff(),
             .selectedStoreBackend = till.selectedStoreBackend()}));
        storeLoopbackPrinter(true);
        // Kept alive as the application root keeps them.
        m_readiness = container.listen(
            restaurantOfflineReadinessProvider,
            [](const RestaurantOfflineReadiness *, const RestaurantOfflineReadiness &) {});
        m_sync = container.listen(syncEngineProvider, [](const std::shared_ptr<SyncEngine> *,
                                                         const std::shared_ptr<SyncEngine> &) {});
    }
    ~RestaurantOfflineEndToEndTest() override
    {
        screen.reset();
        m_sync.close();
        m_readiness.close();
        waitUntil([] { return runningBackgroundTasks() == 0; });
    }

    // Order entry on `table` as the floor opens it: the named route pushed with the entry's
    // arguments, the page built by the registered restaurant screens.
    TableOrderScreen *openFromRoute(const TableModel &table)
    {
        const RestaurantOrderEntryArgs args{table, std::nullopt, std::nullopt};
        router->pushNamed(u"restaurantOrderEntry"_s, {{u"tableId"_s, table.id()}}, {}, args);
        ScreenRegistry registry;
        addRestaurantScreens(registry, container);
        QWidget *built = registry.registeredPages()(router->stack().back(), *router);
        screen.reset(qobject_cast<TableOrderScreen *>(built));
        EXPECT_TRUE(screen) << "the route builds the order screen";
        if (!screen) {
            delete built;
            return nullptr;
        }
        screen->resize(1280, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return !screen->state().showsProgress() &&
                   !container.read(restaurantMenuProvider).isLoading;
        }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    void tapItem(const QString &name)
    {
        QListView *grid = screen->menuPane()->grid();
        const QList<MenuItemModel> &items = screen->menuPane()->model()->items();
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).name() != name)
                continue;
            const QModelIndex index = screen->menuPane()->model()->index(row);
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(index).center());
            return;
        }
        ADD_FAILURE() << "no card " << name.toStdString();
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void setForcedOffline(bool forced)
    {
        // The switch of the connectivity indicator and the sync dialog.
        sync_view::setForcedOffline(container, forced);
        const auto connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline() == !forced; }));
    }
    // "METHOD path" of every request after the first `from` that is not a read.
    QStringList writesSince(qsizetype from) const
    {
        QStringList writes;
        const QList<RecordedRequest> all = restaurant.requests();
        for (qsizetype at = from; at < all.size(); ++at)
            if (all.at(at).method != "GET")
                writes << QString::fromLatin1(all.at(at).method) + u' ' + all.at(at).path;
        return writes;
    }
    std::optional<TableModel> deviceFloorTable(const QString &id)
    {
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (table.id() == id)
                return table;
        return std::nullopt;
    }

private:
    Subscription m_readiness;
    Subscription m_sync;
};

} // namespace

TEST_F(RestaurantOfflineEndToEndTest, ACashSaleTakenOfflineOnScreenKicksTheDrawerOnceAndUploadsOnce)
{
    // 1. Online, with the menu shown earlier (the device keeps its copy), offline readiness
    // downloads the bistro's offline configuration.
    await(container.notifier(restaurantMenuProvider)->loadMenus());
    ASSERT_FALSE(container.read(restaurantMenuProvider).items.isEmpty());
    const auto readiness = container.notifier(restaurantOfflineReadinessProvider);
    await(readiness->refresh());
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return readiness->isIdle(); }));
    const RestaurantOfflineReadiness ready = container.read(restaurantOfflineReadinessProvider);
    ASSERT_TRUE(ready.isReady()) << ready.message.value_or(u"?"_s).toStdString();
    EXPECT_EQ(ready.currency, u"MVR"_s);
    ASSERT_TRUE(storedContext());
    EXPECT_EQ((*storedContext())["session_id"], Json(kDrawerSession));

    // 2. Forced offline, a new dine-in order at T1 through the order entry route.
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    ASSERT_FALSE(t1->currentOrderId()) << "T1 is free";
    setForcedOffline(true);
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return readiness->isIdle(); }));
    ASSERT_TRUE(container.read(restaurantOfflineReadinessProvider).isReady())
        << "the prepared context outlives the connection";
    const qsizetype sentBeforeOffline = restaurant.requests().size();
    ASSERT_TRUE(openFromRoute(*t1));
    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(waitUntil([&] { return screen->state().order().has_value(); }));
    tapItem(u"Sparkling Water"_s);
    ASSERT_TRUE(waitUntil([&] {
        return screen->orderPane()->sendButton() &&
               screen->orderPane()->sendButton()->text() == u"Send 2 New Items"_s;
    }));
    const RestaurantOrderModel local = *screen->state().order();
    EXPECT_EQ(local.tableId(), t1->id());
    EXPECT_EQ(statusOf(local.id()), u"draft"_s) << "the engine keeps it as an offline draft";
    QTest::mouseClick(screen->orderPane()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<RestaurantOrderModel> order = screen->state().order();
        return order && order->items().size() == 2 && !order->hasUnsentItems() &&
               !screen->state().showsProgress();
    }));
    ASSERT_EQ(tickets->recorded.size(), 1);
    EXPECT_EQ(tickets->recorded.at(0).orderId, local.id());
    EXPECT_TRUE(tickets->recorded.at(0).offlineLocalSend) << "the kitchen send stays local";

    // Paid in cash on screen: the sheet takes only cash and the full balance.
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->offlineNoteLabel()->isVisible());
    EXPECT_TRUE(sheet->amountField()->isReadOnly());
    // 30.00 + 35.00, a taxable 10 % service charge, then 8 % tax.
    EXPECT_EQ(sheet->amountField()->text(), u"77.22"_s);
    type(sheet->cashReceivedField(), u"80"_s);
    EXPECT_EQ(sheet->changeLabel()->text(), u"Change MVR 2.78"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    RestaurantReceiptCompletionDialog *receipt = receiptDialog();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->titleLabel()->text(), u"Cash recorded on this device"_s);
    EXPECT_EQ(statusOf(local.id()), u"pending"_s);

    // 3. One drawer kick on the receipt printer, nothing else; the table is dirty here.
    ASSERT_TRUE(printer.waitForBytes(EscPosGenerator().openCashDrawer().size()));
    ASSERT_TRUE(waitUntil([&] { return receipt && !receipt->busy(); }));
    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
    EXPECT_EQ(EscPosGenerator().openCashDrawer().size(), 10);
    EXPECT_EQ(printer.receivedBytes(), EscPosGenerator().openCashDrawer());
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(notice(), std::nullopt);
    const std::optional<TableModel> onFloor = deviceFloorTable(t1->id());
    ASSERT_TRUE(onFloor);
    EXPECT_EQ(onFloor->status(), TableStatus::dirty);
    const std::optional<TableModel> stored =
        await(database->restaurantFloorPlanDao().getTable(t1->id()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status(), TableStatus::dirty);
    EXPECT_EQ(writesSince(sentBeforeOffline), QStringList())
        << "no write leaves the device while offline";

    // 4. Back online: the sale uploads once under its local id and the server's order replaces
    // the local one.
    setForcedOffline(false);
    ASSERT_TRUE(waitUntil([&] { return statusOf(local.id()) == u"synced"_s; }))
        << statusOf(local.id()).toStdString() << " " << messageOf(local.id()).toStdString();
    ASSERT_TRUE(waitUntil([] { return runningBackgroundTasks() == 0; }));
    EXPECT_EQ(uploadedRequestIds(), QStringList{local.id()});
    const Json body = restaurant.requests("POST", u"/api/v1/offline-sales"_s).at(0).json();
    EXPECT_EQ(fieldOf(body, "method"), "cash");
    EXPECT_EQ(fieldOf(body, "table_id"), t1->id().toStdString());
    EXPECT_EQ(fieldOf(body, "session_id"), Json(kDrawerSession));
    EXPECT_EQ(fieldOf(body, "expected_total"), Json(77.22));
    EXPECT_EQ(fieldOf(body, "cash_tendered"), Json(80.0));
    EXPECT_EQ(fieldOf(body, "items").size(), 2u);
    const std::optional<Json> synced = record(local.id());
    ASSERT_TRUE(synced);
    const QString serverId = json::toQString(fieldOf((*synced), "server_order_id"));
    EXPECT_TRUE(serverId.startsWith(u"srv-offline-"_s)) << serverId.toStdString();
    EXPECT_FALSE(await(database->restaurantOrderDao().getOrder(local.id())));
    const std::optional<RestaurantOrderModel> server =
        await(database->restaurantOrderDao().getOrder(serverId));
    ASSERT_TRUE(server);
    EXPECT_EQ(server->status(), RestaurantOrderStatus::completed);
    EXPECT_EQ(server->items().size(), 2);
    EXPECT_EQ(drawerKicks(), 1) << "the upload opens nothing";
}
