// A send from the current order holder through the session's own preparation print service:
// the intent is on disk before the server hears of the send, the Bar's ticket reaches its
// loopback printer once, a Bar without a printer leaves the order sent with the notice not to
// resend it, and the send's key is journalled with the intent for a send asked again after a
// restart.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/database_provider.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "data/repositories/restaurant/restaurant_order_fixture.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "support/fake_network_state_source.h"
#include "support/fake_restaurant_printing.h"
#include "support/json_fields.h"
#include "support/kitchen_ticket_fakes.h"
#include "support/raw_tcp_fake.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantPreparationSendTest : public RestaurantOrderFixture {
protected:
    RestaurantPreparationSendTest()
    {
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(network);
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
        container.overrideProvider(isOnlineProvider, [this](Ref &) { return online; });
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
        // The kitchen's tickets of the kept orders: one per station of the lines that are out.
        restaurant.on("GET", u"/api/v1/kitchen/tickets"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", kitchenTickets()}});
                      });
        // What the device had written down when the send reached the server.
        restaurant.onFilter(
            "POST", u"/api/v1/orders/:id/submit"_s,
            [this](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                intentsAtSubmit = storedIntents();
                return next();
            });
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
        await(container.notifier(floorPlanProvider)->loadFloorPlans());
    }

    Json kitchenTickets() const
    {
        Json tickets = Json::array();
        for (const auto &[id, order] : serverOrders) {
            std::vector<std::string> stations;
            std::map<std::string, Json> linesOf;
            for (const Json &line : fieldOf(order, "items")) {
                if (fieldOf(line, "is_fired") != Json(true) ||
                    !fieldOf(line, "prep_station_id").is_string())
                    continue;
                const std::string station = fieldOf(line, "prep_station_id").get<std::string>();
                if (!linesOf.count(station)) {
                    stations.push_back(station);
                    linesOf[station] = Json::array();
                }
                linesOf[station].push_back(kitchenTicketLine(line));
            }
            for (const std::string &station : stations)
                tickets.push_back(kitchenTicket("kt-" + id + "-" + station, id, order, station,
                                                linesOf[station]));
        }
        return tickets;
    }
    QList<PreparationSendIntent> storedIntents()
    {
        return preparationIntentsFromDocument(await(database->cacheDao().get(
            cache_keys::restaurantPrintJobsPreparationIntents(bistroId()))));
    }
    void saveBarPrinter()
    {
        PreparationPrinterDestination destination;
        destination.stationId = u"ks-3"_s;
        destination.stationName = u"Bar"_s;
        destination.address = u"127.0.0.1"_s;
        destination.port = bar.port();
        await(database->cacheDao().set(cache_keys::restaurantPrintProfilePreparation(bistroId()),
                                       preparationDestinationsDocument({destination})));
    }
    // A server order with a Bar line and a Grill line, both unsent, loaded into the holder.
    void openBarAndGrill(const std::string &id)
    {
        Json gin = serverLine(id + "-gin", id, "m-gin", 1, 9.0);
        gin["prep_station_id"] = "ks-3";
        Json steak = serverLine(id + "-steak", id, "m-steak", 1, 24.0);
        steak["prep_station_id"] = "ks-1";
        storeServerOrder(serverOrder(id, "open", std::nullopt, Json::array({gin, steak})));
        await(container.notifier(currentOrderProvider)->loadOrderById(QString::fromStdString(id)));
        ASSERT_TRUE(container.read(currentOrderProvider).order);
    }

    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    std::shared_ptr<RecordingRestaurantDocuments> documents =
        std::make_shared<RecordingRestaurantDocuments>();
    RawTcpFake bar;
    std::optional<QList<PreparationSendIntent>> intentsAtSubmit;
};

} // namespace

