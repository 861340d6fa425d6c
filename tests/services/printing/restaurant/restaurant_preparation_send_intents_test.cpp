// Send intents over a real database file, the loopback restaurant fake (stations, kitchen
// tickets and the order as the server keeps it) and a loopback Bar printer: what gets recorded
// before a send, how a confirmed send completes it with one ticket per paper station, what a
// second completion or a recovery after a crash prints (nothing again; a ticket the stop left
// unsent, unless it is a month old), how renumbered or withdrawn lines are matched, what
// recovery reports when intents cannot be finished, and the order's notice kept with its intent
// across restarts.

#include "data/local/daos/preparation_print_journal_store.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/kitchen_ticket_fakes.h"
#include "support/raw_tcp_fake.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kIntentsRestaurant = u"r-7"_s;
const QString kIntentsSubmitPath = u"/api/v1/orders/:id/submit"_s;
const QString kIntentsNoConfirmation =
    u"The order response has not confirmed any recorded line as sent. The intent remains "
    u"pending for recovery."_s;

Json intentsStation(const char *id, const char *name, const char *mode)
{
    return Json{{"id", id},
                {"name", name},
                {"restaurant_id", kIntentsRestaurant.toStdString()},
                {"output_mode", mode},
                {"is_active", true}};
}

// Grill and Cold Kitchen show on the kitchen display; the Bar works from paper.
Json intentsStations()
{
    return Json::array({intentsStation("ks-1", "Grill", "kds_and_printer"),
                        intentsStation("ks-2", "Cold Kitchen", "kds_only"),
                        intentsStation("ks-3", "Bar", "printer_only")});
}

Json intentsLine(const std::string &id, const std::string &orderId, const std::string &menuItem,
                 const char *station, const char *status = "pending")
{
    return Json{{"id", id},
                {"order_id", orderId},
                {"menu_item_id", menuItem},
                {"menu_item_name", "Dish " + menuItem},
                {"quantity", 1},
                {"unit_price", 12.5},
                {"total_price", 12.5},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"prep_station_id", station},
                {"requires_kitchen", true},
                {"status", status},
                {"is_fired", std::string(status) != "pending"},
                {"modifiers", Json::array()}};
}

Json intentsOrder(const std::string &id, Json lines)
{
    return Json{{"id", id},
                {"restaurant_id", kIntentsRestaurant.toStdString()},
                {"order_number", "A-" + id},
                {"status", "open"},
                {"order_type", "dine_in"},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"items", std::move(lines)}};
}

