// Kitchen tickets from job to paper: the text laid out to the roll, its ESC/POS bytes, and the
// transport against loopback printers that take the bytes, refuse, never answer or never read.

#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/preparation_ticket_text.h"

#include "data/local/qt_printers.h"
#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/fake_clock.h"
#include "support/fake_spooler.h"
#include "support/raw_tcp_fake.h"
#include "support/stalled_printer.h"
#include "support/unanswered_port.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace kelvra {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;

struct PreparationSendRun {
    bool done = false;
    int writeStarted = 0;
    QString failure;
};

// Starts a send that the test drives; the returned task must be kept until `done`.
QCoro::Task<> startPreparationSend(RestaurantPreparationPrintTransport &transport,
                                   PreparationPrinterDestination destination, QByteArray bytes,
                                   std::shared_ptr<PreparationSendRun> run)
{
    try {
        auto sending = transport.send(std::move(destination), std::move(bytes),
                                      [run] { ++run->writeStarted; });
        co_await std::move(sending);
    } catch (const std::exception &error) {
        run->failure = QString::fromUtf8(error.what());
    }
    run->done = true;
}

PreparationPrinterDestination preparationLoopbackPrinter(quint16 port, bool autoCut = true)
{
    PreparationPrinterDestination destination;
    destination.stationId = QStringLiteral("st-1");
    destination.stationName = QStringLiteral("Grill");
    destination.address = QStringLiteral(" 127.0.0.1 ");
    destination.port = port;
    destination.paperWidth = PaperWidth::mm58;
    destination.autoCut = autoCut;
    return destination;
}

PreparationPrintJob preparationBurgerJob()
{
    PreparationPrintJob job;
    job.kind = PreparationPrintKind::initial;
    job.orderNumber = QStringLiteral("1042");
    job.stationName = QStringLiteral("Grill");
    job.stationId = QStringLiteral("st-1");
    job.items = {
        {"line-1", "Burger", 2, QStringLiteral("no onions"), {{"Cheese", 1}, {"Bacon", 2}}}};
    job.ticketNotes = QStringLiteral("table by window");
    return job;
}

const QString kPreparationRule32(32, u'-');

class PreparationTicketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.setNow(QDateTime(QDate(2025, 3, 4), QTime(18, 7, 9, 123)));
        clock.setExtraMicros(456);
    }
    FakeClock clock;
};

TEST_F(PreparationTicketTest, BurgerTicketReachesTheLoopbackPrinterByteForByte)
{
    const QStringList lines{"NEW PREPARATION",
                            "Order 1042",
                            "Grill",
                            "Station ID: st-1",
                            kPreparationRule32,
                            "2 x Burger",
                            "  - Cheese",
                            "  - Bacon x2",
                            "  NOTE: no onions",
                            kPreparationRule32,
                            "ORDER NOTE: table by window",
                            kPreparationRule32,
                            "2025-03-04 18:07:09.123456"};
    const QString text = formatPreparationTicket(preparationBurgerJob(), PaperWidth::mm58, clock);
    EXPECT_EQ(text, lines.join(u'\n'));

    test::RawTcpFake printer;
    printer.hang();
    NetworkRestaurantPreparationPrintTransport transport(clock);
    auto run = std::make_shared<PreparationSendRun>();
    const PreparationPrinterDestination destination = preparationLoopbackPrinter(printer.port());
    auto sending = startPreparationSend(transport, destination,
                                        preparationTicketBytes(text, destination), run);
    ASSERT_TRUE(test::waitUntil([&] { return run->done; }));
    EXPECT_EQ(run->failure, QString());
    EXPECT_EQ(run->writeStarted, 1);
    const QByteArray expected = QByteArray("\x1B\x40\x1B\x61\x00", 5) + text.toLatin1() +
                                QByteArray("\n\n\n\x1D\x56\x00", 6);
    ASSERT_TRUE(printer.waitForBytes(expected.size()));
    EXPECT_EQ(printer.receivedBytes(0), expected);
    EXPECT_EQ(printer.connectionCount(), 1);

    const QByteArray uncut =
        preparationTicketBytes(text, preparationLoopbackPrinter(printer.port(), false));
    EXPECT_EQ(uncut, expected.chopped(3));
    EXPECT_TRUE(uncut.endsWith("\n\n\n"));
}

