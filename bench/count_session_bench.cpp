// The stock count session over 20,000 lines in its model (the size a bulk pre-fill brings):
// one count edit with the view repainting its row, and the request built with the lines
// combined by variant and batch through a hash. ms per edit (aim: under 16) and per request
// (aim: under 50); lines counts the model's lines.

#include "features/inventory/state/stock_count_session_model.h"
#include "features/inventory/ui/stock_count_line_delegate.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

constexpr int kCountBenchLines = 20'000;

QList<CountLine> countBenchLines()
{
    QList<CountLine> lines;
    lines.reserve(kCountBenchLines);
    for (int at = 0; at < kCountBenchLines; ++at) {
        CountLine line;
        // Every tenth variant appears twice, as after loading at all locations.
        line.variantId = u"v-"_s + QString::number(at % 10 == 9 ? at - 1 : at);
        line.productTitle = u"Product "_s + QString::number(at);
        line.variantTitle = u"Single"_s;
        line.sku = u"SKU-"_s + QString::number(at);
        line.expectedOnHand = at % 40;
        line.counted = at % 37;
        if (at % 5 == 0)
            line.batchId = u"b-"_s + QString::number(at % 300);
        lines << line;
    }
    return lines;
}

void BM_CountSessionEdit(benchmark::State &state)
{
    StockCountLinesModel model;
    model.appendAll(countBenchLines());
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setItemDelegate(
        new CountLineDelegate([](int) {}, [](int) {}, [] { return false; }, &view));
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    int edit = 0;
    for (auto _ : state) {
        const int row = edit % 8; // a row in view
        model.setCounted(row, double(++edit));
        view.viewport()->repaint(view.visualRect(model.index(row)));
    }
    state.counters["lines"] = double(model.size());
}
BENCHMARK(BM_CountSessionEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountSessionRequest(benchmark::State &state)
{
    StockCountLinesModel model;
    model.appendAll(countBenchLines());
    qsizetype sent = 0;
    for (auto _ : state) {
        const QList<CountRequestLine> combined = combinedCountRequestLines(model.lines());
        sent = combined.size();
        benchmark::DoNotOptimize(combined.data());
    }
    state.counters["lines"] = double(model.size());
    state.counters["request_lines"] = double(sent);
}
BENCHMARK(BM_CountSessionRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