class PreparationSendIntentsTest : public BackendSessionFixture {
protected:
    PreparationSendIntentsTest()
    {
        database->setClock(clock);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, kIntentsRestaurant);
        restaurant.on("GET", u"/api/v1/kitchen/stations"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", stations}});
                      });
        restaurant.on("GET", u"/api/v1/kitchen/tickets"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", kitchenTickets()}});
                      });
        restaurant.on("GET", u"/api/v1/orders/:id"_s,
                      [this](const RecordedRequest &, const RouteParams &params) {
                          Json *order = serverOrder(params.value(u"id"_s));
                          if (!order)
                              return FakeResponse::json(404, Json{{"message", "Not found"}});
                          return FakeResponse::json(200, Json{{"data", *order}});
                      });
        // The send: every pending line goes out to its station.
        restaurant.on("POST", kIntentsSubmitPath,
                      [this](const RecordedRequest &, const RouteParams &params) {
                          intentsAtSubmit = storedIntents();
                          Json *order = serverOrder(params.value(u"id"_s));
                          if (!order)
                              return FakeResponse::json(404, Json{{"message", "Not found"}});
                          for (Json &line : (*order)["items"]) {
                              if (line["status"] != Json("pending"))
                                  continue;
                              line["status"] = "sent";
                              line["is_fired"] = true;
                          }
                          (*order)["status"] = "sent";
                          return FakeResponse::json(200, Json{{"data", *order}});
                      });
        savePrinters({barPrinter()});
        service = makeService();
    }
    ~PreparationSendIntentsTest() override
    {
        service.reset();
        database->close();
    }

    std::shared_ptr<RestaurantPreparationPrintService> makeService()
    {
        RestaurantPreparationPrintSetup setup;
        setup.restaurantId = [this] { return restaurantId; };
        setup.database = database;
        const auto kitchen = std::make_shared<KitchenApi>(restaurantClient());
        const auto orders = std::make_shared<RestaurantOrderApi>(restaurantClient());
        setup.kitchen = [kitchen] { return kitchen; };
        setup.orders = [orders] { return orders; };
        setup.transport = std::make_shared<NetworkRestaurantPreparationPrintTransport>(clock);
        setup.orderErrors = [this] { return orderErrors; };
        setup.setOrderErrors = [this](QMap<QString, QString> next) {
            orderErrors = std::move(next);
        };
        setup.clock = &clock;
        return std::make_shared<RestaurantPreparationPrintService>(std::move(setup));
    }

    PreparationPrinterDestination barPrinter() const
    {
        PreparationPrinterDestination destination;
        destination.stationId = u"ks-3"_s;
        destination.stationName = u"Bar"_s;
        destination.address = u"127.0.0.1"_s;
        destination.port = bar.port();
        return destination;
    }
    void savePrinters(const QList<PreparationPrinterDestination> &destinations)
    {
        await(database->cacheDao().set(
            cache_keys::restaurantPrintProfilePreparation(kIntentsRestaurant),
            preparationDestinationsDocument(destinations)));
    }

    // The kitchen's tickets of every order: one per station of the lines that are out.
    Json kitchenTickets() const
    {
        Json tickets = Json::array();
        for (const Json &order : serverOrders) {
            std::vector<std::string> stationOrder;
            std::map<std::string, Json> linesOf;
            for (const Json &line : fieldOf(order, "items")) {
                if (fieldOf(line, "is_fired") != Json(true) ||
                    fieldOf(line, "status") == Json("voided") ||
                    fieldOf(line, "status") == Json("cancelled"))
                    continue;
                const std::string station = fieldOf(line, "prep_station_id").get<std::string>();
                if (!linesOf.count(station)) {
                    stationOrder.push_back(station);
                    linesOf[station] = Json::array();
                }
                linesOf[station].push_back(kitchenTicketLine(line));
            }
            for (const std::string &station : stationOrder)
                tickets.push_back(
                    kitchenTicket("kt-" + fieldOf(order, "id").get<std::string>() + station,
                                  fieldOf(order, "id"), order, station, linesOf[station]));
        }
        return tickets;
    }
    Json *serverOrder(const QString &id)
    {
        for (Json &order : serverOrders)
            if (order["id"] == Json(id.toStdString()))
                return &order;
        return nullptr;
    }
    // An order the server keeps, as the till knows it before the send.
    RestaurantOrderModel keep(Json order)
    {
        serverOrders.push_back(order);
        return RestaurantOrderModel::fromJson(order);
    }
    // A Bar line and a Grill line, both waiting to be sent.
    RestaurantOrderModel barAndGrill(const std::string &id = "o-1")
    {
        return keep(
            intentsOrder(id, Json::array({intentsLine(id + "-bar", id, "m-gin", "ks-3"),
                                          intentsLine(id + "-grill", id, "m-steak", "ks-1")})));
    }
    RestaurantOrderModel submit(const QString &orderId)
    {
        const auto api = std::make_shared<RestaurantOrderApi>(restaurantClient());
        return await(api->submitOrder(orderId)).order;
    }
    // The server's current copy, with `change` applied to its stored form first.
    RestaurantOrderModel answered(const QString &orderId, std::function<void(Json &)> change = {})
    {
        Json *order = serverOrder(orderId);
        if (change)
            change(*order);
        return RestaurantOrderModel::fromJson(*order);
    }

    std::optional<QString> record(const RestaurantOrderModel &order,
                                  std::optional<QStringList> lineIds = std::nullopt,
                                  bool offline = false)
    {
        return await(service->recordSendIntent(order, std::move(lineIds),
                                               PreparationPrintKind::initial, offline));
    }
    PreparationPrintBatchResult complete(const QString &intentId, const RestaurantOrderModel &order,
                                         QMap<QString, QString> resolved = {})
    {
        return await(service->completeSendIntent(intentId, order, std::move(resolved)));
    }
    QString completionFailure(const QString &intentId, const RestaurantOrderModel &order,
                              QMap<QString, QString> resolved = {})
    {
        return preparationFailureText(
            failureOf(service->completeSendIntent(intentId, order, std::move(resolved))));
    }

    std::optional<QString> storedIntentsText()
    {
        return await(database->cacheDao().get(
            cache_keys::restaurantPrintJobsPreparationIntents(kIntentsRestaurant)));
    }
    QList<PreparationSendIntent> storedIntents()
    {
        return preparationIntentsFromDocument(storedIntentsText());
    }
    std::optional<PreparationSendIntent> storedIntent(const QString &id)
    {
        for (const PreparationSendIntent &intent : storedIntents())
            if (intent.id == id)
                return intent;
        return std::nullopt;
    }
    QList<PreparationPrintJob> journal()
    {
        return preparationJobsFromDocument(
            await(preparation_journal_store::documentText(*database, kIntentsRestaurant)));
    }
    // The tickets the Bar printer has received, one per connection.
    int barTickets() { return bar.connectionCount(); }
    bool barShows(const QString &text) { return bar.receivedBytes().contains(text.toUtf8()); }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"send_intents.sqlite"_s));
    RawTcpFake bar;
    Json stations = intentsStations();
    Json serverOrders = Json::array();
    std::optional<QString> restaurantId = kIntentsRestaurant;
    QMap<QString, QString> orderErrors;
    std::optional<QList<PreparationSendIntent>> intentsAtSubmit;
    std::shared_ptr<RestaurantPreparationPrintService> service;
};

} // namespace

