// Kitchen tickets of a send over a real database file, the restaurant fake's kitchen tickets
// and stations, and printers on loopback: one ticket per paper station, made once; the lines
// the kitchen does not place; the transfer's outcomes; the journal's crash recovery and bound;
// and the printers screen's test, save and reprint.

#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "support/closed_port.h"
#include "support/preparation_print_fixture.h"
#include "support/raw_tcp_fake.h"
#include "support/unanswered_port.h"

#include "data/local/database/sqlite_connection.h"

#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

using namespace std::chrono_literals;

// What a print or reprint refused with: a state error's sentence, another failure's what(),
// "succeeded" when it went through.
template<typename T> QString preparationRefusal(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const RestaurantOrderStateError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return u"succeeded"_s;
}

template<typename T> struct PreparationRun {
    bool done = false;
    std::optional<T> result;
    QString failure;
};

// Lets a print run while the test looks at the journal; keep the returned task until done.
template<typename T>
QCoro::Task<> preparationInBackground(QCoro::Task<T> task, std::shared_ptr<PreparationRun<T>> run)
{
    try {
        run->result = co_await std::move(task);
    } catch (const RestaurantOrderStateError &error) {
        run->failure = error.message();
    } catch (const std::exception &error) {
        run->failure = QString::fromUtf8(error.what());
    }
    run->done = true;
}

const QString kPreparationSubmitted =
    u"Data transferred to the printer. Physical paper output is not confirmed."_s;
const QString kPreparationCrashed =
    u"The app stopped during transfer. Check physical output before any reprint."_s;

class RestaurantPreparationPrintServiceTest : public PreparationPrintFixture {
protected:
    // Grill and Bar print on paper, Cold shows on the kitchen display.
    static QList<KitchenStationModel> kitchenStations()
    {
        return {preparationStation(u"st-grill"_s, u"Grill"_s, u"printer_only"_s),
                preparationStation(u"st-bar"_s, u"Bar"_s, u"printer_only"_s),
                preparationStation(u"st-cold"_s, u"Cold"_s, u"kds_only"_s)};
    }
    static RestaurantOrderItemModel burger()
    {
        return preparationLine(
            u"line-1"_s, u"Burger"_s, 2, u"st-grill"_s, u"no onions"_s,
            Json::array(
                {Json{{"id", "mod-1"}, {"name", "Cheese"}, {"price", 0.5}, {"quantity", 1}},
                 Json{{"id", "mod-2"}, {"name", "Bacon"}, {"price", 0.75}, {"quantity", 2}}}));
    }
    QCoro::Task<PreparationPrintBatchResult>
    print(const QList<RestaurantOrderItemModel> &lines, bool offline = false,
          QList<KitchenStationModel> stations = kitchenStations(),
          QMap<QString, QString> itemToLine = {})
    {
        return service->printOrder(lines, PreparationPrintKind::initial, offline,
                                   preparationOrder(lines, u"table by window"_s), itemToLine,
                                   std::move(stations));
    }
    // A journal entry as a finished print leaves it.
    static PreparationPrintJob storedJob(const QString &id, PreparationPrintStatus status,
                                         std::optional<PreparationPrinterDestination> destination,
                                         const QString &stationId = u"st-grill"_s)
    {
        PreparationPrintJob job;
        job.id = id;
        job.restaurantId = kRestaurant;
        job.orderId = kOrder;
        job.orderNumber = u"1042"_s;
        job.lineIds = {u"line-1"_s};
        job.items = {{u"line-1"_s, u"Burger"_s, 2, std::nullopt, {}}};
        job.createdAt = QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::UTC);
        job.status = status;
        job.stationId = stationId;
        job.stationName = u"Grill"_s;
        job.destination = std::move(destination);
        job.message = u"earlier outcome"_s;
        return job;
    }
    void storeJobs(const QList<PreparationPrintJob> &jobs,
                   std::chrono::milliseconds limit = kWorkLimit)
    {
        await(preparation_journal_store::replaceWithDocument(*database, kRestaurant,
                                                             preparationJobsDocument(jobs)),
              limit);
    }
    void forgetJournal() { await(preparation_journal_store::forget(*database, kRestaurant)); }
};

TEST_F(RestaurantPreparationPrintServiceTest, APaperlessSnapshotPrintsNothingAndLeavesTheJournal)
{
    const QList<QList<KitchenStationModel>> snapshots{
        {},
        {preparationStation(u"st-cold"_s, u"Cold"_s, u"kds_only"_s),
         preparationStation(u"st-grill"_s, u"Grill"_s, u"kds_and_printer"_s)}};
    for (const QList<KitchenStationModel> &snapshot : snapshots) {
        SCOPED_TRACE(snapshot.size());
        // Even a line with no station at all needs no paper here.
        const PreparationPrintBatchResult batch =
            await(print({preparationLine(u"line-9"_s, u"Soup"_s)}, false, snapshot));
        EXPECT_TRUE(batch.jobs.isEmpty());
        EXPECT_FALSE(batch.duplicate);
        EXPECT_FALSE(service->isPrinting());
    }
    EXPECT_EQ(journalText(), std::nullopt);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/kitchen/tickets"_s), 0);
}

