// The ticket builder alone: lines, stations, printers and the journal in, tickets out, with
// nothing read or written.
#include "services/printing/restaurant/preparation_print_jobs.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "support/demo_clock.h"
#include "support/preparation_print_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

using F = test::PreparationPrintFixture;

const QString kRestaurant = F::kRestaurant;
const QString kOrder = F::kOrder;

PreparationSendTickets sendOf(const QList<RestaurantOrderItemModel> &lines)
{
    PreparationSendTickets send;
    send.restaurantId = kRestaurant;
    send.order = F::preparationOrder(lines, u"No onions on anything"_s);
    send.stations.insert(u"grill"_s,
                         F::preparationStation(u"grill"_s, u"Grill"_s, u"printer_only"_s));
    send.stations.insert(u"bar"_s, F::preparationStation(u"bar"_s, QString(), u"printer_only"_s));
    send.stations.insert(u"pass"_s, F::preparationStation(u"pass"_s, u"Pass"_s, u"kds_only"_s));
    send.stations.insert(u"fry"_s, F::preparationStation(u"fry"_s, u"Fry"_s, u"printer_only"_s));
    send.destinations << F::preparationPrinter(u"grill"_s, u"Grill printer"_s, 9100)
                      << F::preparationPrinter(u"bar"_s, u"Bar printer"_s, 9101)
                      << F::preparationPrinter(u"gone"_s, u"Old printer"_s, 9102);
    return send;
}

KitchenTicketModel kdsTicket(const QStringList &itemIds, const QStringList &voided = {})
{
    Json items = Json::array();
    for (const QString &itemId : itemIds)
        items.push_back(Json{{"id", "kti-" + itemId.toStdString()},
                             {"order_item_id", itemId.toStdString()},
                             {"name", "Dish " + itemId.toStdString()},
                             {"quantity", 2},
                             {"is_voided", voided.contains(itemId)}});
    return KitchenTicketModel::fromJson(Json{{"id", "kt-1"},
                                             {"order_id", kOrder.toStdString()},
                                             {"order_number", "1042"},
                                             {"station_id", "grill"},
                                             {"station_name", "Grill"},
                                             {"status", "new"},
                                             {"order_type", "takeout"},
                                             {"server_name", "Aisha"},
                                             {"created_at", "2026-12-15T08:00:10Z"},
                                             {"items", std::move(items)}});
}

} // namespace

TEST(PreparationStationJob, EachStationGetsItsTicketOrTheReasonItCannot)
{
    struct Case {
        const char *name;
        QString stationId;
        std::optional<PreparationPrintStatus> status; // none: no ticket at all
        std::optional<QString> stationName;
        std::optional<QString> message;
        bool hasDestination;
    };
    const Case cases[] = {
        {"a station with its printer", u"grill"_s, PreparationPrintStatus::preparing, u"Grill"_s,
         std::nullopt, true},
        {"a nameless station takes the printer's name", u"bar"_s, PreparationPrintStatus::preparing,
         u"Bar printer"_s, std::nullopt, true},
        {"a display station prints nothing", u"pass"_s, std::nullopt, std::nullopt, std::nullopt,
         false},
        {"a station without a printer", u"fry"_s, PreparationPrintStatus::failed, u"Fry"_s,
         u"Paper printing is enabled for Fry, but no printer is assigned on this register. Open "
         u"Printers to configure it."_s,
         false},
        {"a printer whose station left the snapshot", u"gone"_s, PreparationPrintStatus::failed,
         u"Old printer"_s,
         u"Output settings for preparation station \"gone\" are unavailable. Refresh station "
         u"settings before printing."_s,
         true},
        {"lines no station was found for", QString(), PreparationPrintStatus::failed, std::nullopt,
         u"No server/catalog preparation station is assigned to these lines."_s, false},
    };
    const QList<RestaurantOrderItemModel> lines{
        F::preparationLine(u"i-2"_s, u"Burger"_s, 2, std::nullopt, u"Well done"_s),
        F::preparationLine(u"i-1"_s, u"Fries"_s)};
    PreparationSendTickets send = sendOf(lines);
    send.itemToLine.insert(u"i-2"_s, u"line-b"_s);
    const QDateTime now = test::demoNow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PreparationPrintJob> job =
            preparationStationJob({c.stationId, lines}, send, now);
        ASSERT_EQ(job.has_value(), c.status.has_value());
        if (!job)
            continue;
        EXPECT_EQ(job->status, *c.status);
        EXPECT_EQ(job->stationName, c.stationName);
        EXPECT_EQ(job->message, c.message);
        EXPECT_EQ(job->destination.has_value(), c.hasDestination);
        EXPECT_EQ(job->stationId,
                  c.stationId.isEmpty() ? std::nullopt : std::optional<QString>(c.stationId));
        // Recorded ids, sorted; the id names the send, the order and the station.
        EXPECT_EQ(job->lineIds, (QStringList{u"i-1"_s, u"line-b"_s}));
        EXPECT_EQ(job->id, stablePreparationJobId(
                               {u"line-b"_s, u"i-1"_s}, PreparationPrintKind::initial, kOrder,
                               kRestaurant, c.stationId.isEmpty() ? u"unassigned"_s : c.stationId));
        EXPECT_EQ(job->orderNumber, u"1042"_s);
        EXPECT_EQ(job->ticketNotes, u"No onions on anything"_s);
        EXPECT_EQ(job->createdAt, now);
        ASSERT_EQ(job->items.size(), 2);
        EXPECT_EQ(job->items.at(0).id, u"line-b"_s);
        EXPECT_EQ(job->items.at(0).quantity, 2);
        EXPECT_EQ(job->items.at(0).notes, u"Well done"_s);
        EXPECT_EQ(job->items.at(1).id, u"i-1"_s);
    }
}