TEST_F(PreparationSendIntentsTest, TheSameUnsentLinesRecordOneIntent)
{
    const RestaurantOrderModel order = barAndGrill();
    const std::optional<QString> first = record(order);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->startsWith(u"intent-prep-"_s));
    // Asked for by id, in another order, the lines are the same send.
    EXPECT_EQ(record(order, QStringList{u"o-1-grill"_s, u"o-1-bar"_s}), first);

    const QList<PreparationSendIntent> intents = storedIntents();
    ASSERT_EQ(intents.size(), 1);
    const PreparationSendIntent &intent = intents.first();
    EXPECT_EQ(intent.orderId, u"o-1"_s);
    EXPECT_EQ(intent.lineIds, (QStringList{u"o-1-bar"_s, u"o-1-grill"_s}));
    EXPECT_EQ(intent.beforeOrder, order);
    EXPECT_FALSE(intent.completed);
    EXPECT_TRUE(intent.attemptedLineIds.isEmpty());
    EXPECT_EQ(intent.stationOutputSnapshot.size(), 3);
    EXPECT_EQ(intent.createdAt, clock.now());
}

TEST_F(PreparationSendIntentsTest, NothingIsRecordedWhenNoPaperIsNeeded)
{
    struct Case {
        const char *name;
        Json stations;
        Json line;
        bool offline;
    };
    const std::vector<Case> cases = {
        {"every station shows on the kitchen display",
         Json::array({intentsStation("ks-1", "Grill", "kds_and_printer"),
                      intentsStation("ks-2", "Cold Kitchen", "kds_only")}),
         intentsLine("o-1-bar", "o-1", "m-gin", "ks-1"), false},
        {"the restaurant has no stations", Json::array(),
         intentsLine("o-1-bar", "o-1", "m-gin", "ks-3"), false},
        {"offline, no line needs the kitchen", intentsStations(),
         [] {
             Json line = intentsLine("o-1-bar", "o-1", "m-gin", "ks-3");
             line["requires_kitchen"] = false;
             return line;
         }(),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stations = c.stations;
        const RestaurantOrderModel order =
            RestaurantOrderModel::fromJson(intentsOrder("o-1", Json::array({c.line})));
        EXPECT_EQ(record(order, std::nullopt, c.offline), std::nullopt);
        EXPECT_EQ(storedIntentsText(), std::nullopt);
    }
}

TEST_F(PreparationSendIntentsTest, RecordingRefusesWhatIsNotAPendingSendOfThisRestaurant)
{
    const RestaurantOrderModel order = barAndGrill();
    Json foreign = intentsOrder("o-9", Json::array({intentsLine("o-9-a", "o-9", "m-gin", "ks-3")}));
    foreign["restaurant_id"] = "r-other";
    EXPECT_EQ(preparationFailureText(failureOf(
                  service->recordSendIntent(RestaurantOrderModel::fromJson(foreign), std::nullopt,
                                            PreparationPrintKind::initial, false))),
              u"Bad state: The order does not belong to the selected restaurant."_s);
    EXPECT_EQ(
        preparationFailureText(failureOf(service->recordSendIntent(
            order, QStringList{u"o-1-bar"_s, u"missing"_s}, PreparationPrintKind::initial, false))),
        u"Invalid argument(s): The requested preparation line IDs were not found."_s);
    EXPECT_EQ(storedIntentsText(), std::nullopt);
}

TEST_F(PreparationSendIntentsTest, ASendPrintsOneBarTicketAndCompletesOnce)
{
    const RestaurantOrderModel order = barAndGrill();
    const std::optional<QString> intentId = record(order);
    ASSERT_TRUE(intentId);
    const RestaurantOrderModel sent = submit(order.id());
    ASSERT_TRUE(intentsAtSubmit);
    ASSERT_EQ(intentsAtSubmit->size(), 1) << "the intent was written before the server heard";
    EXPECT_EQ(intentsAtSubmit->first().id, *intentId);

    const PreparationPrintBatchResult batch = complete(*intentId, sent);
    ASSERT_EQ(batch.jobs.size(), 1) << "the Grill shows on the kitchen display";
    EXPECT_EQ(batch.jobs.first().status, PreparationPrintStatus::submitted);
    EXPECT_EQ(batch.jobs.first().lineIds, QStringList{u"o-1-bar"_s});
    EXPECT_FALSE(batch.duplicate);
    ASSERT_TRUE(bar.waitForConnections(1));
    EXPECT_TRUE(barShows(u"Dish m-gin"_s));
    EXPECT_FALSE(barShows(u"Dish m-steak"_s));

    const std::optional<PreparationSendIntent> intent = storedIntent(*intentId);
    ASSERT_TRUE(intent);
    EXPECT_TRUE(intent->completed);
    EXPECT_EQ(intent->attemptedLineIds, (QStringList{u"o-1-bar"_s, u"o-1-grill"_s}));
    EXPECT_EQ(intent->lastError, std::nullopt);
    EXPECT_FALSE(orderErrors.contains(u"o-1"_s));

    // A second completion finds the intent done and prints nothing.
    const PreparationPrintBatchResult again = complete(*intentId, sent);
    EXPECT_TRUE(again.duplicate);
    EXPECT_TRUE(again.jobs.isEmpty());
    EXPECT_EQ(barTickets(), 1);
    EXPECT_EQ(journal().size(), 1);
}

TEST_F(PreparationSendIntentsTest, RecoveryAfterACrashBeforeTheIntentUpdatePrintsNothingNew)
{
    const RestaurantOrderModel order = barAndGrill();
    const std::optional<QString> intentId = record(order);
    ASSERT_TRUE(intentId);
    const std::optional<QString> recorded = storedIntentsText();
    complete(*intentId, submit(order.id()));
    ASSERT_TRUE(bar.waitForConnections(1));
    // The program stopped after the ticket was journalled and sent, before the intent was
    // updated: the journal holds the ticket, the intent is as recorded.
    await(database->cacheDao().set(
        cache_keys::restaurantPrintJobsPreparationIntents(kIntentsRestaurant), *recorded));
    ASSERT_FALSE(storedIntent(*intentId)->completed);

    const QList<PreparationPrintBatchResult> batches = await(service->recoverSendIntents());
    ASSERT_EQ(batches.size(), 1);
    EXPECT_TRUE(batches.first().duplicate);
    ASSERT_EQ(batches.first().jobs.size(), 1);
    EXPECT_EQ(batches.first().jobs.first().status, PreparationPrintStatus::submitted);
    EXPECT_TRUE(storedIntent(*intentId)->completed);
    EXPECT_EQ(barTickets(), 1);
    EXPECT_EQ(journal().size(), 1);
    // Nothing is left for the next pass.
    EXPECT_TRUE(await(service->recoverSendIntents()).isEmpty());
}

TEST_F(PreparationSendIntentsTest, RecoverySendsATicketLeftPreparingUnlessItIsTooOld)
{
    struct Case {
        const char *name;
        int daysOld;
        int tickets; // on the Bar printer after the recovery
        PreparationPrintStatus recovered;
        bool notice;
    };
    const std::vector<Case> cases = {
        {"journalled just before the stop", 0, 1, PreparationPrintStatus::submitted, false},
        {"journalled 31 days before", 31, 0, PreparationPrintStatus::uncertain, true},
    };
    int orderNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "o-p" + std::to_string(++orderNumber);
        const RestaurantOrderModel order = barAndGrill(id);
        const QString intentId = *record(order);
        const std::optional<QString> recorded = storedIntentsText();
        const PreparationPrintBatchResult first = complete(intentId, submit(order.id()));
        ASSERT_EQ(first.jobs.size(), 1);
        ASSERT_TRUE(bar.waitForConnections(orderNumber));
        const int before = barTickets();
        // As a stop before the transfer leaves it: the ticket journalled as preparing, the
        // intent as recorded.
        PreparationPrintJob left = first.jobs.first().copyWith(PreparationPrintStatus::preparing);
        left.createdAt = clock.now().addDays(-c.daysOld);
        await(preparation_journal_store::replaceWithDocument(*database, kIntentsRestaurant,
                                                             preparationJobsDocument({left})));
        await(database->cacheDao().set(
            cache_keys::restaurantPrintJobsPreparationIntents(kIntentsRestaurant), *recorded));
        orderErrors.clear();

        const QList<PreparationPrintBatchResult> batches = await(service->recoverSendIntents());
        ASSERT_EQ(batches.size(), 1);
        ASSERT_EQ(batches.first().jobs.size(), 1);
        EXPECT_EQ(batches.first().jobs.first().status, c.recovered);
        EXPECT_TRUE(storedIntent(intentId)->completed);
        EXPECT_EQ(orderErrors.contains(order.id()), c.notice);
        waitUntil([&] { return barTickets() > before + c.tickets; },
                  std::chrono::milliseconds(300));
        EXPECT_EQ(barTickets(), before + c.tickets);
    }
}

