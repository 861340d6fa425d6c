// One location's stock as the register loads it: 100,000 levels in 1,000 pages of 100 from a
// loopback backend on its own thread, read and kept by the location repository, then mapped by
// variant for the lookups. Each iteration is a reload after a stock write (the held copy
// forgotten, every page read again); the earlier map stays shown until the new one is built,
// which the benchmark checks. gui_stall_ms is the GUI thread's longest stretch of work between
// two sleeps in the event loop over all iterations; levels is the size of the map.

#include "bench_gui_thread.h"
#include "data/api/api_client.h"
#include "data/api/endpoints/pos_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/database/app_database.h"
#include "data/repositories/location_repository.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/clock.h"
#include "session/entries/location_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "support/fake_backend.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kLevelsBenchPages = 1000;
constexpr int kLevelsBenchPerPage = 100;
constexpr int kLevelsBenchLevels = kLevelsBenchPages * kLevelsBenchPerPage;

Json levelsBenchLevel(int index, int generation)
{
    const std::string id = std::to_string(index);
    return Json{{"variant_id", "v-" + id},
                {"product_id", "p-" + id},
                {"product_title", "Product " + id},
                {"variant_title", "Default"},
                {"product_status", "active"},
                {"vendor", "Kelvra Supply"},
                {"product_type", "Grocery"},
                {"sku", "SKU-" + id},
                {"available", index % 40 + generation},
                {"committed", index % 3},
                {"incoming", 0},
                {"on_hand", index % 40 + index % 3},
                {"location_id", "loc-bench"},
                {"location_name", "Main floor"},
                {"barcode", nullptr},
                {"unit", nullptr},
                {"low_stock_threshold", 10},
                {"out_of_stock_threshold", 0},
                {"updated_at", "2026-12-29T08:00:00Z"}};
}

void BM_InventoryLevelsLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    test::FakeBackend backend;
    // The answers are written once, so serving them costs next to nothing; only page 1 is
    // made anew, carrying the reload's number (asking for it starts one), so each reload shows
    // as a new map.
    const auto pageBody = [](int page, int generation) {
        Json data = Json::array();
        for (int at = 0; at < kLevelsBenchPerPage; ++at)
            data.push_back(levelsBenchLevel((page - 1) * kLevelsBenchPerPage + at, generation));
        return QByteArray::fromStdString(Json{{"data", std::move(data)},
                                              {"meta",
                                               {{"current_page", page},
                                                {"last_page", kLevelsBenchPages},
                                                {"per_page", kLevelsBenchPerPage},
                                                {"total", kLevelsBenchLevels}}}}
                                             .dump());
    };
    auto bodies = std::make_shared<std::vector<QByteArray>>();
    for (int page = 1; page <= kLevelsBenchPages; ++page)
        bodies->push_back(pageBody(page, 0));
    auto generation = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", QStringLiteral("/api/v1/inventory/locations/loc-bench/levels"),
               [bodies, generation, pageBody](const test::RecordedRequest &request,
                                              const test::RouteParams &) {
                   const int page = request.queryValue(QStringLiteral("page")).toInt();
                   const QByteArray type("application/json");
                   if (page == 1)
                       return test::FakeResponse::raw(200, pageBody(1, ++*generation), type);
                   if (page < 1 || page > kLevelsBenchPages)
                       return test::FakeResponse::raw(200, R"({"data":[]})", type);
                   return test::FakeResponse::raw(200, (*bodies)[std::size_t(page - 1)], type);
               });
    const bench::BackendThread serving(backend);

    auto database = std::make_shared<AppDatabase>(
        dir.path() + QStringLiteral("/inventory_levels_bench.sqlite"), AppDatabase::Options{});
    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto api = std::make_shared<PosApi>(std::make_shared<ApiClient>(connection));
    auto repository =
        std::make_shared<LocationRepository>([] { return true; }, database, api, Clock::system());

    {
        ProviderContainer container;
        container.overrideProvider(locationRepositoryProvider,
                                   [repository](Ref &) { return repository; });
        container.overrideProvider(selectedLocationIdProvider, [](Ref &) -> std::optional<QString> {
            return QStringLiteral("loc-bench");
        });
        // The reload shown last (the levels' number), and whether the map ever let go of the
        // earlier levels before the next ones were there.
        int shown = 0;
        bool emptied = false;
        const Subscription watching =
            container.listen(inventoryLevelMapProvider, [&](const InventoryLevelMap *,
                                                            const InventoryLevelMap &map) {
                if (map.size() == kLevelsBenchLevels)
                    shown = int(map.value(QStringLiteral("v-0")).available().toDouble());
                else if (shown > 0)
                    emptied = true;
            });
        bench::waitUntil([&] { return shown >= 1; }, 300000);
        if (shown < 1)
            state.SkipWithError("the first load did not bring every level");

        bench::GuiThreadMeter meter;
        for (auto _ : state) {
            const int next = shown + 1;
            meter.start();
            refreshStock(container);
            bench::waitUntil([&] { return shown >= next; }, 300000);
            meter.stop();
            if (shown < next)
                state.SkipWithError("a reload did not bring every level");
        }
        if (emptied)
            state.SkipWithError("a reload let the earlier levels go before the new ones came");
        meter.report(state);
        state.counters["levels"] = double(container.read(inventoryLevelMapProvider).size());
        state.counters["gui_stall_ms"] = meter.longestBlockMs();
    }
    database->close();
}

} // namespace

BENCHMARK(BM_InventoryLevelsLoad)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