TEST(PreparationStationJob, UnplacedLinesQuoteWhyTheRoutingFailed)
{
    const QList<RestaurantOrderItemModel> lines{F::preparationLine(u"i-1"_s, u"Fries"_s)};
    PreparationSendTickets send = sendOf(lines);
    send.routing.error = u"Authoritative kitchen tickets did not resolve a unique station."_s;
    const std::optional<PreparationPrintJob> job =
        preparationStationJob({QString(), lines}, send, test::demoNow());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->status, PreparationPrintStatus::failed);
    EXPECT_EQ(job->message, send.routing.error);
}

TEST(PreparationStationGroups, LinesGoToTheirStationsInTheOrderTheyFirstNameThem)
{
    const QList<RestaurantOrderItemModel> lines{
        F::preparationLine(u"a"_s, u"Soup"_s, 1, u"bar"_s),
        F::preparationLine(u"b"_s, u"Steak"_s, 1, u"grill"_s),
        F::preparationLine(u"c"_s, u"Tea"_s, 1, u"bar"_s), F::preparationLine(u"d"_s, u"Bread"_s)};
    PreparationStationRouting routing;
    routing.stationByLine = {{u"a"_s, u"grill"_s}, {u"c"_s, u"grill"_s}, {u"d"_s, u"bar"_s}};
    const auto idsOf = [](const QList<PreparationStationGroup> &groups) {
        QStringList named;
        for (const PreparationStationGroup &group : groups) {
            QStringList ids;
            for (const RestaurantOrderItemModel &line : group.lines)
                ids << line.id();
            named << group.stationId + u':' + ids.join(u',');
        }
        return named;
    };
    // Offline, each line's menu station; online, where the server's tickets put it.
    EXPECT_EQ(idsOf(preparationStationGroups(lines, true, routing)),
              (QStringList{u"bar:a,c"_s, u"grill:b"_s, u":d"_s}));
    EXPECT_EQ(idsOf(preparationStationGroups(lines, false, routing)),
              (QStringList{u"grill:a,c"_s, u":b"_s, u"bar:d"_s}));
}