TEST_F(PreparationSendIntentsTest, ARenumberedLineIsFoundByItsMapOrItsContent)
{
    struct Case {
        const char *name;
        bool twin; // a second, identical line the server also holds
        QMap<QString, QString> resolved;
        bool prints;
    };
    const std::vector<Case> cases = {
        {"through the resolved ids", true, {{u"o-1-bar"_s, u"srv-9"_s}}, true},
        {"by content, one such line", false, {}, true},
        {"by content, two such lines", true, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serverOrders = Json::array();
        await(database->cacheDao().remove(
            cache_keys::restaurantPrintJobsPreparationIntents(kIntentsRestaurant)));
        await(preparation_journal_store::forget(*database, kIntentsRestaurant));
        bar.clearReceived();
        const RestaurantOrderModel order = keep(
            intentsOrder("o-1", Json::array({intentsLine("o-1-bar", "o-1", "m-gin", "ks-3")})));
        const std::optional<QString> intentId = record(order);
        ASSERT_TRUE(intentId);
        // The server answers with its own line ids.
        const RestaurantOrderModel sent = answered(order.id(), [&](Json &stored) {
            Json lines = Json::array({intentsLine("srv-9", "o-1", "m-gin", "ks-3", "sent")});
            if (c.twin)
                lines.push_back(intentsLine("srv-10", "o-1", "m-gin", "ks-3", "sent"));
            stored["items"] = lines;
        });

        if (c.prints) {
            const PreparationPrintBatchResult batch = complete(*intentId, sent, c.resolved);
            ASSERT_EQ(batch.jobs.size(), 1);
            EXPECT_EQ(batch.jobs.first().lineIds, QStringList{u"o-1-bar"_s})
                << "the ticket names the recorded line";
            const std::optional<PreparationSendIntent> intent = storedIntent(*intentId);
            EXPECT_TRUE(intent->completed);
            EXPECT_EQ(intent->resolvedLineIds.value(u"o-1-bar"_s), u"srv-9"_s);
            EXPECT_TRUE(bar.waitForConnections(1));
        } else {
            EXPECT_EQ(completionFailure(*intentId, sent),
                      u"Bad state: "_s + kIntentsNoConfirmation);
            const std::optional<PreparationSendIntent> intent = storedIntent(*intentId);
            EXPECT_FALSE(intent->completed);
            EXPECT_EQ(intent->lastError, kIntentsNoConfirmation);
            EXPECT_EQ(orderErrors.value(u"o-1"_s), kIntentsNoConfirmation);
            EXPECT_TRUE(journal().isEmpty());
        }
    }
}

TEST_F(PreparationSendIntentsTest, AWithdrawnLineNeedsNoTicketAndDoesNotHoldTheIntentOpen)
{
    struct Case {
        const char *name;
        const char *withdrawn;
        bool alone; // the send holds only the withdrawn line
        int tickets;
    };
    const std::vector<Case> cases = {
        {"voided beside a line that prints", "voided", false, 1},
        {"cancelled beside a line that prints", "cancelled", false, 1},
        {"voided, sent alone", "voided", true, 0},
    };
    int orderNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "o-w" + std::to_string(++orderNumber);
        Json lines = Json::array({intentsLine(id + "-gone", id, "m-gin", "ks-3")});
        if (!c.alone)
            lines.push_back(intentsLine(id + "-tonic", id, "m-tonic", "ks-3"));
        const RestaurantOrderModel order = keep(intentsOrder(id, lines));
        const std::optional<QString> intentId = record(order);
        ASSERT_TRUE(intentId);
        const RestaurantOrderModel sent = answered(submit(order.id()).id(), [&](Json &stored) {
            stored["items"][0]["status"] = c.withdrawn;
        });

        const PreparationPrintBatchResult batch = complete(*intentId, sent);
        ASSERT_EQ(batch.jobs.size(), c.tickets);
        if (c.tickets) {
            EXPECT_EQ(batch.jobs.first().lineIds,
                      QStringList{QString::fromStdString(id) + u"-tonic"_s});
        }
        const std::optional<PreparationSendIntent> intent = storedIntent(*intentId);
        EXPECT_TRUE(intent->completed);
        EXPECT_EQ(intent->attemptedLineIds, intent->lineIds);
        EXPECT_EQ(intent->lastError, std::nullopt);
    }
    EXPECT_TRUE(bar.waitForConnections(2));
    EXPECT_FALSE(barShows(u"Dish m-gin"_s));
}

