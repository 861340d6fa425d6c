// The kitchen display at a busy service: 60, 150 or 300 tickets of 5 lines each, offscreen in a
// 1600 by 900 window. BM_KdsBoardTick is one tick of the board's shared one-second timer (every
// card's age and colour moved, nothing rebuilt); BM_KdsPollPublish is one poll's answer of those
// tickets, 0 or 10 of them changed since the last poll, read into records (an unchanged
// ticket keeps the record of the poll before), stripped of
// printer-only stations, published as the display's state and handed to the board, which
// already shows the previous poll and keeps its cards by ticket id. Both report the GUI thread's
// CPU and its longest block.

#include "bench_gui_thread.h"

#include "data/api/restaurant/kitchen_api.h"
#include "features/restaurant/kitchen/state/kds_provider.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "foundation/theme/app_theme.h"
#include "support/fake_clock.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace kelvra;

namespace {

constexpr int kKdsBoardBenchLines = 5;

// The answer body of one poll: tickets aged from 0 to 11 minutes, every fifth with notes, all
// of the shown station (the filter still looks for printer-only ones). The first `changed`
// tickets carry `revision` in their status and update time.
Json kdsBoardBenchAnswer(const QDateTime &now, int tickets, int changed = 0, int revision = 0)
{
    Json data = Json::array();
    for (int t = 0; t < tickets; ++t) {
        Json items = Json::array();
        for (int l = 0; l < kKdsBoardBenchLines; ++l) {
            Json item{{"id", "i" + std::to_string(t) + "-" + std::to_string(l)},
                      {"order_item_id", "oi" + std::to_string(l)},
                      {"name", "Dish " + std::to_string(l)},
                      {"quantity", 1 + l % 3},
                      {"seat_number", l % 4},
                      {"modifiers", {{{"name", "Extra cheese"}, {"is_add", true}}}}};
            if (t % 5 == 0)
                item["special_instructions"] = "Well done";
            items.push_back(std::move(item));
        }
        const char *statuses[] = {"new", "in_progress", "ready"};
        const int step = t < changed ? t + revision : t;
        const std::string created = now.addSecs(-11 * t).toString(Qt::ISODate).toStdString();
        data.push_back(Json{
            {"id", "t" + std::to_string(t)},
            {"order_id", "o" + std::to_string(t)},
            {"order_number", std::to_string(1000 + t)},
            {"station_id", "ks-1"},
            {"status", statuses[step % 3]},
            {"order_type", t % 2 ? "takeout" : "dine_in"},
            {"created_at", created},
            {"updated_at",
             t < changed ? now.addSecs(revision).toString(Qt::ISODate).toStdString() : created},
            {"items", std::move(items)}});
    }
    return Json{{"data", std::move(data)}};
}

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
        kdsBoardBenchRead(kdsBoardBenchAnswer(bench.clock.now(), int(state.range(0)))));
    QApplication::processEvents();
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

void BM_KdsPollPublish(benchmark::State &state)
{
    const int tickets = int(state.range(0));
    const int changed = int(state.range(1));
    KdsBoardBenchWindow bench;
    // Two answers that differ in `changed` tickets: every poll changes them against the last.
    const std::string bodies[] = {
        kdsBoardBenchAnswer(bench.clock.now(), tickets, changed, 0).dump(),
        kdsBoardBenchAnswer(bench.clock.now(), tickets, changed, 1).dump()};
    KdsState published;
    published.stations << KitchenStationModel::fromJson(Json{{"id", "ks-1"}, {"name", "Grill"}})
                       << KitchenStationModel::fromJson(Json{
                              {"id", "ks-p"}, {"name", "Print"}, {"output_mode", "printer_only"}});
    published.selectedStationId = QStringLiteral("ks-1");
    // The board already shows the previous poll, as it does at every poll but the first.
    KitchenTicketReader reader;
    bench.board->setTickets(reader.read(Json::parse(bodies[0])));
    QApplication::processEvents();
    const int built = bench.board->cardsBuilt();
    qsizetype shown = 0;
    int polls = 0;
    std::int64_t reread = 0;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        const std::string &body = bodies[(polls + 1) % 2];
        meter.start();
        const QList<KitchenTicketModel> read = reader.read(Json::parse(body));
        KdsState::Changes changes;
        changes.tickets = read;
        changes.summary = KdsNotifier::_calculateSummary(read, bench.clock.now());
        published = published.copyWith(changes);
        const QList<KitchenTicketModel> visible = published.visibleTickets();
        bench.board->setTickets(visible);
        QApplication::processEvents();
        meter.stop();
        shown = visible.size();
        reread += reader.lastReadCount();
        ++polls;
    }
    meter.report(state);
    state.counters["tickets"] = static_cast<double>(shown);
    state.counters["cards_rebuilt"] =
        polls ? double(bench.board->cardsBuilt() - built) / polls : 0.0;
    state.counters["records_read"] = polls ? double(reread) / polls : 0.0;
}
BENCHMARK(BM_KdsPollPublish)->ArgsProduct({{60, 150, 300}, {0, 10}})->Unit(benchmark::kMillisecond);

} // namespace
