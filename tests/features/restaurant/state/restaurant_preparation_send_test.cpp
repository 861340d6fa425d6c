// A send from the current order holder through the session's own preparation print service:
// the intent is on disk before the server hears of the send, the Bar's ticket reaches its
// loopback printer once, a Bar without a printer leaves the order sent with the notice not to
// resend it, the send's key is journalled with the intent for a send asked again after a
// restart, and a send answered with lines unfired, or not answered at all, says to send those
// lines again, never not to resend.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/database_provider.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "data/repositories/restaurant/restaurant_order_fixture.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/orders/state/order_entry_state.h"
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

TEST_F(RestaurantPreparationSendTest, ASentOrderWhoseTicketFailedIsNotToldItWasNotSent)
{
    openBarAndGrill("srv-p3");
    QStringList errors;
    OrderEntryState::Ui ui;
    ui.showError = [&errors](const QString &text) { errors.append(text); };
    OrderEntryState entry(
        container,
        RestaurantOrderEntryArgs::forOrderWithoutTable(u"srv-p3"_s, u"Bar"_s, std::nullopt),
        std::move(ui));
    await(entry.initializeOrder());
    await(entry.submitOrder());

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors.first().startsWith(u"Order sent to preparation. Printing needs attention: "_s))
        << errors.first().toStdString();
    EXPECT_FALSE(errors.first().contains(u"not confirmed"_s)) << errors.first().toStdString();
    EXPECT_FALSE(entry.canRetrySend());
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