TEST_F(PreparationSendIntentsTest, ATicketWithoutAPrinterStillCompletesTheIntentWithItsProblem)
{
    savePrinters({});
    const RestaurantOrderModel order = barAndGrill();
    const std::optional<QString> intentId = record(order);
    ASSERT_TRUE(intentId);

    const PreparationPrintBatchResult batch = complete(*intentId, submit(order.id()));
    ASSERT_EQ(batch.jobs.size(), 1);
    EXPECT_EQ(batch.jobs.first().status, PreparationPrintStatus::failed);
    const QString problem = *batch.jobs.first().message;
    EXPECT_TRUE(problem.startsWith(u"Paper printing is enabled for Bar"_s))
        << problem.toStdString();

    const std::optional<PreparationSendIntent> intent = storedIntent(*intentId);
    EXPECT_TRUE(intent->completed);
    EXPECT_EQ(intent->lastError, problem);
    EXPECT_EQ(orderErrors.value(u"o-1"_s), problem);
    EXPECT_EQ(barTickets(), 0);
}

TEST_F(PreparationSendIntentsTest, RecoveryTriesEveryIntentAndReportsThemAllOnce)
{
    // Two sends recorded, neither ever reached the server: their lines are still pending.
    const RestaurantOrderModel first = barAndGrill("o-1");
    const RestaurantOrderModel second = barAndGrill("o-2");
    const QString firstId = *record(first);
    const QString secondId = *record(second);

    const QString failure = preparationFailureText(failureOf(service->recoverSendIntents()));
    const QString each = u"Bad state: "_s + kIntentsNoConfirmation;
    EXPECT_EQ(failure, u"Bad state: Preparation send recovery needs attention: o-1 ("_s + firstId +
                           u"): "_s + each + u" | o-2 ("_s + secondId + u"): "_s + each);
    EXPECT_EQ(storedIntent(firstId)->lastError, each);
    EXPECT_EQ(storedIntent(secondId)->lastError, each);
    // Neither reached the kitchen: the notice says to send them, not to leave them.
    EXPECT_EQ(orderErrors.value(u"o-2"_s),
              u"Not sent to the kitchen: 1 \u00d7 Dish m-gin, 1 \u00d7 Dish m-steak. Send the "
              u"order again."_s);

    // Once the server has both, the next pass finishes them.
    submit(first.id());
    submit(second.id());
    EXPECT_EQ(await(service->recoverSendIntents()).size(), 2);
    EXPECT_TRUE(storedIntent(firstId)->completed);
    EXPECT_TRUE(storedIntent(secondId)->completed);
    EXPECT_TRUE(bar.waitForConnections(2));
    EXPECT_TRUE(orderErrors.isEmpty());
}

