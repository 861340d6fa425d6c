// Crash trials of a kitchen send: a child process, the till, records the send intent of a Bar
// and a Grill line, has the loopback restaurant fake take the send and prints the Bar ticket
// through the journal to a loopback printer. It is killed with SIGKILL at one of two moments:
// just after the journal recorded the ticket as preparing, or once the printer had every byte
// and before the journal heard how the transfer ended. The parent reopens the database file
// as the restarted till and runs the recovery that starts every synchronisation pass; the
// printer's socket counts what reached paper.

#include "data/local/daos/preparation_print_journal_store.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/child_limits.h"
#include "support/crash_child.h"
#include "support/json_fields.h"
#include "support/kitchen_ticket_fakes.h"
#include "support/raw_tcp_fake.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const char *const kCrashDatabaseVariable = "KELVRA_PREPARATION_CRASH_DATABASE";
const char *const kCrashBackendVariable = "KELVRA_PREPARATION_CRASH_BACKEND";
const char *const kCrashClockVariable = "KELVRA_PREPARATION_CRASH_CLOCK";
// "preparing": killed once the journal holds the ticket as preparing; "transferred": once the
// printer has the whole ticket.
const char *const kCrashStopVariable = "KELVRA_PREPARATION_CRASH_STOP";

const QString kCrashRestaurant = u"r-7"_s;
const QString kCrashOrder = u"o-1"_s;
const QString kCrashStopped =
    u"The app stopped during transfer. Check physical output before any reprint."_s;

Json crashStation(const char *id, const char *name, const char *mode)
{
    return Json{{"id", id},
                {"name", name},
                {"restaurant_id", kCrashRestaurant.toStdString()},
                {"output_mode", mode},
                {"is_active", true}};
}

Json crashLine(const std::string &id, const std::string &menuItem, const char *station)
{
    return Json{{"id", id},
                {"order_id", kCrashOrder.toStdString()},
                {"menu_item_id", menuItem},
                {"menu_item_name", "Dish " + menuItem},
                {"quantity", 1},
                {"unit_price", 12.5},
                {"total_price", 12.5},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"prep_station_id", station},
                {"requires_kitchen", true},
                {"status", "pending"},
                {"is_fired", false},
                {"modifiers", Json::array()}};
}

// A Bar line (paper) and a Grill line (the kitchen display), both still to send.
Json crashOrder()
{
    return Json{{"id", kCrashOrder.toStdString()},
                {"restaurant_id", kCrashRestaurant.toStdString()},
                {"order_number", "A-1"},
                {"status", "open"},
                {"order_type", "dine_in"},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"items", Json::array({crashLine("o-1-bar", "m-gin", "ks-3"),
                                       crashLine("o-1-grill", "m-steak", "ks-1")})}};
}

std::shared_ptr<RestaurantPreparationPrintService>
crashService(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> client, Clock &clock,
             std::function<std::optional<QString>()> restaurantId,
             std::shared_ptr<RestaurantPreparationPrintTransport> transport,
             QMap<QString, QString> *orderErrors)
{
    RestaurantPreparationPrintSetup setup;
    setup.restaurantId = std::move(restaurantId);
    setup.database = std::move(database);
    const auto kitchen = std::make_shared<KitchenApi>(client);
    const auto orders = std::make_shared<RestaurantOrderApi>(client);
    setup.kitchen = [kitchen] { return kitchen; };
    setup.orders = [orders] { return orders; };
    setup.transport = std::move(transport);
    setup.orderErrors = [orderErrors] { return *orderErrors; };
    setup.setOrderErrors = [orderErrors](QMap<QString, QString> next) {
        *orderErrors = std::move(next);
    };
    setup.clock = &clock;
    return std::make_shared<RestaurantPreparationPrintService>(std::move(setup));
}

