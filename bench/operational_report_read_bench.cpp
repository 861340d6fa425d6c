// The restaurant's operational report at a long period's size: an "orders" section of 20,000
// rows and "items" of 2,000, read whole by the strict reader; then one 25-row page of the
// orders served by the table model, every cell of it formatted. The time is per read; page_ms
// is the page's time, rows the orders read.

#include "data/models/restaurant/operational_report.h"
#include "features/restaurant/insights/ui/operational_report_table_model.h"
#include "support/operational_report_answer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace kelvra;

namespace {

Json operationalReportBenchAnswer(int orders, int items)
{
    Json data = test::operationalReportAnswer();
    for (Json &section : data["sections"]) {
        if (section["id"] == "orders") {
            section["columns"] =
                Json::array({Json{{"key", "order"}, {"label", "Order"}, {"kind", "text"}},
                             Json{{"key", "date"}, {"label", "Date"}, {"kind", "text"}},
                             Json{{"key", "type"}, {"label", "Type"}, {"kind", "text"}},
                             Json{{"key", "covers"}, {"label", "Covers"}, {"kind", "number"}},
                             Json{{"key", "total"}, {"label", "Total"}, {"kind", "money"}}});
            Json rows = Json::array();
            for (int i = 0; i < orders; ++i)
                rows.push_back(Json{{"order", "B-" + std::to_string(100000 + i)},
                                    {"date", "2024-03-0" + std::to_string(1 + i % 7)},
                                    {"type", i % 3 ? "dine_in" : "takeout"},
                                    {"covers", 1 + i % 4},
                                    {"total", (i * 137 % 90000) / 100.0}});
            section["rows"] = std::move(rows);
        } else if (section["id"] == "items") {
            Json rows = Json::array();
            for (int i = 0; i < items; ++i)
                rows.push_back(Json{{"label", "Item " + std::to_string(i)},
                                    {"amount", (i * 311 % 50000) / 100.0},
                                    {"count", i % 40}});
            section["rows"] = std::move(rows);
        }
    }
    return data;
}

void BM_OperationalReportRead(benchmark::State &state)
{
    const Json data = operationalReportBenchAnswer(20000, 2000);
    double pageMs = 0;
    int pages = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const OperationalReport report = OperationalReport::fromJson(data);
        state.PauseTiming();
        OperationalReportTableModel model;
        const auto started = std::chrono::steady_clock::now();
        model.setSection(*report.section(QStringLiteral("orders")), report.currency);
        model.setPage(pages % 800);
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data());
        }
        pageMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        ++pages;
        rows = model.totalRows();
        state.ResumeTiming();
    }
    state.counters["page_ms"] = pages ? pageMs / pages : 0.0;
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OperationalReportRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
