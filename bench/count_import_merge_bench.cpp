// A reviewed count sheet joining a large count: 5,000 sheet lines merged into a 20,000-line
// count (half of them items already counted, some by batch), keyed by variant and batch in a
// hash, and the session's list model taking the merged lines with a view attached. ms per merge
// (aim: under 100); products is the sheet's lines, lines the count's lines after the merge.

#include "data/models/stock_count_import_model.h"
#include "features/inventory/state/stock_count_import.h"
#include "features/inventory/state/stock_count_session_model.h"

#include <QtWidgets/QListView>
#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

constexpr int kImportBenchCountLines = 20'000;
constexpr int kImportBenchSheetLines = 5'000;

QList<CountLine> importBenchCount()
{
    QList<CountLine> lines;
    lines.reserve(kImportBenchCountLines);
    for (int at = 0; at < kImportBenchCountLines; ++at) {
        CountLine line;
        line.variantId = u"v-"_s + QString::number(at);
        line.productTitle = u"Product "_s + QString::number(at);
        line.sku = u"SKU-"_s + QString::number(at);
        line.expectedOnHand = at % 40;
        if (at % 5 == 0)
            line.batchId = u"b-"_s + QString::number(at);
        lines << line;
    }
    return lines;
}

// Every other sheet line is an item of the count (the same variant and batch); the rest are
// new variants.
QList<StockCountImportLine> importBenchSheet()
{
    QList<StockCountImportLine> sheet;
    sheet.reserve(kImportBenchSheetLines);
    for (int at = 0; at < kImportBenchSheetLines; ++at) {
        const int variant = at % 2 == 0 ? at * 4 : kImportBenchCountLines + at;
        const bool batched = at % 2 == 0 && variant % 5 == 0;
        sheet << StockCountImportLine::fromJson(
            Json{{"row", at + 2},
                 {"variant_id", "v-" + std::to_string(variant)},
                 {"product_title", "Product " + std::to_string(variant)},
                 {"sku", "SKU-" + std::to_string(variant)},
                 {"batch_id", batched ? Json("b-" + std::to_string(variant)) : Json()},
                 {"expected_on_hand", variant % 40},
                 {"counted_quantity", variant % 40 + 1},
                 {"variance", 1}});
    }
    return sheet;
}

void BM_CountImportMerge(benchmark::State &state)
{
    const QList<CountLine> count = importBenchCount();
    const QList<StockCountImportLine> sheet = importBenchSheet();
    StockCountLinesModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(600, 800);
    qsizetype lines = 0;
    int updated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.clear();
        model.appendAll(count);
        state.ResumeTiming();
        CountImportMerge merge = mergeImportedCountLines(model.lines(), sheet);
        updated = merge.updated;
        model.clear();
        model.appendAll(std::move(merge.lines));
        lines = model.size();
    }
    if (updated != kImportBenchSheetLines / 2)
        state.SkipWithError("the sheet's counted items were not found");
    state.counters["products"] = double(sheet.size());
    state.counters["lines"] = double(lines);
}

} // namespace

BENCHMARK(BM_CountImportMerge)->Unit(benchmark::kMillisecond)->UseRealTime();
