// A kitchen display device printing its tickets: the baseline taken when a station is switched
// on, one print per line across passes, the tickets that never print here, the notes a pass
// leaves, the hand print that repeats a whole ticket, and the refusals of the switch.

#include "features/restaurant/state/kds_device_printing_fixture.h"

#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "support/closed_port.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/restaurant_state_error.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class KdsDevicePrintingTest : public KdsDevicePrintingFixture {
protected:
    KdsDevicePrintingTest() { storePrinters({printerFor("ks-5", "Pastry")}); }

    // Pastry switched on with nothing in its baseline.
    void enablePastry()
    {
        storeProfile(Json{{"ks-5", {{"enabled", true}, {"baseline", Json::array()}}}});
    }

    const KitchenStationModel pastry = kdsStation("ks-5", "Pastry", "kds_and_printer");
    const QList<KitchenStationModel> stations{pastry};
};

QStringList kdsJobLines(const PreparationPrintJob &job)
{
    QStringList lines;
    for (const PreparationPrintItem &item : job.items)
        lines << item.id;
    return lines;
}

} // namespace

TEST_F(KdsDevicePrintingTest, SwitchingOnTakesTheWaitingLinesAsBaselineSoAPassPrintsNone)
{
    const QList<KitchenTicketModel> shown{kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "2"}),
                                          kdsTicket(u"t2"_s, u"ks-5"_s, u"Pastry"_s, {"3"}),
                                          kdsTicket(u"t3"_s, u"ks-5"_s, u"Pastry"_s, {"4"})};
    for (const KitchenTicketModel &ticket : shown)
        waiting[u"ks-5"_s].push_back(ticket.toJson());

    await(holder()->setEnabled(pastry, true));
    EXPECT_EQ(printState(), KdsDevicePrintState({u"ks-5"_s}, false));
    const Json stored = storedProfile();
    EXPECT_EQ(fieldOf(fieldOf(stored, "ks-5"), "enabled"), Json(true));
    EXPECT_EQ(fieldOf(fieldOf(stored, "ks-5"), "baseline").size(), 4u);
    EXPECT_TRUE(holder()->baseline(u"ks-5"_s).contains(uR"(["t1","ti-t1-1"])"_s));

    pass(stations, shown);
    EXPECT_EQ(printer.connectionCount(), 0);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(printState(), KdsDevicePrintState({u"ks-5"_s}, false));

    // Off keeps the baseline; on again takes what waits then.
    await(holder()->setEnabled(pastry, false));
    EXPECT_EQ(
        storedProfile()["ks-5"],
        (Json{{"enabled", false}, {"baseline", fieldOf(fieldOf(stored, "ks-5"), "baseline")}}));
    waiting[u"ks-5"_s] = {shown.at(2).toJson()};
    await(holder()->setEnabled(pastry, true));
    EXPECT_EQ(holder()->baseline(u"ks-5"_s), QSet<QString>{uR"(["t3","ti-t3-4"])"_s});
}

TEST_F(KdsDevicePrintingTest, TenPassesPrintATicketOnceAndALaterLineAloneUnderANewId)
{
    enablePastry();
    const KitchenTicketModel first = kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1"});
    for (int poll = 0; poll < 10; ++poll)
        pass(stations, {first});
    EXPECT_EQ(printState(), KdsDevicePrintState({u"ks-5"_s}, false));
    ASSERT_TRUE(printer.waitForConnections(1));
    EXPECT_EQ(printer.connectionCount(), 1);
    QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.at(0).id.startsWith(u"kds-prep-"_s)) << jobs.at(0).id.toStdString();
    EXPECT_EQ(jobs.at(0).status, PreparationPrintStatus::submitted);
    EXPECT_EQ(kdsJobLines(jobs.at(0)), QStringList{u"oi-1"_s});
    EXPECT_FALSE(printState().message());

    const KitchenTicketModel grown = kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "2"});
    pass(stations, {grown});
    pass(stations, {grown});
    jobs = journal();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_NE(jobs.at(1).id, jobs.at(0).id);
    EXPECT_EQ(kdsJobLines(jobs.at(1)), QStringList{u"oi-2"_s});
    EXPECT_EQ(jobs.at(1).lineIds, QStringList{u"oi-2"_s});
    EXPECT_FALSE(jobs.at(1).isReprint);
    ASSERT_TRUE(printer.waitForConnections(2));
}