// The till stopped after writing the intent and before the send: the server still holds the
// lines unfired. Each restart's notice says what is true, and it stays with the intent, through
// a second restart that runs no recovery, until staff resolve it.
TEST_F(PreparationSendIntentsTest, ACrashBeforeTheSendTellsStaffToSendAgainUntilTheyResolveIt)
{
    const RestaurantOrderModel order = barAndGrill();
    const QString intentId = *record(order);
    const QString path = folder.filePath(u"send_intents.sqlite"_s);
    const auto restart = [&] {
        service.reset();
        database->close();
        database = std::make_shared<AppDatabase>(path);
        database->setClock(clock);
        orderErrors.clear();
        service = makeService();
    };
    const QString notSent = u"Not sent to the kitchen: 1 \u00d7 Dish m-gin, 1 \u00d7 Dish "
                            u"m-steak. Send the order again."_s;

    restart();
    failureOf(service->recoverSendIntents());
    EXPECT_EQ(orderErrors.value(u"o-1"_s), notSent);
    EXPECT_FALSE(orderErrors.value(u"o-1"_s).contains(u"do not resend"_s));

    restart();
    EXPECT_TRUE(orderErrors.isEmpty());
    EXPECT_EQ(await(service->sendIntentNotices()), (QMap<QString, QString>{{u"o-1"_s, notSent}}))
        << "kept with the intent, no recovery needed to show it";

    await(service->resolveSendIntentNotices(u"o-1"_s));
    restart();
    EXPECT_TRUE(await(service->sendIntentNotices()).isEmpty()) << "resolved by staff";
    EXPECT_FALSE(storedIntent(intentId)->completed) << "the intent itself still waits";

    // Once the lines were fired but their ticket's fate is open, the notice says where to look.
    submit(order.id());
    savePrinters({});
    EXPECT_EQ(await(service->recoverSendIntents()).size(), 1);
    const QString checkPrints = orderErrors.value(u"o-1"_s);
    EXPECT_TRUE(checkPrints.startsWith(u"Preparation printing needs attention. "_s))
        << checkPrints.toStdString();
    EXPECT_TRUE(checkPrints.endsWith(
        u" Check Print activity before reprinting; do not resend the order."_s));
    restart();
    EXPECT_EQ(await(service->sendIntentNotices()).value(u"o-1"_s), checkPrints);
}