TEST_F(RestaurantPreparationPrintServiceTest, EachPaperStationGetsItsTicketOnceWhateverItsOutcome)
{
    RawTcpFake grillPrinter;
    grillPrinter.hang();
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill printer"_s, grillPrinter.port(),
                                          /*autoCut=*/false)});
    serveKitchenTickets({preparationKitchenTicket(u"st-grill"_s, {u"line-1"_s}),
                         preparationKitchenTicket(u"st-bar"_s, {u"line-2"_s}),
                         preparationKitchenTicket(u"st-cold"_s, {u"line-3"_s})});
    const QList<RestaurantOrderItemModel> lines{burger(), preparationLine(u"line-2"_s, u"Beer"_s),
                                                preparationLine(u"line-3"_s, u"Salad"_s)};
    const QMap<QString, QString> itemToLine{{u"line-1"_s, u"rec-1"_s}};

    const PreparationPrintBatchResult batch =
        await(print(lines, false, kitchenStations(), itemToLine));
    EXPECT_FALSE(batch.duplicate);
    ASSERT_EQ(batch.jobs.size(), 2) << "the display serves Cold";
    const PreparationPrintJob &grill = batch.jobs.at(0);
    EXPECT_EQ(grill.id, stablePreparationJobId({u"rec-1"_s}, PreparationPrintKind::initial, kOrder,
                                               kRestaurant, u"st-grill"_s));
    EXPECT_EQ(grill.status, PreparationPrintStatus::submitted);
    EXPECT_EQ(grill.message, kPreparationSubmitted);
    EXPECT_EQ(grill.lineIds, QStringList{u"rec-1"_s});
    EXPECT_EQ(grill.stationName, u"Grill"_s) << "the station's own name comes first";
    EXPECT_EQ(grill.createdAt, clock.now());
    const PreparationPrintJob &bar = batch.jobs.at(1);
    EXPECT_EQ(bar.status, PreparationPrintStatus::failed);
    EXPECT_EQ(bar.message, u"Paper printing is enabled for Bar, but no printer is assigned on "
                           u"this register. Open Printers to configure it."_s);
    EXPECT_EQ(bar.destination, std::nullopt);
    EXPECT_EQ(journal(), batch.jobs);

    // The ticket as the printer took it: left-aligned text, no cut after the three feeds.
    const QString rule(32, u'-');
    const QStringList ticket{u"NEW PREPARATION"_s,
                             u"Order 1042"_s,
                             u"Grill"_s,
                             u"Station ID: st-grill"_s,
                             rule,
                             u"2 x Burger"_s,
                             u"  - Cheese"_s,
                             u"  - Bacon x2"_s,
                             u"  NOTE: no onions"_s,
                             rule,
                             u"ORDER NOTE: table by window"_s,
                             rule,
                             u"2026-12-15 09:00:00.000"_s};
    const QByteArray expected =
        QByteArray("\x1B\x40\x1B\x61\x00", 5) + ticket.join(u'\n').toLatin1() + "\n\n\n";
    ASSERT_TRUE(grillPrinter.waitForBytes(expected.size()));
    EXPECT_EQ(grillPrinter.receivedBytes(0), expected);

    // Again, as a recovery would: the journal answers, nothing prints.
    const PreparationPrintBatchResult again =
        await(print(lines, false, kitchenStations(), itemToLine));
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.jobs, batch.jobs);
    test::drainEvents();
    EXPECT_EQ(grillPrinter.connectionCount(), 1);
    EXPECT_EQ(journal(), batch.jobs);
}

