// The kitchen display at a busy service: 60 tickets of 5 lines each, offscreen in a 1600 by 900
// window. BM_KdsBoardTick is one tick of the board's shared one-second timer (every card's age
// and colour moved, nothing rebuilt); BM_KdsPollPublish is one poll's answer of those tickets
// read into records, stripped of printer-only stations, published as the display's state and
// handed to the board, which already shows the previous poll and keeps its cards by ticket id.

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

constexpr int kKdsBoardBenchTickets = 60;
constexpr int kKdsBoardBenchLines = 5;

// The answer body of one poll: tickets aged from 0 to 11 minutes, every fifth with notes, all
// of the shown station (the filter still looks for printer-only ones).
Json kdsBoardBenchAnswer(const QDateTime &now)
{
    Json data = Json::array();
    for (int t = 0; t < kKdsBoardBenchTickets; ++t) {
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
        data.push_back(
            Json{{"id", "t" + std::to_string(t)},
                 {"order_id", "o" + std::to_string(t)},
                 {"order_number", std::to_string(1000 + t)},
                 {"station_id", "ks-1"},
                 {"status", statuses[t % 3]},
                 {"order_type", t % 2 ? "takeout" : "dine_in"},
                 {"created_at", now.addSecs(-11 * t).toString(Qt::ISODate).toStdString()},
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
    bench.board->setTickets(kdsBoardBenchRead(kdsBoardBenchAnswer(bench.clock.now())));
    QApplication::processEvents();
    const int built = bench.board->cardsBuilt();
    for (auto _ : state) {
        bench.clock.advance(std::chrono::seconds(1));
        QApplication::processEvents();
    }
    state.counters["tickets"] = static_cast<double>(bench.board->cards().size());
    state.counters["cards_rebuilt"] = bench.board->cardsBuilt() - built;
}
BENCHMARK(BM_KdsBoardTick)->Unit(benchmark::kMillisecond);

void BM_KdsPollPublish(benchmark::State &state)
{
    KdsBoardBenchWindow bench;
    const std::string body = kdsBoardBenchAnswer(bench.clock.now()).dump();
    KdsState published;
    published.stations << KitchenStationModel::fromJson(Json{{"id", "ks-1"}, {"name", "Grill"}})
                       << KitchenStationModel::fromJson(Json{
                              {"id", "ks-p"}, {"name", "Print"}, {"output_mode", "printer_only"}});
    published.selectedStationId = QStringLiteral("ks-1");
    // The board already shows the previous poll, as it does at every poll but the first.
    bench.board->setTickets(kdsBoardBenchRead(Json::parse(body)));
    QApplication::processEvents();
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<KitchenTicketModel> read = kdsBoardBenchRead(Json::parse(body));
        KdsState::Changes changes;
        changes.tickets = read;
        changes.summary = KdsNotifier::_calculateSummary(read, bench.clock.now());
        published = published.copyWith(changes);
        const QList<KitchenTicketModel> visible = published.visibleTickets();
        bench.board->setTickets(visible);
        QApplication::processEvents();
        shown = visible.size();
    }
    state.counters["tickets"] = static_cast<double>(shown);
}
BENCHMARK(BM_KdsPollPublish)->Unit(benchmark::kMillisecond);

} // namespace
