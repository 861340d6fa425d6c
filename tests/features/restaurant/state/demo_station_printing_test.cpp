// A send from a table of the demo bistro, as its register is set up with a Bar printer and a
// Kitchen printer on loopback TCP: the order, its lines and the kitchen tickets come from the
// demo backend, the tickets go through the session's own preparation print service, and each
// printer's socket keeps the ESC/POS bytes it was sent.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/database/database_provider.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_fixture.h"
#include "session/auth_state.h"
#include "support/demo_printers.h"
#include "support/fake_network_state_source.h"
#include "support/fake_restaurant_printing.h"
#include "support/raw_tcp_fake.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoStationPrintingTest : public RestaurantOfflineFixture {
protected:
    DemoStationPrintingTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
        repository = std::make_shared<RestaurantOrderRepository>(
            std::make_shared<RestaurantOrderApi>(restaurantClient()), database, [] { return true; },
            restaurantOfflineDraftsOf(engine), clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(networkStateSourceProvider, [](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(
                std::make_shared<FakeNetworkStateSource>(
                    QList<ConnectionKind>{ConnectionKind::wired}));
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
        container.overrideProvider(isOnlineProvider, [](Ref &) { return true; });
        container.overrideProvider(restaurantOrderRepositoryProvider,
                                   [this](Ref &) { return repository; });
        container.overrideProvider(restaurantOfflineSalesProvider,
                                   [this](Ref &) { return engine; });
        container.overrideProvider(
            restaurantDocumentServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantDocumentService> { return documents; });
        overrideAuth(container,
                     AuthState({.status = AuthStatus::staffLoggedIn,
                                .selectedStore = StoreModel(
                                    {.id = bistroId(), .name = u"Bistro"_s, .currency = u"MVR"_s}),
                                .staff = StaffModel(
                                    {.id = demo::bistroStaffId(601), .name = u"Fathimath Zahir"_s}),
                                .selectedStoreBackend = StoreBackend::restaurant}));
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    }

    // The register's printer assignments, as the kitchen stations page stores them.
    void assignPrinters()
    {
        const auto printer = [](const char *station, const char *name, quint16 port) {
            PreparationPrinterDestination destination;
            destination.stationId = QString::fromLatin1(station);
            destination.stationName = QString::fromLatin1(name);
            destination.address = u"127.0.0.1"_s;
            destination.port = port;
            return destination;
        };
        await(database->cacheDao().set(
            cache_keys::restaurantPrintProfilePreparation(bistroId()),
            preparationDestinationsDocument(
                {printer("ks-3", "Bar", bar.port()), printer("ks-1", "Kitchen", kitchen.port())})));
    }
    // The Grill prints its tickets instead of showing them, as a manager sets it on the kitchen
    // stations page (a station that shows on a kitchen display prints from there).
    void grillPrintsOnPaper()
    {
        await(putJson(restaurantClient(), u"/api/v1/kitchen/stations/ks-1"_s,
                      Json{{"output_mode", "printer_only"}}));
    }
    std::shared_ptr<CurrentOrderNotifier> holder()
    {
        return container.notifier(currentOrderProvider);
    }
    // An order at an available table of the demo floor with `dishes` of the demo menu on it.
    void orderAtAFreeTable(const QStringList &dishes)
    {
        await(container.notifier(floorPlanProvider)->loadFloorPlans());
        std::optional<QString> tableId;
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (!tableId && table.status() == TableStatus::available)
                tableId = table.id();
        ASSERT_TRUE(tableId) << "the demo floor has a free table";
        RestaurantNewOrder order;
        order.orderType = RestaurantOrderType::dineIn;
        order.tableId = *tableId;
        order.guestCount = 2;
        ASSERT_TRUE(await(holder()->createOrder(order)));
        const QList<MenuItemModel> menu = await(MenuApi(restaurantClient()).getItems());
        for (const QString &dish : dishes) {
            const auto item = std::find_if(
                menu.begin(), menu.end(), [&](const MenuItemModel &m) { return m.name() == dish; });
            ASSERT_NE(item, menu.end()) << dish.toStdString();
            // As order entry makes a line of a menu item.
            RestaurantNewOrderLine line;
            line.menuItemId = item->id();
            line.menuItemName = item->name();
            line.requiresKitchen = item->requiresKitchen();
            line.unitPrice = item->price();
            line.prepStationId = item->prepStationId();
            await(holder()->addItem(line));
        }
        ASSERT_EQ(container.read(currentOrderProvider).order->items().size(), dishes.size());
    }

    std::shared_ptr<RestaurantOrderRepository> repository;
    std::shared_ptr<RecordingRestaurantDocuments> documents =
        std::make_shared<RecordingRestaurantDocuments>();
    RawTcpFake bar;
    RawTcpFake kitchen;
};

} // namespace