TEST_F(RestaurantPreparationSendTest, ASendWritesItsIntentFirstAndPrintsTheBarTicketOnce)
{
    saveBarPrinter();
    openBarAndGrill("srv-p1");
    await(container.notifier(currentOrderProvider)->submitOrder());

    ASSERT_TRUE(intentsAtSubmit);
    ASSERT_EQ(intentsAtSubmit->size(), 1);
    EXPECT_EQ(intentsAtSubmit->first().lineIds, (QStringList{u"srv-p1-gin"_s, u"srv-p1-steak"_s}));
    EXPECT_FALSE(intentsAtSubmit->first().completed);

    const CurrentOrderState state = container.read(currentOrderProvider);
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.order->status(), RestaurantOrderStatus::sent);
    ASSERT_TRUE(bar.waitForConnections(1));
    EXPECT_TRUE(bar.receivedBytes().contains("Dish m-gin"));
    EXPECT_FALSE(bar.receivedBytes().contains("Dish m-steak")) << "the Grill has its display";
    const QList<PreparationSendIntent> intents = storedIntents();
    ASSERT_EQ(intents.size(), 1);
    EXPECT_TRUE(intents.first().completed);

    // Recovery finds nothing left to print.
    EXPECT_TRUE(
        await(container.read(restaurantPreparationPrintServiceProvider)->recoverSendIntents())
            .isEmpty());
    EXPECT_EQ(bar.connectionCount(), 1);
}

TEST_F(RestaurantPreparationSendTest, ABarWithoutAPrinterLeavesTheOrderSentWithTheNotice)
{
    openBarAndGrill("srv-p2");
    await(container.notifier(currentOrderProvider)->submitOrder());

    const CurrentOrderState state = container.read(currentOrderProvider);
    ASSERT_TRUE(state.error);
    EXPECT_TRUE(state.error->startsWith(
        u"Order sent to preparation. Printing needs attention: Bad state: Paper printing is "
        u"enabled for Bar"_s))
        << state.error->toStdString();
    EXPECT_TRUE(state.error->endsWith(
        u" Open Printers to check output and retry; do not resend the order."_s));
    EXPECT_FALSE(state.canRetrySend);
    EXPECT_EQ(state.order->status(), RestaurantOrderStatus::sent);
    EXPECT_EQ(container.read(restaurantPreparationOrderErrorsProvider).value(u"srv-p2"_s),
              *state.error);
    EXPECT_TRUE(storedIntents().first().completed) << "the failed ticket is in the journal";
}

TEST_F(RestaurantPreparationSendTest, TheSendKeyIsJournalledWithTheIntentUntilADefiniteAnswer)
{
    struct Case {
        const char *name;
        int status;
        // The program starts again before "Send" is pressed again: a new holder, the send
        // intent still on disk.
        bool restart;
        bool sameKey;
    };
    const QList<Case> cases{
        {"a time-out, then a restart", 504, true, true},
        {"a refusal", 422, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-r" + std::to_string(++n);
        const QString orderId = QString::fromStdString(id);
        saveBarPrinter();
        openBarAndGrill(id);
        restaurant.clearRequests();
        restaurant.onJson("POST", u"/api/v1/orders/:id/submit"_s, Json{{"message", "No"}},
                          c.status);
        await(container.notifier(currentOrderProvider)->submitOrder());
        ASSERT_TRUE(container.read(currentOrderProvider).canRetrySend);
        const QByteArray first = restaurant.lastRequest().header("idempotency-key");
        ASSERT_FALSE(first.isEmpty());
        const auto intentOf = [&]() -> std::optional<PreparationSendIntent> {
            for (const PreparationSendIntent &intent : storedIntents())
                if (intent.orderId == orderId)
                    return intent;
            return std::nullopt;
        };
        ASSERT_TRUE(intentOf());
        EXPECT_EQ(intentOf()->sendKey, QString::fromUtf8(first));

        if (c.restart) {
            container.invalidate(currentOrderProvider);
            await(container.notifier(currentOrderProvider)->loadOrderById(orderId));
        }
        serveOrders();
        await(container.notifier(currentOrderProvider)->submitOrder());
        const QList<RecordedRequest> sends =
            restaurant.requests("POST", u"/api/v1/orders/:id/submit"_s);
        ASSERT_EQ(sends.size(), 2);
        EXPECT_EQ(sends[1].header("idempotency-key") == first, c.sameKey);
        EXPECT_EQ(container.read(currentOrderProvider).order->status(),
                  RestaurantOrderStatus::sent);
        ASSERT_TRUE(intentOf());
        EXPECT_TRUE(intentOf()->completed);
        EXPECT_EQ(intentOf()->sendKey, QString::fromUtf8(sends[1].header("idempotency-key")));
    }
}
