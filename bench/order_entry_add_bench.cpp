// One menu tap on a long check: the order screen open on an order of 10, 100 or 200 lines (as a
// banquet's), and one line added through the order holder as a tap adds it (saving, the
// server's answer, the order read again), with the screen following every change. The fake
// answers from its own thread and the wait sleeps in the event loop, so the GUI thread's CPU
// and its longest block are the screen's and the holder's own work. Counted per add: the
// order pane's rows made anew (one expected: the added line).

#include "bench_gui_thread.h"
#include "order_entry_bench_fixture.h"

#include "data/models/money.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

void BM_OrderEntryAddAtLines(benchmark::State &state)
{
    const int lines = int(state.range(0));
    double rowsMade = 0;
    {
        bench::OrderEntryBenchFixture fixture(lines);
        const auto notifier = fixture.notifier();
        int adds = 0;
        bench::GuiThreadMeter meter;
        for (auto _ : state) {
            const QList<QPointer<OrderItemRow>> before = fixture.rowsNow();
            RestaurantNewOrderLine line;
            line.menuItemId = QStringLiteral("banquet-dish-%1").arg(adds);
            line.menuItemName = QStringLiteral("Banquet dish %1").arg(adds);
            line.quantity = 1;
            line.unitPrice = Money::fromCents(1250, QStringLiteral("MVR"));
            meter.start();
            bench::orderEntryBenchAwait(notifier->addItem(line));
            // What the tap's turn leaves for the loop: the deletes and the layout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            meter.stop();
            rowsMade += fixture.rowsMadeSince(before);
            ++adds;
            // Back to the same size for the next add, unmeasured.
            state.PauseTiming();
            fixture.reset(lines);
            state.ResumeTiming();
        }
        meter.report(state);
        state.counters["lines"] = lines;
        state.counters["rows_made"] = adds ? rowsMade / adds : 0.0;
    }
}

} // namespace

BENCHMARK(BM_OrderEntryAddAtLines)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