TEST(PreparationStationRouting, ALineTwoStationsClaimOrNoneClaimsIsLeftOut)
{
    const auto ticket = [](const QString &orderId, const QString &stationId,
                           const QStringList &itemIds) {
        Json items = Json::array();
        for (const QString &itemId : itemIds)
            items.push_back(Json{{"id", "kti-" + itemId.toStdString()},
                                 {"order_item_id", itemId.toStdString()},
                                 {"name", "Dish"},
                                 {"quantity", 1}});
        return KitchenTicketModel::fromJson(Json{{"id", "kt-" + stationId.toStdString()},
                                                 {"order_id", orderId.toStdString()},
                                                 {"station_id", stationId.toStdString()},
                                                 {"status", "new"},
                                                 {"order_type", "dine_in"},
                                                 {"created_at", "2026-12-15T08:00:10Z"},
                                                 {"items", std::move(items)}});
    };
    const QList<RestaurantOrderItemModel> lines{
        F::preparationLine(u"a"_s, u"Soup"_s), F::preparationLine(u"b"_s, u"Steak"_s),
        F::preparationLine(u"c"_s, u"Tea"_s), F::preparationLine(u"d"_s, u"Pie"_s)};
    const PreparationStationRouting routing = preparationStationRouting(
        {ticket(kOrder, u"grill"_s, {u"a"_s, u"b"_s}), ticket(kOrder, u"bar"_s, {u"b"_s, u"c"_s}),
         ticket(u"other"_s, u"bar"_s, {u"d"_s}), ticket(kOrder, QString(), {u"d"_s})},
        lines, kOrder);
    EXPECT_EQ(routing.stationByLine,
              (QMap<QString, QString>{{u"a"_s, u"grill"_s}, {u"c"_s, u"bar"_s}}));
    EXPECT_EQ(routing.error, u"Authoritative kitchen tickets did not resolve a unique station "
                             u"for line(s): b, d."_s);
    EXPECT_FALSE(preparationStationRouting({ticket(kOrder, u"grill"_s, {u"a"_s})},
                                           {F::preparationLine(u"a"_s, u"Soup"_s)}, kOrder)
                     .error);
}

TEST(KdsTicketPrint, EachLinePrintsOnceUnlessAskedByHand)
{
    const PreparationPrinterDestination printer =
        F::preparationPrinter(u"grill"_s, u"Grill printer"_s, 9100);
    const QDateTime now = test::demoNow();

    const KdsTicketPrint first =
        kdsTicketPrint(kdsTicket({u"i-1"_s}), printer, {}, kRestaurant, false, QString(), now);
    ASSERT_TRUE(first.isNew);
    EXPECT_TRUE(first.job.id.startsWith(u"kds-prep-"_s));
    EXPECT_EQ(first.job.lineIds, QStringList{u"i-1"_s});
    EXPECT_EQ(first.job.ticketNotes, u"TO GO\nServer: Aisha"_s);
    EXPECT_EQ(first.job.status, PreparationPrintStatus::preparing);
    EXPECT_EQ(first.job.createdAt, now);
    EXPECT_FALSE(first.job.isReprint);

    PreparationPrintJob printed = first.job.copyWith(PreparationPrintStatus::submitted);
    const QList<PreparationPrintJob> journal{printed};
    // The same ticket again gives the journal's entry back.
    const KdsTicketPrint again =
        kdsTicketPrint(kdsTicket({u"i-1"_s}), printer, journal, kRestaurant, false, QString(), now);
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(again.job.id, printed.id);
    EXPECT_EQ(again.job.status, PreparationPrintStatus::submitted);

    // A line added to the ticket prints alone.
    const KdsTicketPrint grown = kdsTicketPrint(kdsTicket({u"i-1"_s, u"i-2"_s}), printer, journal,
                                                kRestaurant, false, QString(), now);
    ASSERT_TRUE(grown.isNew);
    EXPECT_EQ(grown.job.lineIds, QStringList{u"i-2"_s});
    EXPECT_NE(grown.job.id, printed.id);

    // By hand: every line, under the copy's id, as a reprint of the first.
    const KdsTicketPrint manual = kdsTicketPrint(kdsTicket({u"i-1"_s}), printer, journal,
                                                 kRestaurant, true, u"prep-reprint-7"_s, now);
    ASSERT_TRUE(manual.isNew);
    EXPECT_EQ(manual.job.id, u"kds-prep-reprint-7"_s);
    EXPECT_EQ(manual.job.lineIds, QStringList{u"i-1"_s});
    EXPECT_TRUE(manual.job.isReprint);
    EXPECT_EQ(manual.job.parentJobId, printed.id);
    EXPECT_EQ(manual.job.message, u"Explicit KDS print; possible duplicate acknowledged."_s);
}