TEST_F(RestaurantPreparationPrintServiceTest, LinesTheKitchenDoesNotPlaceGoToOneUnassignedTicket)
{
    struct RoutingCase {
        const char *name;
        bool offline;
        QList<Json> tickets;
        int ticketsStatus;
        QList<RestaurantOrderItemModel> lines;
        QStringList unassignedLines; // empty: no unassigned ticket
        QString message;             // the unassigned ticket's, or its beginning
    };
    const RestaurantOrderItemModel one = preparationLine(u"line-1"_s, u"Burger"_s);
    const RestaurantOrderItemModel two = preparationLine(u"line-2"_s, u"Fries"_s);
    const QString unresolved =
        u"Authoritative kitchen tickets did not resolve a unique station for line(s): "_s;
    const QList<RoutingCase> cases{
        {"a line on two stations' tickets",
         false,
         {preparationKitchenTicket(u"st-grill"_s, {u"line-1"_s, u"line-2"_s}),
          preparationKitchenTicket(u"st-bar"_s, {u"line-1"_s})},
         200,
         {one, two},
         {u"line-1"_s},
         unresolved + u"line-1."_s},
        {"a line on no ticket",
         false,
         {preparationKitchenTicket(u"st-grill"_s, {u"line-1"_s})},
         200,
         {one, two},
         {u"line-2"_s},
         unresolved + u"line-2."_s},
        {"another order's ticket does not count",
         false,
         {preparationKitchenTicket(u"st-grill"_s, {u"line-1"_s}),
          preparationKitchenTicket(u"st-bar"_s, {u"line-1"_s}, u"o-99"_s)},
         200,
         {one},
         {},
         {}},
        {"tickets that cannot be fetched",
         false,
         {},
         500,
         {one, two},
         {u"line-1"_s, u"line-2"_s},
         u"The authoritative kitchen ticket list could not resolve printer routing: "_s},
        {"an offline line without a menu station",
         true,
         {},
         200,
         {one},
         {u"line-1"_s},
         u"No server/catalog preparation station is assigned to these lines."_s},
    };
    for (const RoutingCase &c : cases) {
        SCOPED_TRACE(c.name);
        forgetJournal();
        Json data = Json::array();
        for (const Json &ticket : c.tickets)
            data.push_back(ticket);
        restaurant.onJson("GET", u"/api/v1/kitchen/tickets"_s, Json{{"data", data}},
                          c.ticketsStatus);
        const PreparationPrintBatchResult batch = await(print(c.lines, c.offline));
        const auto unassigned =
            std::find_if(batch.jobs.cbegin(), batch.jobs.cend(),
                         [](const PreparationPrintJob &job) { return !job.stationId; });
        if (c.unassignedLines.isEmpty()) {
            EXPECT_EQ(unassigned, batch.jobs.cend());
            continue;
        }
        ASSERT_NE(unassigned, batch.jobs.cend());
        EXPECT_EQ(unassigned->id,
                  stablePreparationJobId(c.unassignedLines, PreparationPrintKind::initial, kOrder,
                                         kRestaurant, u"unassigned"_s));
        EXPECT_EQ(unassigned->lineIds, c.unassignedLines);
        EXPECT_EQ(unassigned->status, PreparationPrintStatus::failed);
        EXPECT_EQ(unassigned->stationName, std::nullopt);
        EXPECT_TRUE(unassigned->message.value_or(QString()).startsWith(c.message))
            << unassigned->message.value_or(u"none"_s).toStdString();
        EXPECT_TRUE(journal().contains(*unassigned));
    }
}

TEST_F(RestaurantPreparationPrintServiceTest, ThePrintersAnswerDecidesFailedOrUncertain)
{
    struct TransferCase {
        const char *name;
        std::function<quint16()> printerPort;
        bool stalls; // the printer takes the first bytes, then stops reading
        PreparationPrintStatus status;
        QString begins;
        QString ends;
    };
    ClosedPort refusing;
    PreparationStalledPrinter stalled;
    const QList<TransferCase> cases{
        {"connection refused", [&] { return refusing.port(); }, false,
         PreparationPrintStatus::failed, u"Printer transfer failed before bytes were sent: "_s,
         u"."_s},
        {"flush never ends", [&] { return stalled.port(); }, true,
         PreparationPrintStatus::uncertain, u"Printer transfer outcome is uncertain: "_s,
         u". Check physical output before reprinting."_s},
    };
    for (const TransferCase &c : cases) {
        SCOPED_TRACE(c.name);
        forgetJournal();
        storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, c.printerPort())});
        // A ticket larger than the loopback buffers, so a printer that stops reading stops
        // the flush.
        QString note = u"well done"_s;
        if (c.stalls)
            note = u"abcdefg "_s.repeated(640 * 1024);
        const QList<RestaurantOrderItemModel> lines{
            preparationLine(u"line-1"_s, u"Burger"_s, 1, u"st-grill"_s, note)};
        auto run = std::make_shared<PreparationRun<PreparationPrintBatchResult>>();
        auto printing = preparationInBackground(print(lines, true), run);
        if (c.stalls) {
            // Formatting a ticket this size takes seconds in a sanitized build.
            ASSERT_TRUE(
                waitUntil([&] { return stalled.receivedSome(); }, std::chrono::seconds(90)));
            drainEvents();
            EXPECT_FALSE(run->done);
            clock.advance(NetworkRestaurantPreparationPrintTransport::kFlushTimeout);
        }
        ASSERT_TRUE(waitUntil([&] { return run->done; }, std::chrono::seconds(90)));
        ASSERT_EQ(run->failure, QString());
        ASSERT_EQ(run->result->jobs.size(), 1);
        const PreparationPrintJob job = run->result->jobs.first();
        EXPECT_EQ(job.status, c.status);
        const QString message = job.message.value_or(QString());
        EXPECT_TRUE(message.startsWith(c.begins) && message.endsWith(c.ends))
            << message.left(200).toStdString();
        EXPECT_EQ(journal(), run->result->jobs);
    }
}

