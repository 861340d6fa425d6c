// Speed of one cash drawer session load as the drawer page takes it: a session answer of 5,000
// movements fetched from the loopback fake (served from its own thread), read by the
// repository into the session record (movements newest first) and filtered for the "Manual
// movements" chip, of which the page lists the latest 100. Wall time per load, and as counters
// the GUI thread's CPU and its longest block: what the page's thread pays for the load.

#include "bench_cash_drawer.h"
#include "bench_gui_thread.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/cash_drawer_api.h"
#include "data/repositories/restaurant/cash_drawer_repository.h"
#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

using namespace kelvra;

namespace {

QCoro::Task<> cashDrawerBenchLoad(CashDrawerRepository &repository, qsizetype &movements,
                                  qsizetype &shown, bool &done)
{
    const CashDrawerSessionRead read = co_await repository.currentSession(std::nullopt);
    const QList<CashDrawerMovement> all =
        read.session ? read.session->movements() : QList<CashDrawerMovement>();
    const CashDrawerActivity activity = cashDrawerActivity(all, CashDrawerActivityFilter::manual);
    movements = all.size();
    shown = activity.rows.size();
    done = true;
}

void BM_CashDrawerSessionLoad(benchmark::State &state)
{
    test::FakeBackend backend;
    test::FakeResponse answer;
    answer.rawBody = bench::cashDrawerBenchAnswer();
    answer.contentType = "application/json";
    backend.on("GET", CashDrawerApi::sessionPath(), answer);
    const bench::BackendThread serving(backend);

    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    CashDrawerRepository repository(std::make_shared<CashDrawerApi>(
        std::make_shared<ApiClient>(connection), QStringLiteral("21")));
    qsizetype shown = 0;
    qsizetype movements = 0;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        bool done = false;
        meter.start();
        auto loading = cashDrawerBenchLoad(repository, movements, shown, done);
        bench::waitUntil([&done] { return done; });
        meter.stop();
    }
    meter.report(state);
    state.counters["movements"] = static_cast<double>(movements);
    state.counters["rows_shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_CashDrawerSessionLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
