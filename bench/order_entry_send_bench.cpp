// A banquet's send and an order read again: the order screen open on an order of 10, 100 or 200
// lines, half of them not yet sent, sent through the order holder as the Send button sends it
// (the server's answer fires every line), and the same order read again unchanged (what
// opening it does). The fake answers from its own thread, so the GUI thread's CPU and its
// longest block are the screen's and the holder's own work. Counted per run: the order pane's
// rows made anew (none expected: a changed line's row follows it in place).

#include "bench_gui_thread.h"
#include "order_entry_bench_fixture.h"

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr auto kOrderSendBenchOrderId = "banquet-1";

enum class OrderSendBenchCase { send, reread };

void orderSendBenchRun(benchmark::State &state, OrderSendBenchCase which)
{
    const int lines = int(state.range(0));
    double rowsMade = 0;
    int runs = 0;
    {
        bench::OrderEntryBenchFixture fixture(lines);
        const auto notifier = fixture.notifier();
        bench::GuiThreadMeter meter;
        for (auto _ : state) {
            const QList<QPointer<OrderItemRow>> before = fixture.rowsNow();
            const int sends = fixture.sends.load();
            meter.start();
            if (which == OrderSendBenchCase::send)
                bench::orderEntryBenchAwait(notifier->submitOrder());
            else
                bench::orderEntryBenchAwait(
                    notifier->loadOrderById(QString::fromLatin1(kOrderSendBenchOrderId)));
            // What the turn leaves for the loop: the deletes and the layout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            meter.stop();
            if (which == OrderSendBenchCase::send && fixture.sends.load() != sends + 1) {
                state.SkipWithError("the send never reached the server");
                break;
            }
            rowsMade += fixture.rowsMadeSince(before);
            ++runs;
            // Back to the unsent order for the next send, unmeasured.
            state.PauseTiming();
            if (which == OrderSendBenchCase::send)
                fixture.reset(lines);
            state.ResumeTiming();
        }
        meter.report(state);
        state.counters["lines"] = lines;
        state.counters["rows_made"] = runs ? rowsMade / runs : 0.0;
    }
}

void BM_OrderEntrySendAtLines(benchmark::State &state)
{
    orderSendBenchRun(state, OrderSendBenchCase::send);
}

void BM_OrderEntryRereadAtLines(benchmark::State &state)
{
    orderSendBenchRun(state, OrderSendBenchCase::reread);
}

} // namespace

BENCHMARK(BM_OrderEntrySendAtLines)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OrderEntryRereadAtLines)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