TEST_F(RestaurantPreparationPrintServiceTest, RefusalsComeBeforeAnythingIsJournalled)
{
    struct RefusalCase {
        const char *name;
        std::function<void(QList<RestaurantOrderItemModel> &, RestaurantOrderModel &,
                           QList<KitchenStationModel> &)>
            change;
        QString refusal;
    };
    const QList<RefusalCase> cases{
        {"no lines", [](auto &lines, auto &, auto &) { lines.clear(); },
         u"Select the newly sent items to print."_s},
        {"another restaurant's order",
         [](auto &lines, auto &order, auto &) { order = preparationOrder(lines, {}, u"r-99"_s); },
         u"The order does not belong to the selected restaurant."_s},
        {"two lines with one id", [](auto &lines, auto &, auto &) { lines << lines.first(); },
         u"Every preparation line must have a stable unique ID."_s},
        {"a blank id",
         [](auto &lines, auto &, auto &) { lines << preparationLine(u" "_s, u"Tea"_s); },
         u"Every preparation line must have a stable unique ID."_s},
        {"a line of another order",
         [](auto &lines, auto &, auto &) {
             Json other = preparationLineJson(u"line-7"_s, u"Tea"_s);
             other["order_id"] = "o-99";
             lines << RestaurantOrderItemModel::fromJson(other);
         },
         u"Preparation lines must belong to the submitted order."_s},
        {"a snapshot of another restaurant",
         [](auto &, auto &, auto &stations) {
             stations << preparationStation(u"st-x"_s, u"X"_s, u"printer_only"_s, u"r-99"_s);
         },
         u"Station output snapshot belongs to another restaurant."_s},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        QList<RestaurantOrderItemModel> lines{burger()};
        RestaurantOrderModel order = preparationOrder(lines);
        QList<KitchenStationModel> stations = kitchenStations();
        c.change(lines, order, stations);
        EXPECT_EQ(preparationRefusal(service->printOrder(lines, PreparationPrintKind::initial, true,
                                                         order, {}, stations)),
                  c.refusal);
        EXPECT_FALSE(service->isPrinting());
    }
    restaurantId.reset();
    EXPECT_EQ(preparationRefusal(print({burger()}, true)),
              u"Select a restaurant before printing preparation tickets."_s);
    EXPECT_EQ(journalText(), std::nullopt);
}

TEST_F(RestaurantPreparationPrintServiceTest, HistoryRecoversACrashedTransferButNotARunningOne)
{
    // A program stopped mid-transfer left its job sending.
    storeJobs({storedJob(u"prep-old"_s, PreparationPrintStatus::submitted, std::nullopt),
               storedJob(u"prep-crashed"_s, PreparationPrintStatus::sending, std::nullopt)});
    const QList<PreparationPrintJob> shown = await(service->history());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).id, u"prep-crashed"_s) << "newest first";
    EXPECT_EQ(shown.at(0).status, PreparationPrintStatus::uncertain);
    EXPECT_EQ(shown.at(0).message, kPreparationCrashed);
    EXPECT_EQ(journal().value(1), shown.at(0)) << "stored";

    // While a print runs its job is in transfer: shown as sending, nothing written.
    UnansweredPort silent;
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, silent.port())});
    auto run = std::make_shared<PreparationRun<PreparationPrintBatchResult>>();
    auto printing = preparationInBackground(print({burger()}, true), run);
    ASSERT_TRUE(waitUntil([&] { return clock.pendingCount() > 0; }));
    const std::optional<QString> during = journalText();
    const QList<PreparationPrintJob> running = await(service->history());
    EXPECT_EQ(running.first().status, PreparationPrintStatus::sending);
    EXPECT_EQ(journalText(), during);
    EXPECT_EQ(preparationRefusal(print({burger()}, true)),
              RestaurantPreparationPrintService::anotherPrintMessage());
    EXPECT_EQ(preparationRefusal(service->reprintJob(kOrder, u"prep-old"_s, true)),
              RestaurantPreparationPrintService::anotherPrintMessage());
    EXPECT_TRUE(service->isPrinting()) << "a refusal leaves the running print's mark";

    clock.advance(NetworkRestaurantPreparationPrintTransport::kConnectTimeout);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    EXPECT_EQ(run->result->jobs.first().status, PreparationPrintStatus::failed);
    EXPECT_FALSE(service->isPrinting());
}

TEST_F(RestaurantPreparationPrintServiceTest, AnEntryLeftPreparingPastTheKeepingAgeIsUncertain)
{
    const PreparationPrinterDestination grill = preparationPrinter(u"st-grill"_s, u"Grill"_s, 9100);
    struct Case {
        const char *name;
        int daysOld;
        PreparationPrintStatus shown;
    };
    const QList<Case> cases{
        {"left yesterday: the next recovery sends it", 1, PreparationPrintStatus::preparing},
        {"left 29 days ago", 29, PreparationPrintStatus::preparing},
        {"left 31 days ago: too old to send", 31, PreparationPrintStatus::uncertain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PreparationPrintJob left = storedJob(u"prep-1"_s, PreparationPrintStatus::preparing, grill);
        left.createdAt = clock.now().addDays(-c.daysOld);
        storeJobs({left});
        const QList<PreparationPrintJob> shown = await(service->history());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().status, c.shown);
        if (c.shown == PreparationPrintStatus::uncertain)
            EXPECT_EQ(shown.first().message,
                      u"The app stopped before this ticket was sent, and it is too old to send "
                      u"now. Check with the station before any reprint."_s);
        EXPECT_EQ(journal(), QList<PreparationPrintJob>{left})
            << "stored as it was, so the next write keeps it";
    }

    // What the print activity offers for it: a reprint, once a duplicate is acknowledged.
    serveKitchenStations(kitchenStations());
    EXPECT_EQ(preparationRefusal(service->reprintJob(kOrder, u"prep-1"_s, false)),
              u"Confirm that this may print a duplicate before reprinting."_s);
    RawTcpFake grillPrinter;
    grillPrinter.hang();
    PreparationPrintJob old = journal().first();
    old.destination = preparationPrinter(u"st-grill"_s, u"Grill"_s, grillPrinter.port());
    storeJobs({old});
    const PreparationPrintJob copy = await(service->reprintJob(kOrder, u"prep-1"_s, true));
    EXPECT_EQ(copy.parentJobId, u"prep-1"_s);
    EXPECT_EQ(copy.status, PreparationPrintStatus::submitted);
}