// Sent again as the notice says, with a line added meanwhile: the new send covers the lines the
// stopped one never sent, so their ticket prints once, not once for each.
TEST_F(PreparationSendIntentsTest, ASendAgainWithMoreLinesTakesOverTheStoppedOnesLines)
{
    const RestaurantOrderModel stopped = barAndGrill();
    const QString stoppedId = *record(stopped);
    Json more = *serverOrder(u"o-1"_s);
    more["items"].push_back(intentsLine("o-1-tonic", "o-1", "m-tonic", "ks-3"));
    *serverOrder(u"o-1"_s) = more;
    const RestaurantOrderModel again = RestaurantOrderModel::fromJson(more);

    const QString againId = *record(again);
    ASSERT_NE(againId, stoppedId);
    EXPECT_TRUE(storedIntent(stoppedId)->completed) << "its lines are the new send's";
    EXPECT_FALSE(storedIntent(againId)->completed);

    complete(againId, submit(again.id()));
    EXPECT_TRUE(await(service->recoverSendIntents()).isEmpty()) << "nothing left to recover";
    EXPECT_TRUE(bar.waitForConnections(1));
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(barTickets(), 1);
    EXPECT_EQ(bar.receivedBytes().count("Dish m-gin"), 1);
    EXPECT_TRUE(orderErrors.isEmpty());
}