TEST_F(KdsDevicePrintingTest, TicketsThatNeverPrintOnThisDevice)
{
    struct Case {
        const char *why;
        KitchenStationModel station;
        const char *status;
    };
    const QList<Case> cases{
        {"printer-only station", kdsStation("ks-5", "Pastry", "printer_only"), "new"},
        {"inactive station", kdsStation("ks-5", "Pastry", "kds_and_printer", false), "new"},
        {"another restaurant's station", kdsStation("ks-5", "Pastry", "kds_and_printer", true, "8"),
         "new"},
        {"served", pastry, "served"},
        {"recalled", pastry, "recalled"},
        {"voided", pastry, "voided"},
        {"cancelled", pastry, "cancelled"},
    };
    enablePastry();
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        pass({each.station}, {kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1"}, each.status)});
        EXPECT_EQ(printState(), KdsDevicePrintState({u"ks-5"_s}, false));
    }
    // A station the display does not list, and one not switched on here.
    pass(stations, {kdsTicket(u"t2"_s, u"ks-9"_s, u"Fry"_s, {"2"})});
    pass({pastry, kdsStation("ks-6", "Grill", "kds_and_printer")},
         {kdsTicket(u"t3"_s, u"ks-6"_s, u"Grill"_s, {"3"})});
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(KdsDevicePrintingTest, AStationWithoutPrinterHereIsNotedOnceForAllItsTickets)
{
    storeProfile(Json{{"ks-5", {{"enabled", true}, {"baseline", Json::array()}}},
                      {"ks-6", {{"enabled", true}, {"baseline", Json::array()}}}});
    const KitchenStationModel grill = kdsStation("ks-6", "Grill", "kds_only");
    pass({pastry, grill}, {kdsTicket(u"t1"_s, u"ks-6"_s, u"Grill"_s, {"1"}),
                           kdsTicket(u"t2"_s, u"ks-6"_s, u"Grill"_s, {"2"}),
                           kdsTicket(u"t3"_s, u"ks-5"_s, u"Pastry"_s, {"3"})});
    EXPECT_EQ(printState().message(),
              u"No preparation printer is assigned to Grill on this KDS device."_s);
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 1) << "the Pastry ticket after them still printed";
    EXPECT_EQ(jobs.at(0).stationId, u"ks-5"_s);
}

TEST_F(KdsDevicePrintingTest, AFailedTicketStaysInTheMessageOnEveryPassWithoutPrintingAgain)
{
    const ClosedPort refusing;
    storePrinters({printerFor("ks-5", "Pastry", refusing.port())});
    enablePastry();
    const KitchenTicketModel ticket = kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1"});
    for (int poll = 0; poll < 3; ++poll) {
        pass(stations, {ticket});
        ASSERT_TRUE(printState().message()) << poll;
        EXPECT_TRUE(printState().message()->startsWith(
            u"Printer transfer failed before bytes were sent: "_s))
            << printState().message()->toStdString();
    }
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.at(0).status, PreparationPrintStatus::failed);
}

TEST_F(KdsDevicePrintingTest, VoidedLinesAreSkippedAndLaterTicketsStillPrint)
{
    enablePastry();
    pass(stations, {kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1"})});
    ASSERT_EQ(journal().size(), 1);

    // All voided; printed before and now only a voided line added; then a ticket that prints.
    pass(stations, {kdsTicket(u"t2"_s, u"ks-5"_s, u"Pastry"_s, {"2!", "3!"}),
                    kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "4!"}),
                    kdsTicket(u"t5"_s, u"ks-5"_s, u"Pastry"_s, {"5", "6!"})});
    EXPECT_FALSE(printState().message()) << printState().message()->toStdString();
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs.at(1).orderId, u"o-t5"_s);
    EXPECT_EQ(kdsJobLines(jobs.at(1)), QStringList{u"oi-5"_s});
}

TEST_F(KdsDevicePrintingTest, AHandPrintRepeatsEveryLineAsAnAcknowledgedReprint)
{
    enablePastry();
    const KitchenTicketModel ticket = kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "2"});
    pass(stations, {ticket});
    ASSERT_EQ(journal().size(), 1);

    await(holder()->printManually(ticket));
    EXPECT_EQ(printState(), KdsDevicePrintState({u"ks-5"_s}, false));
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 2);
    const PreparationPrintJob &reprint = jobs.at(1);
    EXPECT_TRUE(reprint.id.startsWith(u"kds-prep-reprint-"_s)) << reprint.id.toStdString();
    EXPECT_EQ(reprint.id.size(), QString(u"kds-prep-reprint-"_s).size() + 36);
    EXPECT_EQ(reprint.parentJobId, jobs.at(0).id);
    EXPECT_TRUE(reprint.isReprint);
    EXPECT_EQ(kdsJobLines(reprint), (QStringList{u"oi-1"_s, u"oi-2"_s}));
    EXPECT_EQ(reprint.status, PreparationPrintStatus::submitted);
    ASSERT_EQ(transport->handedOver.size(), 2);
    EXPECT_EQ(transport->handedOver.at(1).message,
              u"Explicit KDS print; possible duplicate acknowledged."_s);
    EXPECT_EQ(holder()->baseline(u"ks-5"_s),
              (QSet<QString>{uR"(["t1","ti-t1-1"])"_s, uR"(["t1","ti-t1-2"])"_s}));
}