TEST_F(RestaurantPreparationPrintServiceTest, AJournalThatVanishesDuringAPrintFailsIt)
{
    UnansweredPort silent;
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, silent.port())});
    auto run = std::make_shared<PreparationRun<PreparationPrintBatchResult>>();
    auto printing = preparationInBackground(print({burger()}, true), run);
    ASSERT_TRUE(waitUntil([&] { return clock.pendingCount() > 0; }));
    forgetJournal();
    clock.advance(NetworkRestaurantPreparationPrintTransport::kConnectTimeout);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    EXPECT_EQ(run->failure, u"Preparation job audit record disappeared."_s);
    EXPECT_FALSE(service->isPrinting());
    EXPECT_EQ(journalText(), std::nullopt) << "nothing written in its place";
}

TEST_F(RestaurantPreparationPrintServiceTest, ARestaurantSwitchMidPrintFailsTheTicketUnsent)
{
    RawTcpFake grillPrinter;
    grillPrinter.hang();
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, grillPrinter.port())});
    restaurant.on(
        "GET", u"/api/v1/kitchen/tickets"_s, [this](const RecordedRequest &, const RouteParams &) {
            restaurantId = u"r-99"_s;
            return FakeResponse::json(
                200, Json{{"data",
                           Json::array({preparationKitchenTicket(u"st-grill"_s, {u"line-1"_s})})}});
        });
    const PreparationPrintBatchResult batch = await(print({burger()}));
    ASSERT_EQ(batch.jobs.size(), 1);
    EXPECT_EQ(batch.jobs.first().status, PreparationPrintStatus::failed);
    EXPECT_EQ(batch.jobs.first().message,
              u"Printer transfer failed before bytes were sent: Bad state: The selected "
              u"restaurant changed. The preparation print was stopped.."_s);
    EXPECT_EQ(journal(), batch.jobs) << "kept under the restaurant it began in";
    drainEvents();
    EXPECT_EQ(grillPrinter.connectionCount(), 0);
}

TEST_F(RestaurantPreparationPrintServiceTest, SettledEntriesOlderThanThirtyDaysGoOnTheNextWrite)
{
    const QDateTime now = clock.now();
    QList<PreparationPrintJob> stored;
    const QList<std::pair<const char *, PreparationPrintStatus>> old{
        {"old-submitted", PreparationPrintStatus::submitted},
        {"old-failed", PreparationPrintStatus::failed},
        {"old-uncertain", PreparationPrintStatus::uncertain},
        {"old-preparing", PreparationPrintStatus::preparing},
        {"old-sending", PreparationPrintStatus::sending}};
    for (const auto &[id, status] : old) {
        PreparationPrintJob job = storedJob(QString::fromLatin1(id), status, std::nullopt);
        job.createdAt = now.addDays(-31);
        stored << job;
    }
    PreparationPrintJob recent =
        storedJob(u"recent-failed"_s, PreparationPrintStatus::failed, std::nullopt);
    recent.createdAt = now.addDays(-29);
    stored << recent;
    storeJobs(stored);

    // A send whose station has no printer only writes its failed job.
    const PreparationPrintBatchResult batch = await(print({burger()}, true));
    ASSERT_EQ(batch.jobs.size(), 1);
    QStringList kept;
    for (const PreparationPrintJob &job : journal())
        kept << job.id;
    EXPECT_EQ(kept, (QStringList{u"old-preparing"_s, u"old-sending"_s, u"recent-failed"_s,
                                 batch.jobs.first().id}));
}

