// Speed of a busy day's Z report drawn on this device: the 5,000-movement session answered as
// its report, read, laid out on A4 and written as a PDF of several pages. The preview builds it
// on the pool; this says how long the user waits for it.

#include "bench_cash_drawer.h"
#include "features/restaurant/payments/state/cash_report_document.h"
#include "foundation/utils/json.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// The bench session's Z report: its figures (a few of them zero), the session closed, and its
// movements as the audit trail.
Json cashReportBenchAnswer()
{
    Json session = json::parse(bench::cashDrawerBenchAnswer())["data"]["session"];
    Json movements = std::move(session["transactions"]);
    session.erase("transactions");
    session["status"] = "closed";
    session["closed_at_local"] = "2026-01-05T23:40:00+05:00";
    const Json reconciliation{
        {"opening_amount", 1500}, {"cash_sales", 98000.5}, {"paid_in", 0},
        {"paid_out", 1250},       {"drops", 20000},        {"tip_outs", 0},
        {"refunds", 310.75},      {"adjustments", 0},      {"expected_amount", 77939.75},
        {"actual_amount", 77930}, {"variance", -9.75}};
    return Json{{"data",
                 {{"reconciliation", reconciliation},
                  {"currency", "MVR"},
                  {"session", session},
                  {"timezone", "Indian/Maldives"},
                  {"transactions", std::move(movements)}}}};
}

void BM_CashZReportPdf(benchmark::State &state)
{
    const Json answer = cashReportBenchAnswer();
    int pages = 0;
    for (auto _ : state) {
        const CashReport report = readCashReport(answer, true, QStringLiteral("cds-bench"));
        const CashReportPdf pdf = cashReportPdf(report, CashReportPageFormat::a4);
        pages = pdf.pages;
        benchmark::DoNotOptimize(pdf.bytes.data());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CashZReportPdf)->Unit(benchmark::kMillisecond);

} // namespace