TEST_F(PreparationTicketTest, TicketVariants)
{
    struct TicketCase {
        const char *name;
        std::function<void(PreparationPrintJob &)> change;
        PaperWidth width;
        QStringList lines; // the ticket's lines up to the time stamp
    };
    const QString longName(40, u'W');
    const QString rule48(48, u'-');
    const QList<TicketCase> cases{
        {"reprint of an addition",
         [](PreparationPrintJob &job) {
             job.kind = PreparationPrintKind::addition;
             job.isReprint = true;
             job.stationName.reset();
             job.stationId.reset();
             job.ticketNotes = QStringLiteral("   ");
             job.items = {{"line-1", "Burger", 2, QStringLiteral("   "), {{"Salt", 0}}}};
         },
         PaperWidth::mm58,
         {"ADDITIONS", "*** MANUAL REPRINT ***", "Order 1042", kPreparationRule32, "2 x Burger",
          "  - Salt x0", kPreparationRule32}},
        {"long word cut hard",
         [&](PreparationPrintJob &job) {
             job.ticketNotes.reset();
             job.items = {{"line-1", longName, 2, std::nullopt, {}}};
         },
         PaperWidth::mm58,
         {"NEW PREPARATION", "Order 1042", "Grill", "Station ID: st-1", kPreparationRule32, "2 x",
          longName.left(32), longName.right(8), kPreparationRule32}},
        {"wide roll",
         [](PreparationPrintJob &job) {
             job.ticketNotes = QStringLiteral(
                 "the guest at the window table asks for the burger well done please");
         },
         PaperWidth::mm80,
         {"NEW PREPARATION", "Order 1042", "Grill", "Station ID: st-1", rule48, "2 x Burger",
          "  - Cheese", "  - Bacon x2", "  NOTE: no onions", rule48,
          "ORDER NOTE: the guest at the window table asks", "for the burger well done please",
          rule48}},
    };
    for (const TicketCase &c : cases) {
        PreparationPrintJob job = preparationBurgerJob();
        c.change(job);
        QStringList lines = formatPreparationTicket(job, c.width, clock).split(u'\n');
        EXPECT_EQ(lines.takeLast(), QStringLiteral("2025-03-04 18:07:09.123456")) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }

    // Only the first line keeps the indent, and the indent counts towards the width.
    EXPECT_EQ(wrapPreparationTicketText(QStringLiteral("  NOTE: aaaa bbbb"), 12),
              (QStringList{"  NOTE: aaaa", "bbbb"}));
    EXPECT_TRUE(wrapPreparationTicketText(QStringLiteral("    "), 12).isEmpty());
    clock.setExtraMicros(0);
    EXPECT_TRUE(formatPreparationTicket(preparationBurgerJob(), PaperWidth::mm58, clock)
                    .endsWith(QStringLiteral("\n2025-03-04 18:07:09.123")));
}