// A month of a kitchen in the journal: settled tickets over nine hours of each of 31 days and
// one transfer a stopped program left sending. The next ticket prints once and its repeat is
// answered by the journal, the stopped transfer is recovered, and the write trims exactly the
// tickets older than 30 days. Two hundred a day span many pages of the journal's small-page
// file; the speed at a busy kitchen's 30,000 is the preparation journal benchmark's.
TEST_F(RestaurantPreparationPrintServiceTest, AMonthOfTicketsKeepsEveryRuleAndTrimsTheOldest)
{
    constexpr int kDays = 31;
    constexpr int kTicketsADay = 200;
    // Seconds between two tickets of a day: the day's last is over eight hours after its first.
    constexpr int kTicketGap = 30'000 / kTicketsADay;
    // A month of tickets is far more work than a usual step; a busy machine may take a while.
    constexpr auto kMonthLimit = 4 * kWorkLimit;
    const QDateTime now = clock.now();
    QList<PreparationPrintJob> month;
    month.reserve(kDays * kTicketsADay + 1);
    // Oldest first, as the journal keeps them; day d is d days back, give or take 9 hours.
    for (int day = kDays; day >= 1; --day) {
        for (int n = 0; n < kTicketsADay; ++n) {
            PreparationPrintJob job = storedJob(u"day-%1-%2"_s.arg(day).arg(n),
                                                n % 10 == 0 ? PreparationPrintStatus::failed
                                                            : PreparationPrintStatus::submitted,
                                                std::nullopt);
            job.orderId = u"o-%1-%2"_s.arg(day).arg(n / 4);
            job.createdAt = now.addDays(-day).addSecs(3600 + kTicketGap * n);
            month << job;
            if (day == 3 && n == kTicketsADay / 2) {
                PreparationPrintJob stopped =
                    storedJob(u"stopped"_s, PreparationPrintStatus::sending, std::nullopt);
                stopped.createdAt = job.createdAt;
                month << stopped;
            }
        }
    }
    storeJobs(month, kMonthLimit);
    const auto count = [&](const QString &where) {
        return await(database->run([where](SqliteConnection &connection) {
            return std::get<std::int64_t>(connection.queryValue(
                u"SELECT COUNT(*) FROM preparation_print_jobs WHERE restaurant_id = ?1 AND "_s +
                    where,
                {kRestaurant}));
        }),
                     kMonthLimit);
    };
    ASSERT_EQ(count(u"1"_s), kDays * kTicketsADay + 1);

    // The stopped transfer is shown and kept as uncertain.
    const QList<PreparationPrintJob> shown = await(service->history(), kMonthLimit);
    const auto stopped =
        std::find_if(shown.begin(), shown.end(),
                     [](const PreparationPrintJob &job) { return job.id == u"stopped"_s; });
    ASSERT_NE(stopped, shown.end());
    EXPECT_EQ(stopped->status, PreparationPrintStatus::uncertain);
    EXPECT_EQ(stopped->message, kPreparationCrashed);

    // Tonight's ticket prints once; its repeat is the journal's answer.
    RawTcpFake grillPrinter;
    grillPrinter.hang();
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, grillPrinter.port())});
    serveKitchenTickets({preparationKitchenTicket(u"st-grill"_s, {u"line-1"_s})});
    const PreparationPrintBatchResult batch = await(print({burger()}), kMonthLimit);
    ASSERT_EQ(batch.jobs.size(), 1);
    EXPECT_FALSE(batch.duplicate);
    EXPECT_EQ(batch.jobs.first().status, PreparationPrintStatus::submitted);
    const PreparationPrintBatchResult again = await(print({burger()}), kMonthLimit);
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.jobs, batch.jobs);
    drainEvents();
    EXPECT_EQ(grillPrinter.connectionCount(), 1) << "on paper once";

    // The 31st day went, every later one and the stopped transfer stay.
    EXPECT_EQ(count(u"job_id LIKE 'day-31-%'"_s), 0);
    EXPECT_EQ(count(u"job_id LIKE 'day-30-%'"_s), kTicketsADay);
    EXPECT_EQ(count(u"job_id = 'stopped'"_s), 1);
    EXPECT_EQ(count(u"1"_s), (kDays - 1) * kTicketsADay + 2);
}

TEST_F(RestaurantPreparationPrintServiceTest, ABadStoredDestinationStopsOnlyItsOwnJob)
{
    PreparationPrinterDestination broken = preparationPrinter(u"st-grill"_s, u"Grill"_s, 9100);
    broken.port = 0;
    storeJobs({storedJob(u"prep-broken"_s, PreparationPrintStatus::failed, broken)});
    serveKitchenStations(kitchenStations());

    const QList<PreparationPrintJob> shown = await(service->history());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().destination->port, 0);

    RawTcpFake grillPrinter;
    grillPrinter.hang();
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, grillPrinter.port())});
    const PreparationPrintBatchResult batch = await(print({burger()}, true));
    ASSERT_EQ(batch.jobs.size(), 1);
    EXPECT_EQ(batch.jobs.first().status, PreparationPrintStatus::submitted);

    // Reprinting the bad one meets the rule before anything is written.
    const std::optional<QString> before = journalText();
    EXPECT_EQ(preparationRefusal(service->reprintJob(kOrder, u"prep-broken"_s, false)),
              u"Use a port from 1 to 65535."_s);
    EXPECT_EQ(journalText(), before);
    EXPECT_FALSE(service->isPrinting());
}

