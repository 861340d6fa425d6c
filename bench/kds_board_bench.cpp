// The kitchen display's board at a busy service: 60, 150 or 300 tickets of 5 lines each,
// offscreen in a 1600 by 900 window. BM_KdsBoardTick is one tick of the board's shared
// one-second timer (every card's age and colour moved, nothing rebuilt), with the GUI thread's
// CPU and its longest block. The poll itself is measured with the page (kds_page_bench.cpp).

#include "bench_gui_thread.h"

#include "data/api/restaurant/kitchen_api.h"
#include "features/restaurant/kitchen/state/kds_provider.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "foundation/theme/app_theme.h"
#include "support/fake_clock.h"
#include "support/kitchen_display_page.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

struct KdsBoardBenchWindow {
    KdsBoardBenchWindow()
        : clock(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC))
    {
        applyTheme(*qApp, AppTheme::light());
        scroll.setWidgetResizable(true);
        board = new KdsTicketBoard(clock, KdsTicketActions());
        scroll.setWidget(board);
        scroll.resize(1600, 900);
        scroll.show();
        QApplication::processEvents();
    }

    test::FakeClock clock;
    QScrollArea scroll;
    KdsTicketBoard *board = nullptr;
};

QList<KitchenTicketModel> kdsBoardBenchRead(const Json &answer)
{
    QList<KitchenTicketModel> tickets;
    for (const Json &raw : answer["data"])
        tickets << KitchenTicketModel::fromJson(raw);
    return tickets;
}

void BM_KdsBoardTick(benchmark::State &state)
{
    KdsBoardBenchWindow bench;
    bench.board->setTickets(
        kdsBoardBenchRead(test::kitchenBoardAnswer(bench.clock.now(), int(state.range(0)))));
    // A large first board is made over a few turns.
    bench::waitUntil([&] { return bench.board->cards().size() == state.range(0); });
    const int built = bench.board->cardsBuilt();
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        meter.start();
        bench.clock.advance(std::chrono::seconds(1));
        QApplication::processEvents();
        meter.stop();
    }
    meter.report(state);
    state.counters["tickets"] = static_cast<double>(bench.board->cards().size());
    state.counters["cards_rebuilt"] = bench.board->cardsBuilt() - built;
}
BENCHMARK(BM_KdsBoardTick)->Arg(60)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
