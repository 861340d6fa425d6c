// One kitchen ticket through the preparation dispatcher (journalled as sending, handed to a
// printer that takes it at once, journalled with its outcome) while the journal already holds
// 2,000 / 10,000 / 30,000 settled jobs, as a month of a busy kitchen leaves it. Wall time per
// ticket, and as counters the GUI thread's CPU per ticket, its longest block and the bytes the
// process wrote per ticket.

#include "bench_gui_thread.h"

#include "data/local/database/app_database.h"
#include "services/printing/restaurant/preparation_print_dispatcher.h"
#include "services/printing/restaurant/preparation_print_journal.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "support/fake_clock.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

const QString kTicketBenchRestaurant = QStringLiteral("21");

class TicketBenchPrinter final : public RestaurantPreparationPrintTransport {
public:
    QCoro::Task<void> send(PreparationPrinterDestination, QByteArray,
                           std::function<void()> onWriteStarted) override
    {
        onWriteStarted();
        co_return;
    }
    QCoro::Task<void> probe(PreparationPrinterDestination) override { co_return; }
};

PreparationPrinterDestination ticketBenchDestination()
{
    PreparationPrinterDestination destination;
    destination.stationId = QStringLiteral("ks-1");
    destination.stationName = QStringLiteral("Grill");
    destination.address = QStringLiteral("127.0.0.1");
    return destination;
}

PreparationPrintJob ticketBenchJob(const QString &id, int n, const QDateTime &now)
{
    PreparationPrintJob job;
    job.status = PreparationPrintStatus::submitted;
    job.message = QStringLiteral("Data transferred to the printer. Physical paper output is not "
                                 "confirmed.");
    job.id = id;
    job.restaurantId = kTicketBenchRestaurant;
    job.orderId = QStringLiteral("ro-%1").arg(n / 3);
    job.orderNumber = QString::number(5000 + n / 3);
    job.lineIds = {QStringLiteral("line-%1-a").arg(n), QStringLiteral("line-%1-b").arg(n)};
    job.items = {
        PreparationPrintItem{QStringLiteral("line-%1-a").arg(n),
                             QStringLiteral("Grilled reef fish"),
                             2,
                             QStringLiteral("No chilli"),
                             {{QStringLiteral("Extra lime"), 1}}},
        PreparationPrintItem{
            QStringLiteral("line-%1-b").arg(n), QStringLiteral("Tuna salad"), 1, std::nullopt, {}}};
    job.ticketNotes = QStringLiteral("T12\nServer: Ana");
    job.createdAt = now;
    job.stationId = QStringLiteral("ks-1");
    job.stationName = QStringLiteral("Grill");
    job.destination = ticketBenchDestination();
    return job;
}

void BM_PreparationTicketAtJournalSize(benchmark::State &state)
{
    const int journalled = int(state.range(0));
    QTemporaryDir folder;
    test::FakeClock clock;
    const auto database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("tickets.sqlite")));
    database->setClock(clock);
    const auto journal = std::make_shared<PreparationPrintJournal>(database, &clock);
    const auto dispatcher = std::make_shared<PreparationPrintDispatcher>(
        journal, std::make_shared<TicketBenchPrinter>(), &clock, [](const QString &) {});

    QList<PreparationPrintJob> filler;
    filler.reserve(journalled);
    for (int n = 0; n < journalled; ++n)
        filler << ticketBenchJob(QStringLiteral("prep-filler-%1").arg(n), n,
                                 clock.now().addSecs(-n * 60));
    QCoro::waitFor(journal->write(kTicketBenchRestaurant, filler));
    filler.clear();

    bench::GuiThreadMeter meter;
    std::int64_t written = 0;
    int n = 0;
    for (auto _ : state) {
        PreparationPrintJob job =
            ticketBenchJob(QStringLiteral("kds-ticket-%1").arg(n), journalled + n, clock.now())
                .copyWith(PreparationPrintStatus::preparing);
        ++n;
        const std::int64_t before = bench::processBytesWritten();
        meter.start();
        const PreparationPrintJob sent =
            QCoro::waitFor(dispatcher->dispatch(kTicketBenchRestaurant, std::move(job)));
        meter.stop();
        written += bench::processBytesWritten() - before;
        if (sent.status != PreparationPrintStatus::submitted)
            state.SkipWithError("the ticket was not submitted");
    }
    meter.report(state);
    state.counters["bytes_written"] = double(written) / double(std::max<int>(1, n));
    state.counters["journalled"] = journalled;
    database->close();
}

} // namespace

BENCHMARK(BM_PreparationTicketAtJournalSize)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