TEST_F(KdsDevicePrintingTest, AFailedHandPrintKeepsTheLinesInTheBaseline)
{
    const ClosedPort refusing;
    storePrinters({printerFor("ks-5", "Pastry", refusing.port())});
    enablePastry();
    const KitchenTicketModel ticket = kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1"});

    const QString refusal = restaurantStateError(holder()->printManually(ticket));
    EXPECT_TRUE(refusal.startsWith(u"Printer transfer failed before bytes were sent: "_s))
        << refusal.toStdString();
    EXPECT_EQ(printState().message(), u"Bad state: "_s + refusal);
    EXPECT_FALSE(printState().busy());
    EXPECT_EQ(storedProfile()["ks-5"]["baseline"], Json::array({R"(["t1","ti-t1-1"])"}));

    // With a working printer the pass still leaves the ticket alone.
    storePrinters({printerFor("ks-5", "Pastry")});
    pass(stations, {ticket});
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(KdsDevicePrintingTest, SwitchingOnRefusesStationsThisDeviceCannotPrint)
{
    struct Case {
        KitchenStationModel station;
        QString refusal;
    };
    const QList<Case> cases{
        {kdsStation("ks-3", "Bar", "printer_only"),
         u"Choose a KDS station in the selected restaurant."_s},
        {kdsStation("ks-5", "Pastry", "kds_only", true, "8"),
         u"Choose a KDS station in the selected restaurant."_s},
        {kdsStation("ks-6", "Grill", "kds_only"),
         u"Configure and save a preparation printer for Grill on this device first."_s},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.station.name().toStdString());
        EXPECT_EQ(restaurantStateError(holder()->setEnabled(each.station, true)), each.refusal);
        EXPECT_EQ(printState(), KdsDevicePrintState({}, false, u"Bad state: "_s + each.refusal));
        EXPECT_FALSE(holder()->isOperationRunning());
    }
    EXPECT_TRUE(storedProfile().is_null()) << "nothing stored";
}

TEST_F(KdsDevicePrintingTest, TheNotesLeadWithWhereTheOrderGoes)
{
    enablePastry();
    struct Case {
        const char *id;
        Json changes;
        QString notes;
    };
    const QList<Case> cases{
        {"t1", Json::object(), u"Dine In"_s},
        {"t2",
         {{"table_name", "T4"},
          {"server_name", "Mariyam"},
          {"is_rush", true},
          {"alerts", {"Nut allergy"}},
          {"ticket_notes", "Window seat"}},
         u"T4\nServer: Mariyam\nRUSH\nNut allergy\nWindow seat"_s},
        {"t3", {{"order_type", "takeout"}}, u"TO GO"_s},
        {"t4", {{"order_type", "drive_thru"}}, u"DRIVE-THRU"_s},
        {"t5", {{"order_type", "quick_service"}}, u"QS"_s},
    };
    QList<KitchenTicketModel> tickets;
    for (const Case &each : cases) {
        Json ticket = kdsTicketJson(QString::fromLatin1(each.id), u"ks-5"_s, u"Pastry"_s, {"1"});
        ticket.update(each.changes);
        tickets << KitchenTicketModel::fromJson(ticket);
    }
    pass(stations, tickets);
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), cases.size());
    for (int at = 0; at < cases.size(); ++at)
        EXPECT_EQ(jobs.at(at).ticketNotes, cases.at(at).notes) << cases.at(at).id;
}

TEST_F(KdsDevicePrintingTest, AnotherStoreMakesANewHolderAndTheOldOneRefuses)
{
    enablePastry();
    const std::shared_ptr<KdsDevicePrinting> before = holder();
    await(before->load());
    EXPECT_EQ(printState().enabledStationIds(), QSet<QString>{u"ks-5"_s});

    session->set(kdsDeviceSession("8"));
    EXPECT_NE(holder(), before);
    EXPECT_EQ(holder()->restaurantId(), u"8"_s);
    EXPECT_TRUE(printState().enabledStationIds().isEmpty());
    EXPECT_EQ(restaurantStateError(
                  before->printManually(kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1"}))),
              KdsDevicePrinting::restaurantChangedMessage());
}
