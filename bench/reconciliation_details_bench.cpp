// Speed of opening a reconciliation row's evidence on a large answer: 5,000 stock sources and
// 50,000 movements, read once (its index of movements by variant and location made with it) and
// its table built, then one row after another opened, its movements found through the index and
// its dialog text made. Reported per row opened.

#include "features/reports/state/stock_report_rows.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

Json reconciliationBenchAnswer(int items, int movements)
{
    Json sources = Json::array();
    for (int i = 0; i < items; ++i) {
        sources.push_back({{"product_title", "Product " + std::to_string(i / 2)},
                           {"variant_title", "Variant " + std::to_string(i)},
                           {"sku", "SKU-" + std::to_string(i)},
                           {"variant_id", "v-" + std::to_string(i / 2)},
                           {"location_id", i % 2 ? "loc-back" : "loc-main"},
                           {"location_name", i % 2 ? "Back store" : "Main floor"},
                           {"stock_unit", "piece"},
                           {"opening_quantity", 10 + i % 7},
                           {"opening_cost", 45.5},
                           {"receipts_quantity", 4.25},
                           {"issues_quantity", 2.123456},
                           {"returns_quantity", 0},
                           {"transfers_quantity", -1},
                           {"adjustments_quantity", 0},
                           {"movement_cost", 9.5},
                           {"revaluation_cost", 0.0},
                           {"tracked_closing_quantity", 11.126544},
                           {"closing_cost", 50.07},
                           {"observed_closing_quantity", 11},
                           {"observed_closing_cost", 49.5},
                           {"closing_observed_at", "2024-05-20T21:00:00+05:00"},
                           {"quantity_difference", -0.126544},
                           {"cost_difference", -0.57},
                           {"untracked_change_detected", false},
                           {"quantity_mismatch", i % 13 == 0},
                           {"warnings", Json::array()}});
    }
    Json moves = Json::array();
    for (int m = 0; m < movements; ++m) {
        const int source = (m * 7919) % items;
        moves.push_back({{"variant_id", "v-" + std::to_string(source / 2)},
                         {"location_id", source % 2 ? "loc-back" : "loc-main"},
                         {"type", m % 3 ? "sale" : "receipt"},
                         {"quantity_delta", m % 3 ? -1.5 : 6.0},
                         {"unit_cost", m % 5 ? Json(4.5) : Json(nullptr)},
                         {"occurred_at", "2024-05-1" + std::to_string(m % 10) + "T10:00:00Z"}});
    }
    return Json{{"data",
                 {{"tracking", {{"started_at", "2024-01-01"}, {"period_incomplete", false}}},
                  {"totals", {{"exception_rows", items / 13}}},
                  {"items", std::move(sources)},
                  {"movements", std::move(moves)}}}};
}

void BM_ReconciliationDetails(benchmark::State &state)
{
    const int items = int(state.range(0));
    const int movements = int(state.range(1));
    const Json answer = reconciliationBenchAnswer(items, movements);
    const ReportMoneyFormat money = ReportMoneyFormat::withCode(QStringLiteral("MVR"));
    // Once per answer: read (the index with it) and the table's rows.
    const InventoryReconciliationReport report = InventoryReconciliationReport::fromAnswer(answer);
    QList<QStringList> table;
    table.reserve(report.items.size());
    for (const ReconciliationItem &item : report.items)
        table.append(reconciliationRow(item, money));
    benchmark::DoNotOptimize(table.data());

    int row = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        const ReconciliationItem &item = report.items[row];
        const QString text = reconciliationDetails(report, item, money).join(QLatin1Char('\n'));
        lines += text.size();
        row = (row + 977) % items;
    }
    benchmark::DoNotOptimize(lines);
    state.counters["items"] = double(report.items.size());
    state.counters["movements"] = double(report.movementLines.size());
}
BENCHMARK(BM_ReconciliationDetails)->Args({5000, 50000})->Unit(benchmark::kMillisecond);

} // namespace