TEST_F(PreparationSendIntentsTest, AMissingOrderIsARecoveryProblem)
{
    const RestaurantOrderModel order = barAndGrill();
    const QString intentId = *record(order);
    serverOrders = Json::array();
    const QString failure = preparationFailureText(failureOf(service->recoverSendIntents()));
    EXPECT_TRUE(failure.startsWith(
        u"Bad state: Preparation send recovery needs attention: o-1 ("_s + intentId + u"): "_s))
        << failure.toStdString();
    EXPECT_FALSE(storedIntent(intentId)->completed);
}

TEST_F(PreparationSendIntentsTest, CompletedIntentsAreDroppedAMonthLaterOpenOnesStay)
{
    const RestaurantOrderModel done = barAndGrill("o-1");
    const QString doneId = *record(done);
    complete(doneId, submit(done.id()));
    const QString openId = *record(barAndGrill("o-2"));

    clock.advance(std::chrono::hours(24 * 20));
    const RestaurantOrderModel recent = barAndGrill("o-3");
    const QString recentId = *record(recent);
    complete(recentId, submit(recent.id()));

    clock.advance(std::chrono::hours(24 * 11));
    const QString newId = *record(barAndGrill("o-4"));

    QStringList kept;
    for (const PreparationSendIntent &intent : storedIntents())
        kept << intent.id;
    EXPECT_EQ(kept, (QStringList{openId, recentId, newId}))
        << "only the completed intent past 30 days is gone";
    EXPECT_NE(doneId, openId);
}