// Tells the parent the child stands where it is to be killed, and waits for the kill.
[[noreturn]] void crashChildStop()
{
    announceCrashChildReady();
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Whether the journal in the file, as another process would read it now, holds a job with
// `status`.
bool crashJournalHolds(const QString &path, PreparationPrintStatus status)
{
    sqlite3 *db = nullptr;
    // The journal has a file of its own beside the database.
    if (sqlite3_open_v2(preparation_journal_store::filePath(path).toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    QStringList entries;
    sqlite3_stmt *statement = nullptr;
    const QByteArray restaurant = kCrashRestaurant.toUtf8();
    if (sqlite3_prepare_v2(db,
                           "SELECT job_id, order_id, created_at, data FROM preparation_print_jobs "
                           "WHERE restaurant_id = ? ORDER BY seq",
                           -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, restaurant.constData(), static_cast<int>(restaurant.size()),
                          SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                  sqlite3_column_bytes(statement, column));
            };
            StoredPreparationJob columns;
            columns.jobId = QString::fromUtf8(text(0));
            columns.orderId = QString::fromUtf8(text(1));
            if (sqlite3_column_type(statement, 2) == SQLITE_INTEGER)
                columns.createdAtMs = sqlite3_column_int64(statement, 2);
            entries << QString::fromUtf8(
                preparation_journal_store::entryText(text(3), kCrashRestaurant, columns));
        }
    }
    const std::optional<QString> text =
        entries.isEmpty() ? std::nullopt : std::optional(u'[' + entries.join(u',') + u']');
    sqlite3_finalize(statement);
    sqlite3_close(db);
    for (const PreparationPrintJob &job : preparationJobsFromDocument(text))
        if (job.status == status)
            return true;
    return false;
}

// The network transport, stopped for the kill once a ticket's bytes are all handed over.
class StopAfterTransferTransport final : public RestaurantPreparationPrintTransport {
public:
    explicit StopAfterTransferTransport(Clock &clock)
        : m_network(clock)
    {}
    QCoro::Task<void> send(PreparationPrinterDestination destination, QByteArray bytes,
                           std::function<void()> onWriteStarted) override
    {
        co_await m_network.send(std::move(destination), std::move(bytes),
                                std::move(onWriteStarted));
        crashChildStop();
    }
    QCoro::Task<void> probe(PreparationPrinterDestination destination) override
    {
        co_await m_network.probe(std::move(destination));
    }

private:
    NetworkRestaurantPreparationPrintTransport m_network;
};

class PreparationPrintCrashTest : public BackendSessionFixture {
protected:
    PreparationPrintCrashTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, kCrashRestaurant);
        restaurant.on(
            "GET", u"/api/v1/kitchen/stations"_s, [](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(
                    200,
                    Json{{"data", Json::array({crashStation("ks-1", "Grill", "kds_and_printer"),
                                               crashStation("ks-3", "Bar", "printer_only")})}});
            });
        restaurant.on("GET", u"/api/v1/kitchen/tickets"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", kitchenTickets()}});
                      });
        restaurant.on("GET", u"/api/v1/orders/:id"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", order}});
                      });
        restaurant.on("POST", u"/api/v1/orders/:id/submit"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          for (Json &line : order["items"]) {
                              line["status"] = "sent";
                              line["is_fired"] = true;
                          }
                          order["status"] = "sent";
                          return FakeResponse::json(200, Json{{"data", order}});
                      });
    }

    // One ticket a station of the lines that are out.
    Json kitchenTickets() const
    {
        Json tickets = Json::array();
        for (const char *station : {"ks-3", "ks-1"}) {
            Json lines = Json::array();
            for (const Json &line : fieldOf(order, "items"))
                if (fieldOf(line, "is_fired") == Json(true) &&
                    fieldOf(line, "prep_station_id") == Json(station))
                    lines.push_back(kitchenTicketLine(line));
            if (!lines.empty())
                tickets.push_back(kitchenTicket(std::string("kt-o-1-") + station,
                                                fieldOf(order, "id"), order, station, lines));
        }
        return tickets;
    }

    // One file a trial, named after where its till is killed.
    QString databasePath(const char *stop) const
    {
        return folder.filePath(QString::fromLatin1(stop) + u".sqlite"_s);
    }
    std::shared_ptr<AppDatabase> openDatabase(const char *stop)
    {
        auto database = std::make_shared<AppDatabase>(databasePath(stop));
        database->setClock(clock);
        return database;
    }

    // The Bar tickets the printer's socket has taken in, over every connection.
    int barTicketsPrinted() const { return bar.receivedBytes().count("Dish m-gin"); }

    QTemporaryDir folder;
    RawTcpFake bar;
    Json order = crashOrder();
};

} // namespace

// The child: sends the order and prints its Bar ticket until it stands where the parent said.
TEST(PreparationPrintCrashChild, Send)
{
    if (qEnvironmentVariableIsEmpty(kCrashDatabaseVariable))
        GTEST_SKIP() << "started by the crash trials only";
    const QString path = qEnvironmentVariable(kCrashDatabaseVariable);
    const bool atPreparing = qEnvironmentVariable(kCrashStopVariable) == u"preparing"_s;
    FakeClock clock(QDateTime::fromMSecsSinceEpoch(
        qEnvironmentVariable(kCrashClockVariable).toLongLong(), Qt::UTC));
    auto store = std::make_shared<InMemorySecureStore>();
    store->set(u"auth_token_restaurant"_s, u"account-t"_s);
    store->set(u"selected_restaurant_id"_s, kCrashRestaurant);
    ProviderContainer container;
    const QString backend = qEnvironmentVariable(kCrashBackendVariable);
    container.overrideProvider(envConfigProvider, [backend](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = backend;
        config.restaurantApiBaseUrl = backend;
        config.authBaseUrl = backend;
        return config;
    });
    container.overrideProvider(clockProvider, [&clock](Ref &) -> Clock * { return &clock; });
    container.overrideProvider(secureStorageProvider, [store](Ref &) {
        return std::make_shared<SecureStorageService>(store);
    });
    container.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });

    auto database = std::make_shared<AppDatabase>(path);
    database->setClock(clock);
    QMap<QString, QString> orderErrors;
    // The dispatch asks for the restaurant once the ticket is journalled, before it is marked
    // sending: the first ask that finds it preparing is the moment.
    const auto restaurantId = [path, atPreparing]() -> std::optional<QString> {
        if (atPreparing && crashJournalHolds(path, PreparationPrintStatus::preparing))
            crashChildStop();
        return kCrashRestaurant;
    };
    std::shared_ptr<RestaurantPreparationPrintTransport> transport;
    if (atPreparing)
        transport = std::make_shared<NetworkRestaurantPreparationPrintTransport>(clock);
    else
        transport = std::make_shared<StopAfterTransferTransport>(clock);
    const std::shared_ptr<ApiClient> client = container.read(restaurantApiClientProvider);
    const auto service =
        crashService(database, client, clock, restaurantId, transport, &orderErrors);

    const RestaurantOrderModel till = RestaurantOrderModel::fromJson(crashOrder());
    const std::optional<QString> intentId =
        await(service->recordSendIntent(till, std::nullopt, PreparationPrintKind::initial, false));
    ASSERT_TRUE(intentId);
    const auto orders = std::make_shared<RestaurantOrderApi>(client);
    const RestaurantOrderModel sent = await(orders->submitOrder(kCrashOrder)).order;
    await(service->completeSendIntent(*intentId, sent));
    ADD_FAILURE() << "the send ended before its kill";
}