TEST_F(DemoStationPrintingTest, ADrinkPrintsOnTheBarPrinterAndAMainOnTheKitchens)
{
    assignPrinters();
    grillPrintsOnPaper();
    orderAtAFreeTable({u"Fresh Lime Soda"_s, u"Fish and Chips"_s});

    await(holder()->submitOrder());

    const CurrentOrderState state = container.read(currentOrderProvider);
    EXPECT_EQ(state.error, std::nullopt);
    ASSERT_TRUE(bar.waitForConnections(1)) << "the drink's ticket reaches the Bar";
    ASSERT_TRUE(kitchen.waitForConnections(1)) << "the main's ticket reaches the Kitchen";
    ASSERT_TRUE(waitUntil([&] { return bar.receivedBytes().contains("Fresh Lime Soda"); }));
    ASSERT_TRUE(waitUntil([&] { return kitchen.receivedBytes().contains("Fish and Chips"); }));
    EXPECT_FALSE(bar.receivedBytes().contains("Fish and Chips"));
    EXPECT_FALSE(kitchen.receivedBytes().contains("Fresh Lime Soda"));
    // Every ticket ends with a cut.
    EXPECT_TRUE(bar.receivedBytes().contains(QByteArray("\x1d\x56", 2)));
    EXPECT_EQ(bar.connectionCount(), 1);
    EXPECT_EQ(kitchen.connectionCount(), 1);
}

TEST_F(DemoStationPrintingTest, TheDemosOwnAssignmentPrintsADrinkOnItsBarPrinter)
{
    // As scripts/run --demo sets up the device before the program starts: nobody assigns.
    DemoPrinter demoBar(u"Bar"_s, 0);
    ASSERT_TRUE(await(assignDemoBistroPrinters(*database, demoBar.port())));
    EXPECT_FALSE(await(assignDemoBistroPrinters(*database, demoBar.port() + 1)))
        << "a second start keeps the assignments the device holds";
    orderAtAFreeTable({u"Fresh Lime Soda"_s, u"Fish and Chips"_s});

    await(holder()->submitOrder());

    EXPECT_EQ(container.read(currentOrderProvider).error, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !demoBar.tickets().isEmpty(); }))
        << "the drink's ticket reaches the demo's Bar printer";
    ASSERT_EQ(demoBar.tickets().size(), 1);
    const QString ticket = DemoPrinter::ticketText(demoBar.tickets().first());
    EXPECT_TRUE(ticket.contains(u"Fresh Lime Soda"_s)) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains(u"Fish and Chips"_s)) << "the Grill shows its own on a display";
    EXPECT_FALSE(ticket.contains(QChar(0x1B))) << "the printer's commands are not text";
}

TEST_F(DemoStationPrintingTest, APrinterTheDeviceWasGivenIsNotReplacedByTheDemos)
{
    assignPrinters();
    EXPECT_FALSE(await(assignDemoBistroPrinters(*database, 1)));
    const std::optional<QString> kept =
        await(database->cacheDao().get(cache_keys::restaurantPrintProfilePreparation(bistroId())));
    const QList<PreparationPrinterDestination> destinations =
        preparationDestinationsFromDocument(kept);
    ASSERT_EQ(destinations.size(), 2);
    EXPECT_EQ(destinations.first().port, bar.port());
}