TEST_F(PreparationTicketTest, ARefusedConnectionFailsBeforeAnyByteWasSent)
{
    test::ClosedPort closed;
    NetworkRestaurantPreparationPrintTransport transport(clock);
    auto run = std::make_shared<PreparationSendRun>();
    auto sending =
        startPreparationSend(transport, preparationLoopbackPrinter(closed.port()), "ticket", run);
    ASSERT_TRUE(test::waitUntil([&] { return run->done; }));
    EXPECT_TRUE(run->failure.contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << run->failure.toStdString();
    EXPECT_EQ(run->writeStarted, 0);
    EXPECT_EQ(preparationTransferFailed(run->writeStarted > 0, run->failure),
              (PreparationTransferOutcome{PreparationPrintStatus::failed,
                                          QStringLiteral("Printer transfer failed before bytes "
                                                         "were sent: ") +
                                              run->failure + u'.'}));
}

TEST_F(PreparationTicketTest, APrinterThatNeverAnswersFailsAfterFiveSecondsOfConnecting)
{
    test::UnansweredPort silent;
    NetworkRestaurantPreparationPrintTransport transport(clock);
    auto run = std::make_shared<PreparationSendRun>();
    auto sending =
        startPreparationSend(transport, preparationLoopbackPrinter(silent.port()), "ticket", run);
    test::drainEvents();
    clock.advance(4900ms);
    test::drainEvents();
    EXPECT_FALSE(run->done);
    clock.advance(100ms);
    ASSERT_TRUE(test::waitUntil([&] { return run->done; }));
    EXPECT_EQ(run->failure, QStringLiteral("Connection timed out"));
    EXPECT_EQ(run->writeStarted, 0);
}

TEST_F(PreparationTicketTest, APrinterThatNeverReadsLeavesAnUncertainOutcomeAfterFiveSeconds)
{
    test::PreparationStalledPrinter stuck;
    NetworkRestaurantPreparationPrintTransport transport(clock);
    auto run = std::make_shared<PreparationSendRun>();
    // More than the loopback buffers on both sides hold.
    const QByteArray bytes(32 * 1024 * 1024, 'x');
    auto sending =
        startPreparationSend(transport, preparationLoopbackPrinter(stuck.port()), bytes, run);
    ASSERT_TRUE(
        test::waitUntil([&] { return run->writeStarted == 1 && clock.pendingCount() > 0; }));
    test::drainEvents();
    clock.advance(4900ms);
    test::drainEvents();
    EXPECT_FALSE(run->done);
    clock.advance(100ms);
    ASSERT_TRUE(test::waitUntil([&] { return run->done; }));
    EXPECT_FALSE(run->failure.isEmpty());
    EXPECT_EQ(run->writeStarted, 1);
    const PreparationTransferOutcome outcome =
        preparationTransferFailed(run->writeStarted > 0, run->failure);
    EXPECT_EQ(outcome.status, PreparationPrintStatus::uncertain);
    EXPECT_EQ(outcome.message, QStringLiteral("Printer transfer outcome is uncertain: ") +
                                   run->failure +
                                   QStringLiteral(". Check physical output before reprinting."));
}

TEST_F(PreparationTicketTest, ABrokenDestinationWritesNothing)
{
    test::RawTcpFake printer;
    printer.hang();
    NetworkRestaurantPreparationPrintTransport transport(clock);
    PreparationPrinterDestination destination = preparationLoopbackPrinter(printer.port());
    destination.stationName = QStringLiteral(" ");
    auto run = std::make_shared<PreparationSendRun>();
    auto sending = startPreparationSend(transport, destination, "ticket", run);
    ASSERT_TRUE(test::waitUntil([&] { return run->done; }));
    EXPECT_EQ(run->failure, QStringLiteral("The kitchen station name cannot be empty."));
    test::drainEvents();
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(PreparationTicketTest, WindowsQueueTakesTheTicketOrIsReportedShort)
{
    struct QueueCase {
        const char *name;
        QString queue;
        int shortWriteAt;
        QString failure;
        int writeStarted;
    };
    const QList<QueueCase> cases{
        {"accepted", "Kitchen", 0, "", 1},
        {"short write", "Kitchen", 1, "Windows printer queue did not accept the full ticket.", 1},
        {"no such queue", "Bar", 0, "Windows printer queue did not accept the full ticket.", 0},
    };
    for (const QueueCase &c : cases) {
        test::FakeSpooler spooler;
        spooler.queues = {{"Kitchen", "USB001"}};
        spooler.shortWriteAt = c.shortWriteAt;
        NetworkRestaurantPreparationPrintTransport transport(clock, spooler);
        PreparationPrinterDestination destination = preparationLoopbackPrinter(9100);
        destination.connection = PreparationPrinterConnection::windows;
        destination.address = c.queue;
        auto run = std::make_shared<PreparationSendRun>();
        auto sending = startPreparationSend(transport, destination, "ticket", run);
        ASSERT_TRUE(test::waitUntil([&] { return run->done; })) << c.name;
        EXPECT_EQ(run->failure, c.failure) << c.name;
        EXPECT_EQ(run->writeStarted, c.writeStarted) << c.name;
        if (c.failure.isEmpty())
            EXPECT_EQ(spooler.jobs(), QList<QByteArray>{"ticket"}) << c.name;

        QString probeFailure;
        try {
            test::await(transport.probe(destination));
        } catch (const std::exception &error) {
            probeFailure = QString::fromUtf8(error.what());
        }
        EXPECT_EQ(probeFailure, c.queue == u"Kitchen"
                                    ? QString()
                                    : QStringLiteral("The selected Windows printer queue is "
                                                     "unavailable."))
            << c.name;
    }
}

} // namespace
} // namespace kelvra