TEST(KdsTicketPrint, OnlyVoidedLinesLeftIsRefused)
{
    const PreparationPrinterDestination printer =
        F::preparationPrinter(u"grill"_s, u"Grill printer"_s, 9100);
    EXPECT_THROW(kdsTicketPrint(kdsTicket({u"i-1"_s}, {u"i-1"_s}), printer, {}, kRestaurant, false,
                                QString(), test::demoNow()),
                 RestaurantOrderStateError);
    // A voided line beside a live one is counted as handled but not printed.
    const KdsTicketPrint mixed =
        kdsTicketPrint(kdsTicket({u"i-1"_s, u"i-2"_s}, {u"i-1"_s}), printer, {}, kRestaurant, false,
                       QString(), test::demoNow());
    EXPECT_EQ(mixed.job.lineIds, (QStringList{u"i-1"_s, u"i-2"_s}));
    ASSERT_EQ(mixed.job.items.size(), 1);
    EXPECT_EQ(mixed.job.items.first().id, u"i-2"_s);
}

TEST(PreparationReprint, TheCopyNamesItsOriginalAndWhyItWasSent)
{
    const QList<RestaurantOrderItemModel> lines{F::preparationLine(u"i-1"_s, u"Fries"_s)};
    const PreparationSendTickets send = sendOf(lines);
    const PreparationPrintJob original =
        preparationStationJob({u"grill"_s, lines}, send, test::demoNow())
            ->copyWith(PreparationPrintStatus::failed, u"Printer offline"_s);
    const PreparationPrinterDestination printer =
        F::preparationPrinter(u"grill"_s, u"New grill printer"_s, 9200);
    const QDateTime later = test::demoNow().addSecs(60);
    for (const bool acknowledged : {false, true}) {
        SCOPED_TRACE(acknowledged);
        const PreparationPrintJob copy =
            preparationReprint(original, printer, acknowledged, u"prep-reprint-1"_s, later);
        EXPECT_EQ(copy.id, u"prep-reprint-1"_s);
        EXPECT_EQ(copy.parentJobId, original.id);
        EXPECT_TRUE(copy.isReprint);
        EXPECT_EQ(copy.status, PreparationPrintStatus::preparing);
        EXPECT_EQ(copy.createdAt, later);
        EXPECT_EQ(copy.destination->port, 9200);
        EXPECT_EQ(copy.lineIds, original.lineIds);
        EXPECT_EQ(copy.stationName, original.stationName);
        EXPECT_EQ(copy.message, acknowledged
                                    ? u"Manual reprint; duplicate output was acknowledged."_s
                                    : u"Manual retry after a failure before printer transfer."_s);
    }
}

namespace {

// A line as recorded before the send, `changes` over a pending kitchen line.
RestaurantOrderItemModel recordedLine(const QString &id, const QString &name, Json changes = {})
{
    Json line = F::preparationLineJson(id, name);
    for (auto entry = changes.begin(); entry != changes.end(); ++entry)
        line[entry.key()] = entry.value();
    return RestaurantOrderItemModel::fromJson(line);
}

// An order line as the server sends it back: sent, unless `changes` say otherwise.
RestaurantOrderItemModel sentLine(const QString &id, const QString &name, Json changes = {})
{
    Json sent{{"status", "sent"}};
    for (auto entry = changes.begin(); entry != changes.end(); ++entry)
        sent[entry.key()] = entry.value();
    return recordedLine(id, name, std::move(sent));
}

PreparationSendIntent intentOf(const QList<RestaurantOrderItemModel> &recorded)
{
    PreparationSendIntent intent;
    intent.id = u"intent-1"_s;
    intent.restaurantId = kRestaurant;
    intent.orderId = kOrder;
    for (const RestaurantOrderItemModel &line : recorded) {
        intent.lineIds << line.id();
        intent.items << line;
    }
    return intent;
}

} // namespace