// The server answered the send but still holds some of its lines unfired: the kitchen never had
// them. The notice says so and to send them again (never not to resend), a send again is
// offered and kept across a restart, and sending again brings every ticket out once.
TEST_F(RestaurantPreparationSendTest, ASendAnsweredWithLinesUnfiredSaysToSendThemAgain)
{
    struct Case {
        const char *name;
        bool barPrinter;
        // The lines the server's answer holds fired.
        std::vector<std::string> fired;
        QString notice;
        // Only when the Bar's ticket of the fired line could not print: what follows it.
        QString printProblem;
        int barTickets;
    };
    const QString gin = u"1 \u00d7 Dish m-gin"_s;
    const QString steak = u"1 \u00d7 Dish m-steak"_s;
    const QList<Case> cases{
        {"nothing fired",
         true,
         {},
         u"Not sent to the kitchen: "_s + gin + u", "_s + steak + u". Send the order again."_s,
         {},
         1},
        {"the Bar's line fired",
         true,
         {"gin"},
         u"Not sent to the kitchen: "_s + steak + u". Send the order again."_s,
         {},
         1},
        {"the Grill's line fired",
         true,
         {"steak"},
         u"Not sent to the kitchen: "_s + gin + u". Send the order again."_s,
         {},
         1},
        {"the Bar's line fired with no Bar printer",
         false,
         {"gin"},
         u"Not sent to the kitchen: "_s + steak + u". Send the order again."_s,
         u"Paper printing is enabled for Bar"_s,
         0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-u" + std::to_string(++n);
        const QString orderId = QString::fromStdString(id);
        if (c.barPrinter)
            saveBarPrinter();
        else
            await(
                database->cacheDao().set(cache_keys::restaurantPrintProfilePreparation(bistroId()),
                                         preparationDestinationsDocument({})));
        openBarAndGrill(id);
        const int barBefore = bar.connectionCount();
        restaurant.on("POST", u"/api/v1/orders/:id/submit"_s,
                      [this, &c](const RecordedRequest &, const RouteParams &params) {
                          Json &order = serverOrders[params.value(u"id"_s).toStdString()];
                          const std::string orderKey = order["id"].get<std::string>();
                          for (Json &line : order["items"]) {
                              for (const std::string &fired : c.fired) {
                                  if (line["id"] != orderKey + "-" + fired)
                                      continue;
                                  line["status"] = "sent";
                                  line["is_fired"] = true;
                                  order["status"] = "sent";
                              }
                          }
                          return FakeResponse::json(200, Json{{"data", {{"order", order}}}});
                      });
        await(container.notifier(currentOrderProvider)->submitOrder());

        const CurrentOrderState state = container.read(currentOrderProvider);
        ASSERT_TRUE(state.error);
        if (c.printProblem.isEmpty()) {
            EXPECT_EQ(*state.error, c.notice);
        } else {
            EXPECT_TRUE(state.error->startsWith(c.notice + u' ')) << state.error->toStdString();
            EXPECT_TRUE(state.error->contains(c.printProblem)) << state.error->toStdString();
            EXPECT_TRUE(state.error->endsWith(u"Check Print activity before reprinting them."_s))
                << state.error->toStdString();
        }
        EXPECT_FALSE(state.error->contains(u"resend"_s)) << state.error->toStdString();
        EXPECT_TRUE(state.canRetrySend) << "the lines are to be sent again";
        EXPECT_TRUE(state.order->hasUnsentItems());
        EXPECT_EQ(container.read(restaurantPreparationOrderErrorsProvider).value(orderId),
                  *state.error);
        EXPECT_EQ(
            await(container.read(restaurantPreparationPrintServiceProvider)->sendIntentNotices())
                .value(orderId),
            *state.error)
            << "kept with the intent across a restart";

        // Sent again as the notice says, on a server that fires what it is sent.
        serveOrders();
        if (c.barPrinter)
            saveBarPrinter();
        await(container.notifier(currentOrderProvider)->submitOrder());
        EXPECT_EQ(container.read(currentOrderProvider).error, std::nullopt);
        EXPECT_EQ(container.read(currentOrderProvider).order->status(),
                  RestaurantOrderStatus::sent);
        EXPECT_FALSE(container.read(currentOrderProvider).order->hasUnsentItems());
        for (const PreparationSendIntent &intent : storedIntents())
            if (intent.orderId == orderId)
                EXPECT_TRUE(intent.completed) << intent.id.toStdString();
        EXPECT_TRUE(
            await(container.read(restaurantPreparationPrintServiceProvider)->recoverSendIntents())
                .isEmpty())
            << "nothing left to recover";
        if (c.barTickets > 0)
            EXPECT_TRUE(bar.waitForConnections(barBefore + c.barTickets));
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(bar.connectionCount() - barBefore, c.barTickets) << "each ticket once";
    }
}

// A send whose answer was lost: the screen offers the same send again and never says not to
// resend; the synchronisation pass then reads the order and says what is true of it, lines
// never fired to be sent again, lines the server did fire printed.
TEST_F(RestaurantPreparationSendTest, ALostSendNeverSaysNotToResend)
{
    struct Case {
        const char *name;
        bool serverFired;
        QString notice;
        int barTickets;
    };
    const QList<Case> cases{
        {"lost before the server had it", false,
         u"Not sent to the kitchen: 1 \u00d7 Dish m-gin, 1 \u00d7 Dish m-steak. Send the order "
         u"again."_s,
         0},
        {"lost after the server fired it", true, QString(), 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "srv-l" + std::to_string(++n);
        const QString orderId = QString::fromStdString(id);
        saveBarPrinter();
        openBarAndGrill(id);
        const int barBefore = bar.connectionCount();
        restaurant.on("POST", u"/api/v1/orders/:id/submit"_s,
                      [this, &c](const RecordedRequest &, const RouteParams &params) {
                          Json &order = serverOrders[params.value(u"id"_s).toStdString()];
                          if (c.serverFired) {
                              for (Json &line : order["items"]) {
                                  line["status"] = "sent";
                                  line["is_fired"] = true;
                              }
                              order["status"] = "sent";
                          }
                          return FakeResponse::json(504, Json{{"message", "Gateway Timeout"}});
                      });
        await(container.notifier(currentOrderProvider)->submitOrder());
        const CurrentOrderState state = container.read(currentOrderProvider);
        ASSERT_TRUE(state.error);
        EXPECT_FALSE(state.error->contains(u"resend"_s)) << state.error->toStdString();
        EXPECT_TRUE(state.canRetrySend);

        orderStateError(
            container.read(restaurantPreparationPrintServiceProvider)->recoverSendIntents());
        const QString notice =
            container.read(restaurantPreparationOrderErrorsProvider).value(orderId);
        EXPECT_EQ(notice, c.notice);
        EXPECT_FALSE(notice.contains(u"resend"_s)) << notice.toStdString();
        if (c.barTickets > 0)
            EXPECT_TRUE(bar.waitForConnections(barBefore + c.barTickets));
        EXPECT_EQ(bar.connectionCount() - barBefore, c.barTickets);
        serveOrders();
    }
}
