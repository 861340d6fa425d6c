// The kitchen display page at a busy service, over the real holder and kitchen client with the
// loopback backend answering from its own thread: 60, 150 or 300 tickets of 5 lines each at one
// station, in a 1600 by 900 window. Both report the GUI thread's CPU and its longest block.
//
// BM_KdsPollPublish is one poll (stations, tickets, all-day counts) of a page that already shows
// the previous one, with 0 or 10 tickets changed since: the answers' handling, the state
// published and the page and board following it. BM_KdsFirstPoll is the page's first show after
// a restart until its board shows every ticket: gui_poll_ms is the GUI thread's CPU until the
// holder published the tickets (and the page took them), gui_cpu_ms until every card is made.

#include "bench_gui_thread.h"

#include "features/restaurant/kitchen/state/kds_provider.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "support/kitchen_display_page.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

class KdsBenchPage final : public test::KitchenDisplayPage {
public:
    KdsBenchPage(int tickets, int changed)
        : KitchenDisplayPage(tickets, changed)
    {}
    void TestBody() override {}
    using KitchenDisplayPage::isShown;
    using KitchenDisplayPage::make;
    using KitchenDisplayPage::pollNow;
    using KitchenDisplayPage::revision;
    using KitchenDisplayPage::screen;
    using KitchenDisplayPage::show;
    using KitchenDisplayPage::ticketReads;
    int published() { return int(container.read(kdsProvider).tickets.size()); }
    std::shared_ptr<KdsNotifier> holder() { return container.notifier(kdsProvider); }
    void advance(std::chrono::milliseconds by) { clock.advance(by); }
};

void BM_KdsPollPublish(benchmark::State &state)
{
    const int tickets = int(state.range(0));
    const int changed = int(state.range(1));
    KdsBenchPage page(tickets, changed);
    page.make(1600, 900);
    page.show();
    bench::waitUntil([&] { return page.isShown(1); }, 120000);
    // Polls are started here, ten seconds apart as the holder's timer starts them; the board's
    // ticks of those seconds, and the repaints they ask for, run before each is measured.
    page.holder()->stopPolling();
    const int built = page.screen->board()->cardsBuilt();
    int polls = 0;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        page.advance(std::chrono::seconds(10));
        QApplication::processEvents();
        page.revision = polls + 1;
        const int reads = page.ticketReads() + 1;
        meter.start();
        page.pollNow();
        bench::waitUntil([&] { return page.isShown(reads); }, 60000);
        meter.stop();
        ++polls;
    }
    meter.report(state);
    state.counters["tickets"] = double(page.screen->board()->cards().size());
    state.counters["cards_rebuilt"] =
        polls ? double(page.screen->board()->cardsBuilt() - built) / polls : 0.0;
}
BENCHMARK(BM_KdsPollPublish)
    ->ArgsProduct({{60, 150, 300}, {0, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_KdsFirstPoll(benchmark::State &state)
{
    const int tickets = int(state.range(0));
    double pollMs = 0;
    double blockMs = 0;
    int runs = 0;
    bench::GuiThreadMeter all;
    for (auto _ : state) {
        KdsBenchPage page(tickets, 0);
        page.make(1600, 900);
        bench::GuiThreadMeter poll;
        all.start();
        poll.start();
        page.show();
        bench::waitUntil([&] { return page.published() == tickets; }, 120000);
        poll.stop();
        bench::waitUntil([&] { return page.isShown(1); }, 120000);
        all.stop();
        pollMs += poll.cpuMs();
        blockMs = std::max(blockMs, all.longestBlockMs());
        ++runs;
    }
    all.report(state);
    state.counters["gui_poll_ms"] = runs ? pollMs / runs : 0.0;
    state.counters["tickets"] = tickets;
}
BENCHMARK(BM_KdsFirstPoll)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
