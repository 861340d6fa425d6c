// Speed of one cash drawer session load as the drawer page takes it: a session answer of 5,000
// movements decoded from the bytes the server sends, read by the holder (movements newest first)
// and filtered for the "Manual movements" chip, of which the page lists the latest 100.

#include "bench_cash_drawer.h"
#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/utils/json.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

void BM_CashDrawerSessionLoad(benchmark::State &state)
{
    const QByteArray answer = bench::cashDrawerBenchAnswer();
    qsizetype shown = 0;
    qsizetype movements = 0;
    for (auto _ : state) {
        const Json decoded = json::parse(answer);
        const CashDrawerSessionRead read = readCashDrawerSession(decoded["data"]);
        const QList<CashDrawerMovement> all =
            read.session ? read.session->movements() : QList<CashDrawerMovement>();
        const CashDrawerActivity activity =
            cashDrawerActivity(all, CashDrawerActivityFilter::manual);
        movements = all.size();
        shown = activity.rows.size();
        benchmark::DoNotOptimize(activity);
    }
    state.counters["movements"] = static_cast<double>(movements);
    state.counters["rows_shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_CashDrawerSessionLoad)->Unit(benchmark::kMillisecond);

} // namespace