TEST_F(PreparationPrintCrashTest, AKilledTillPrintsEachKitchenTicketOnceAfterItsRestart)
{
    struct Case {
        const char *name;
        const char *stop;
        PreparationPrintStatus left;      // the Bar ticket in the journal the kill left
        int printedByTheChild;            // Bar tickets on paper before the restart
        PreparationPrintStatus recovered; // the Bar ticket after the restart's recovery
        std::optional<QString> notice;    // what the order shows
    };
    const QList<Case> cases{
        {"killed once the ticket was journalled", "preparing", PreparationPrintStatus::preparing, 0,
         PreparationPrintStatus::submitted, std::nullopt},
        {"killed after the printer had it, before its outcome was journalled", "transferred",
         PreparationPrintStatus::sending, 1, PreparationPrintStatus::uncertain,
         u"Preparation printing needs attention. "_s + kCrashStopped +
             u" Check Print activity before reprinting; do not resend the order."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        order = crashOrder();
        bar.clearReceived();
        {
            const auto database = openDatabase(c.stop);
            PreparationPrinterDestination printer;
            printer.stationId = u"ks-3"_s;
            printer.stationName = u"Bar"_s;
            printer.address = u"127.0.0.1"_s;
            printer.port = bar.port();
            await(database->cacheDao().set(
                cache_keys::restaurantPrintProfilePreparation(kCrashRestaurant),
                preparationDestinationsDocument({printer})));
            database->close();
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kCrashDatabaseVariable), databasePath(c.stop));
        environment.insert(QString::fromLatin1(kCrashBackendVariable),
                           restaurant.baseUrl().toString());
        environment.insert(QString::fromLatin1(kCrashClockVariable),
                           QString::number(clock.now().toMSecsSinceEpoch()));
        environment.insert(QString::fromLatin1(kCrashStopVariable), QString::fromLatin1(c.stop));
        startCrashChild(child, environment, u"PreparationPrintCrashChild.Send"_s);
        ASSERT_EQ(child.state(), QProcess::Running) << "the child ended before its kill";
        child.kill();
        ASSERT_TRUE(child.waitForFinished(childLimitMs(std::chrono::seconds(10))));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // Bytes the child sent are in before they are counted.
        EXPECT_TRUE(waitUntil([&] { return barTicketsPrinted() >= c.printedByTheChild; }));
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(barTicketsPrinted(), c.printedByTheChild);

        // The restarted till: the same file, a new program.
        const auto database = openDatabase(c.stop);
        QMap<QString, QString> orderErrors;
        const auto service = crashService(
            database, restaurantClient(), clock, [] { return kCrashRestaurant; },
            std::make_shared<NetworkRestaurantPreparationPrintTransport>(clock), &orderErrors);
        const QList<PreparationPrintJob> left = preparationJobsFromDocument(
            await(preparation_journal_store::documentText(*database, kCrashRestaurant)));
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left.first().status, c.left);

        const QList<PreparationPrintBatchResult> batches = await(service->recoverSendIntents());
        ASSERT_EQ(batches.size(), 1);
        ASSERT_EQ(batches.first().jobs.size(), 1);
        EXPECT_EQ(batches.first().jobs.first().status, c.recovered);
        EXPECT_TRUE(waitUntil([&] { return barTicketsPrinted() >= 1; }));
        // Nothing more on its way: a second pass finds no open intent.
        EXPECT_TRUE(await(service->recoverSendIntents()).isEmpty());
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(barTicketsPrinted(), 1) << "the Bar ticket is on paper exactly once";
        EXPECT_EQ(orderErrors.value(kCrashOrder, u"none"_s), c.notice.value_or(u"none"_s));

        const QList<PreparationPrintJob> shown = await(service->history());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().status, c.recovered);
        if (c.recovered == PreparationPrintStatus::uncertain)
            EXPECT_EQ(shown.first().message, kCrashStopped);
        database->close();
    }
}