TEST_F(RestaurantPreparationPrintServiceTest, ReprintRefusalsLeaveTheJournalAsItWas)
{
    const PreparationPrinterDestination grill = preparationPrinter(u"st-grill"_s, u"Grill"_s, 9100);
    struct ReprintRefusalCase {
        const char *name;
        PreparationPrintJob job;
        QList<KitchenStationModel> stations;
        bool acknowledge;
        QString refusal;
    };
    const QList<ReprintRefusalCase> cases{
        {"not in the journal", storedJob(u"prep-other"_s, PreparationPrintStatus::failed, grill),
         kitchenStations(), true, u"Preparation print job not found."_s},
        {"may be on paper already",
         storedJob(u"prep-1"_s, PreparationPrintStatus::submitted, grill), kitchenStations(), false,
         u"Confirm that this may print a duplicate before reprinting."_s},
        {"uncertain, not acknowledged",
         storedJob(u"prep-1"_s, PreparationPrintStatus::uncertain, grill), kitchenStations(), false,
         u"Confirm that this may print a duplicate before reprinting."_s},
        {"still preparing", storedJob(u"prep-1"_s, PreparationPrintStatus::preparing, grill),
         kitchenStations(), true, u"This preparation print job cannot be retried yet."_s},
        {"station switched to the kitchen display",
         storedJob(u"prep-1"_s, PreparationPrintStatus::failed, grill),
         {preparationStation(u"st-grill"_s, u"Grill"_s, u"kds_and_printer"_s)},
         true,
         u"Paper printing is disabled for this station. Enable it in station output settings "
         u"before reprinting."_s},
        {"a display's ticket on a paper station",
         storedJob(u"kds-1"_s, PreparationPrintStatus::failed, grill), kitchenStations(), true,
         u"Paper printing is disabled for this station. Enable it in station output settings "
         u"before reprinting."_s},
        {"no printer recorded or configured",
         storedJob(u"prep-1"_s, PreparationPrintStatus::failed, std::nullopt), kitchenStations(),
         true, u"No printer is currently configured for this server station."_s},
        {"stations of another restaurant",
         storedJob(u"prep-1"_s, PreparationPrintStatus::failed, grill),
         {preparationStation(u"st-grill"_s, u"Grill"_s, u"printer_only"_s, u"r-99"_s)},
         true,
         u"Station output settings belong to another restaurant."_s},
    };
    for (const ReprintRefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        storeJobs({c.job});
        serveKitchenStations(c.stations);
        const std::optional<QString> before = journalText();
        const QString wanted = c.job.id.startsWith(u"kds-"_s) ? u"kds-1"_s : u"prep-1"_s;
        EXPECT_EQ(preparationRefusal(service->reprintJob(kOrder, wanted, c.acknowledge)),
                  c.refusal);
        EXPECT_EQ(journalText(), before);
        EXPECT_FALSE(service->isPrinting());
    }
}

TEST_F(RestaurantPreparationPrintServiceTest, AReprintIsANewJobThatSaysSoOnPaper)
{
    RawTcpFake grillPrinter;
    grillPrinter.hang();
    const PreparationPrinterDestination grill =
        preparationPrinter(u"st-grill"_s, u"Grill"_s, grillPrinter.port());
    const PreparationPrintJob original =
        storedJob(u"prep-1"_s, PreparationPrintStatus::submitted, grill);
    storeJobs({original});
    serveKitchenStations(kitchenStations());
    clock.advance(1h);

    const PreparationPrintJob copy = await(service->reprintJob(kOrder, u"prep-1"_s, true));
    EXPECT_TRUE(copy.id.startsWith(u"prep-reprint-"_s));
    EXPECT_EQ(QUuid::fromString(copy.id.mid(13)).version(), QUuid::Random);
    EXPECT_TRUE(copy.isReprint);
    EXPECT_EQ(copy.parentJobId, u"prep-1"_s);
    EXPECT_EQ(copy.status, PreparationPrintStatus::submitted);
    EXPECT_EQ(copy.message, kPreparationSubmitted);
    EXPECT_EQ(copy.createdAt, clock.now());
    EXPECT_EQ(copy.items, original.items);
    EXPECT_EQ(journal(), (QList<PreparationPrintJob>{original, copy})) << "the old job stays";
    const QByteArray cut("\n\n\n\x1D\x56\x00", 6);
    ASSERT_TRUE(waitUntil([&] { return grillPrinter.receivedBytes(0).endsWith(cut); }));
    EXPECT_TRUE(grillPrinter.receivedBytes(0).contains("*** MANUAL REPRINT ***"));

    // A display's ticket reprints as a display's ticket.
    storeJobs({storedJob(u"kds-7"_s, PreparationPrintStatus::failed, grill)});
    serveKitchenStations({preparationStation(u"st-grill"_s, u"Grill"_s, u"kds_and_printer"_s)});
    EXPECT_TRUE(await(service->reprintJob(kOrder, u"kds-7"_s, false))
                    .id.startsWith(u"kds-prep-reprint-"_s));
}

TEST_F(RestaurantPreparationPrintServiceTest, ARetryAfterAFailureHoldsThePrintUntilItsTransferEnds)
{
    UnansweredPort silent;
    // No printer recorded on the job: the station's configured one is used.
    storeDestinations({preparationPrinter(u"st-grill"_s, u"Grill"_s, silent.port())});
    storeJobs({storedJob(u"prep-1"_s, PreparationPrintStatus::failed, std::nullopt)});
    serveKitchenStations(kitchenStations());

    auto run = std::make_shared<PreparationRun<PreparationPrintJob>>();
    auto reprinting = preparationInBackground(service->reprintJob(kOrder, u"prep-1"_s, false), run);
    // Once the copy is journalled as sending its connection is being made.
    ASSERT_TRUE(waitUntil([&] {
        const QList<PreparationPrintJob> jobs = journal();
        return jobs.size() == 2 && jobs.last().status == PreparationPrintStatus::sending;
    }));
    EXPECT_TRUE(service->isPrinting());
    const QList<PreparationPrintJob> during = await(service->history());
    ASSERT_EQ(during.size(), 2);
    EXPECT_EQ(during.first().status, PreparationPrintStatus::sending);
    EXPECT_EQ(during.first().message, u"Manual retry after a failure before printer transfer."_s);
    EXPECT_EQ(during.first().destination->port, silent.port());

    clock.advance(NetworkRestaurantPreparationPrintTransport::kConnectTimeout);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    ASSERT_EQ(run->failure, QString());
    EXPECT_EQ(run->result->status, PreparationPrintStatus::failed);
    EXPECT_TRUE(
        run->result->message->startsWith(u"Printer transfer failed before bytes were sent: "_s));
    EXPECT_FALSE(service->isPrinting());
}

