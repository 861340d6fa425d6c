// Speed of one cash drawer session load as the drawer page takes it: a session answer of 5,000
// movements decoded from the bytes the server sends, read by the holder (movements newest first)
// and filtered for the "Manual movements" chip, of which the page lists the latest 100.

#include "features/restaurant/state/cash_drawer_provider.h"
#include "foundation/utils/json.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelvra;

namespace {

constexpr int kCashDrawerBenchMovements = 5000;

// A busy day: cash sales and refunds among paid outs, drops, tip outs and no-sales.
QByteArray cashDrawerBenchAnswer()
{
    const char *types[] = {"cash_in",  "cash_in",   "cash_out", "paid_in",
                           "paid_out", "safe_drop", "tip_out",  "no_sale"};
    Json movements = Json::array();
    for (int i = 0; i < kCashDrawerBenchMovements; ++i) {
        const std::string stamp = "2026-01-05T" + std::to_string(10 + i % 12) + ":" +
                                  std::to_string(10 + i % 50) + ":00+05:00";
        movements.push_back(Json{{"id", "cdm-" + std::to_string(i)},
                                 {"type", types[i % 8]},
                                 {"amount", 12.5 + i % 300},
                                 {"reason", "Movement number " + std::to_string(i)},
                                 {"performed_by", {{"name", "Fathimath Zahir"}}},
                                 {"created_at", stamp},
                                 {"created_at_local", stamp}});
    }
    const Json session{{"id", "cds-bench"},
                       {"status", "open"},
                       {"currency", "MVR"},
                       {"blind_close", false},
                       {"opened_at_local", "2026-01-05T09:00:00+05:00"},
                       {"opened_by_staff", {{"name", "Fathimath Zahir"}}},
                       {"transactions", std::move(movements)}};
    const Json summary{
        {"opening_amount", 1500}, {"cash_sales", 98000.5}, {"expected_amount", 97000.5}};
    const Json answer{{"data", {{"session", session}, {"summary", summary}}}};
    return QByteArray::fromStdString(answer.dump());
}

void BM_CashDrawerSessionLoad(benchmark::State &state)
{
    const QByteArray answer = cashDrawerBenchAnswer();
    qsizetype shown = 0;
    qsizetype movements = 0;
    for (auto _ : state) {
        const Json decoded = json::parse(answer);
        const CashDrawerSessionRead read = readCashDrawerSession(decoded["data"]);
        const CashDrawerActivity activity =
            cashDrawerActivity(read.transactions, CashDrawerActivityFilter::manual);
        movements = read.transactions.size();
        shown = activity.rows.size();
        benchmark::DoNotOptimize(activity);
    }
    state.counters["movements"] = static_cast<double>(movements);
    state.counters["rows_shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_CashDrawerSessionLoad)->Unit(benchmark::kMillisecond);

} // namespace