TEST(SendIntentLines, RecordedLinesFindTheirItemsByIdThenByWhatTheyAskFor)
{
    // l-1 was resolved before, l-2 kept its id, l-3 has one twin; l-4 and l-5 ask for what
    // two items ask for, so neither can tell which is its own.
    const Json tea{{"menu_item_id", "m-tea"}};
    const PreparationSendIntent intent =
        intentOf({recordedLine(u"l-1"_s, u"Soup"_s), recordedLine(u"l-2"_s, u"Steak"_s),
                  recordedLine(u"l-3"_s, u"Pie"_s), recordedLine(u"l-4"_s, u"Tea"_s, tea),
                  recordedLine(u"l-5"_s, u"Tea"_s, tea)});
    const QList<RestaurantOrderItemModel> items{
        sentLine(u"i-9"_s, u"Soup"_s), sentLine(u"l-2"_s, u"Steak"_s),
        sentLine(u"i-7"_s, u"Pie"_s, Json{{"menu_item_id", "m-l-3"}}),
        sentLine(u"i-5"_s, u"Tea"_s, tea), sentLine(u"i-6"_s, u"Tea"_s, tea)};

    const SendIntentLines lines = sendIntentLines(intent, items, {{u"l-1"_s, u"i-9"_s}});
    QMap<QString, QString> matchedIds;
    for (auto entry = lines.matched.cbegin(); entry != lines.matched.cend(); ++entry)
        matchedIds.insert(entry.key(), entry->id());
    EXPECT_EQ(matchedIds, (QMap<QString, QString>{
                              {u"l-1"_s, u"i-9"_s}, {u"l-2"_s, u"l-2"_s}, {u"l-3"_s, u"i-7"_s}}));
    EXPECT_EQ(lines.resolved, (QMap<QString, QString>{{u"l-1"_s, u"i-9"_s}, {u"l-3"_s, u"i-7"_s}}));
}

TEST(SendIntentPrint, OnlyConfirmedKitchenLinesOffTheDisplayPrint)
{
    struct Case {
        const char *name;
        Json changes;
        bool attempted;
        bool printed;
        bool handled;
        // Asked of the server's kitchen tickets.
        bool routed;
    };
    const Case cases[] = {
        {"a confirmed kitchen line", Json::object(), false, true, false, true},
        {"a line printed before", Json::object(), true, false, true, true},
        {"a cancelled line", Json{{"status", "cancelled"}}, false, false, true, false},
        {"a line made outside a kitchen", Json{{"requires_kitchen", false}}, false, false, true,
         false},
        {"a line still waiting", Json{{"status", "pending"}}, false, false, false, true},
        {"a line the display shows", Json{{"prep_station_id", "pass"}}, false, false, true, true},
    };
    QMap<QString, KitchenStationModel> stations;
    stations.insert(u"pass"_s, F::preparationStation(u"pass"_s, u"Pass"_s, u"kds_only"_s));
    stations.insert(u"grill"_s, F::preparationStation(u"grill"_s, u"Grill"_s, u"printer_only"_s));
    for (const bool offline : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (offline ? ", offline" : ", online"));
            PreparationSendIntent intent = intentOf({recordedLine(u"l-1"_s, u"Soup"_s)});
            intent.offlineLocalSend = offline;
            if (c.attempted)
                intent.attemptedLineIds << u"l-1"_s;
            Json changes = c.changes;
            if (!changes.contains("prep_station_id"))
                changes["prep_station_id"] = "grill";
            const SendIntentLines lines = sendIntentLines(
                intent, {sentLine(u"i-1"_s, u"Soup"_s, changes)}, {{u"l-1"_s, u"i-1"_s}});
            // Online the server's tickets place the line where its menu does offline.
            PreparationStationRouting routing;
            routing.stationByLine.insert(
                u"i-1"_s, QString::fromStdString(changes["prep_station_id"].get<std::string>()));
            const SendIntentPrint print = sendIntentPrint(intent, lines, routing, stations);
            EXPECT_EQ(print.toPrint.size(), c.printed ? 1 : 0);
            EXPECT_EQ(print.handled.contains(u"l-1"_s), c.handled);
            EXPECT_EQ(print.itemToLine.contains(u"i-1"_s), c.printed || c.attempted);
            EXPECT_EQ(sendIntentRoutedLines(lines).size(), c.routed ? 1 : 0);
        }
    }
}