TEST_F(RestaurantPreparationPrintServiceTest, SavingChecksEveryPrinterBeforeWriting)
{
    const PreparationPrinterDestination grill = preparationPrinter(u"st-grill"_s, u"Grill"_s, 9100);
    const PreparationPrinterDestination bar = preparationPrinter(u"st-bar"_s, u"Bar"_s, 9101);
    await(service->saveConfiguration({grill, bar}));
    EXPECT_EQ(await(service->configuration()), (QList<PreparationPrinterDestination>{grill, bar}));
    const std::optional<QString> saved = destinationsText();

    PreparationPrinterDestination portZero = bar;
    portZero.port = 0;
    PreparationPrinterDestination secondGrill = bar;
    secondGrill.stationId = u"st-grill"_s;
    struct SaveCase {
        const char *name;
        QList<PreparationPrinterDestination> destinations;
        QString refusal;
    };
    const QList<SaveCase> cases{
        {"two printers for one station",
         {grill, secondGrill},
         u"A station can have only one preparation printer."_s},
        {"port 0", {grill, portZero}, u"Use a port from 1 to 65535."_s},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preparationRefusal(service->saveConfiguration(c.destinations)), c.refusal);
        EXPECT_EQ(destinationsText(), saved);
    }

    await(service->saveConfiguration({}));
    EXPECT_EQ(destinationsText(), u"[]"_s);
    restaurantId.reset();
    EXPECT_EQ(preparationRefusal(service->saveConfiguration({grill})),
              u"Select a restaurant before printing preparation tickets."_s);
    EXPECT_EQ(destinationsText(), u"[]"_s);
}

TEST_F(RestaurantPreparationPrintServiceTest, TestingAPrinterConnectsWithoutPrinting)
{
    RawTcpFake answering;
    answering.hang();
    EXPECT_TRUE(await(
        service->testConnection(preparationPrinter(u"st-grill"_s, u"Grill"_s, answering.port()))));
    ASSERT_TRUE(answering.waitForConnections(1));
    drainEvents();
    EXPECT_TRUE(answering.receivedBytes().isEmpty());

    PreparationPrinterDestination nameless = preparationPrinter(u"st-grill"_s, u" "_s, 9100);
    EXPECT_EQ(preparationRefusal(service->testConnection(nameless)),
              u"The kitchen station name cannot be empty."_s);

    UnansweredPort silent;
    auto run = std::make_shared<PreparationRun<bool>>();
    auto testing = preparationInBackground(
        service->testConnection(preparationPrinter(u"st-grill"_s, u"Grill"_s, silent.port())), run);
    ASSERT_TRUE(waitUntil([&] { return clock.pendingCount() > 0; }));
    clock.advance(NetworkRestaurantPreparationPrintTransport::kConnectTimeout - 1ms);
    drainEvents();
    EXPECT_FALSE(run->done);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    EXPECT_EQ(run->failure, u"Connection timed out"_s);
}

TEST(RestaurantPreparationLineFingerprintTest, NamesWhatTheKitchenMakesAndNothingElse)
{
    const Json cheese{{"id", "mod-b"}, {"name", "Cheese"}, {"price", 0.5}, {"quantity", 1}};
    const Json bacon{{"id", "mod-a"}, {"name", "Bacon"}, {"price", 0.75}, {"quantity", 2}};
    const RestaurantOrderItemModel line = PreparationPrintFixture::preparationLine(
        u"line-1"_s, u"Burger"_s, 2, u"st-grill"_s, u" no onions "_s, Json::array({cheese, bacon}));
    EXPECT_EQ(RestaurantPreparationPrintService::lineFingerprint(line),
              uR"(["m-line-1",2,"4.5000","no onions",[["mod-a","Bacon",2,"0.7500"],)"
              uR"(["mod-b","Cheese",1,"0.5000"]]])"_s);

    // Another id, station and modifier order ask for the same; another note does not.
    Json same = PreparationPrintFixture::preparationLineJson(
        u"line-2"_s, u"Burger"_s, 2, u"st-bar"_s, u"no onions"_s, Json::array({bacon, cheese}));
    same["menu_item_id"] = "m-line-1";
    EXPECT_EQ(RestaurantPreparationPrintService::lineFingerprint(
                  RestaurantOrderItemModel::fromJson(same)),
              RestaurantPreparationPrintService::lineFingerprint(line));
    same["notes"] = "extra onions";
    EXPECT_NE(RestaurantPreparationPrintService::lineFingerprint(
                  RestaurantOrderItemModel::fromJson(same)),
              RestaurantPreparationPrintService::lineFingerprint(line));
}

} // namespace
} // namespace kelvra::test
