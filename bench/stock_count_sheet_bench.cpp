// A large count sheet end to end over loopback, through the connections the container builds
// (the inventory retry step included): the server's preview of a 100,000-row sheet read into
// records, then a count of those 100,000 lines sent as its body. The backend answers from its
// own thread. preview_ms and count_ms are each step's mean wall time; gui_stall_ms is the GUI
// thread's longest stretch of work between two sleeps in the event loop over all iterations
// (preview_stall_ms and count_stall_ms for each step); lines is the number of preview lines
// read.

#include "bench_gui_thread.h"
#include "data/api/endpoints/inventory_api.h"
#include "data/api/endpoints/inventory_api_provider.h"
#include "data/api/http_providers.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/inventory_movements_repository.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/log.h"
#include "session/entries/inventory_movements_repository_provider.h"
#include "storage/secure_storage_provider.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

using namespace kelvra;

namespace {

constexpr int kSheetBenchLines = 100'000;

QByteArray sheetBenchPreviewBody()
{
    Json lines = Json::array();
    for (int at = 0; at < kSheetBenchLines; ++at) {
        const std::string id = std::to_string(at);
        lines.push_back(Json{{"row", at + 2},
                             {"variant_id", "v-" + id},
                             {"product_title", "Product " + id},
                             {"variant_title", "Default"},
                             {"sku", "SKU-" + id},
                             {"batch_id", nullptr},
                             {"batch_number", nullptr},
                             {"batch_status", "not_tracked"},
                             {"expected_on_hand", at % 40},
                             {"counted_quantity", at % 40 + 1},
                             {"variance", 1},
                             {"edited", true},
                             {"stock_changed", false}});
    }
    return QByteArray::fromStdString(Json{{"data",
                                           {{"format", "inventory_export"},
                                            {"lines", std::move(lines)},
                                            {"errors", Json::array()},
                                            {"warnings", Json::array()},
                                            {"summary",
                                             {{"rows", kSheetBenchLines},
                                              {"errors", 0},
                                              {"skipped_blank", 0},
                                              {"other_location_rows", 0}}}}}}
                                         .dump());
}

// Runs the task to its end, recording its wall time; the GUI thread sleeps in the event loop
// meanwhile.
template<class T> std::optional<T> sheetBenchRun(QCoro::Task<T> task, double &ms)
{
    std::optional<T> result;
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    auto running = [](QCoro::Task<T> inner, std::optional<T> &out,
                      bool &finished) -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(inner));
        } catch (...) {
            qWarning().noquote() << "[StockCountLargeSheet]" << describe(std::current_exception());
        }
        finished = true;
    }(std::move(task), result, done);
    bench::waitUntil([&] { return done; }, 300000);
    ms += double(timer.nsecsElapsed()) / 1e6;
    return result;
}

void BM_StockCountLargeSheet(benchmark::State &state)
{
    test::FakeBackend backend;
    const QByteArray previewBody = sheetBenchPreviewBody();
    backend.on("POST", QStringLiteral("/api/v1/inventory/counts/import/preview"),
               [previewBody](const test::RecordedRequest &, const test::RouteParams &) {
                   return test::FakeResponse::raw(200, previewBody, "application/json");
               });
    backend.on("POST", QStringLiteral("/api/v1/inventory/counts"),
               [](const test::RecordedRequest &, const test::RouteParams &) {
                   return test::FakeResponse::json(201,
                                                   Json{{"data",
                                                         {{"count_id", "C1"},
                                                          {"location_id", "loc-bench"},
                                                          {"total_lines", kSheetBenchLines}}}});
               });
    const bench::BackendThread serving(backend);

    ProviderContainer container;
    const QString origin = backend.baseUrl().toString();
    container.overrideProvider(envConfigProvider, [origin](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = origin;
        config.restaurantApiBaseUrl = origin;
        config.authBaseUrl = origin;
        return config;
    });
    container.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });
    auto secrets = std::make_shared<test::InMemorySecureStore>();
    secrets->set(StorageKeys::authTokenRetail, QStringLiteral("t"));
    secrets->set(StorageKeys::userId, QStringLiteral("u7"));
    container.overrideProvider(secureStorageProvider, [secrets](Ref &) {
        return std::make_shared<SecureStorageService>(secrets);
    });
    test::overrideAuth(container,
                       AuthState({.status = AuthStatus::staffLoggedIn,
                                  .user = UserModel({.id = "u7", .name = "Mina"}),
                                  .selectedStore = StoreModel({.id = "11", .name = "Mart"}),
                                  .selectedStoreBackend = StoreBackend::retail}));
    auto api = container.read(inventoryApiProvider);
    auto repository = container.read(inventoryMovementsRepositoryProvider);

    const QByteArray sheet("sku,counted\nSKU-0,1\n");
    double previewMs = 0;
    double countMs = 0;
    qsizetype lines = 0;
    bench::GuiThreadMeter meter;
    bench::GuiThreadMeter previewMeter;
    bench::GuiThreadMeter countMeter;
    for (auto _ : state) {
        // Only the two steps are measured: the sheet's lines becoming the count's, and the
        // preview let go, are the screen's.
        meter.start();
        previewMeter.start();
        std::optional<StockCountImportPreview> preview =
            sheetBenchRun(api->previewCountImport(sheet, QStringLiteral("count.csv"),
                                                  QStringLiteral("loc-bench")),
                          previewMs);
        previewMeter.stop();
        meter.stop();
        if (!preview || preview->lines().size() != kSheetBenchLines) {
            state.SkipWithError("the preview did not bring every line");
            break;
        }
        lines = preview->lines().size();
        QList<StockCountLineRequest> items;
        items.reserve(lines);
        for (const StockCountImportLine &line : preview->lines())
            items << StockCountLineRequest({.variantId = line.variantId(),
                                            .countedQuantity = line.countedQuantity(),
                                            .expectedOnHand = line.expectedOnHand()});
        preview.reset();
        StockCountRequest request(
            {.locationId = QStringLiteral("loc-bench"), .items = std::move(items)});
        meter.start();
        countMeter.start();
        const std::optional<StockCountResponse> booked = sheetBenchRun(
            repository->createCount(std::move(request), newIdempotencyKey()), countMs);
        countMeter.stop();
        meter.stop();
        if (!booked) {
            state.SkipWithError("the count was not booked");
            break;
        }
    }
    meter.report(state);
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["preview_ms"] = previewMs / iterations;
    state.counters["count_ms"] = countMs / iterations;
    state.counters["lines"] = double(lines);
    state.counters["gui_stall_ms"] = meter.longestBlockMs();
    state.counters["preview_stall_ms"] = previewMeter.longestBlockMs();
    state.counters["count_stall_ms"] = countMeter.longestBlockMs();
}

} // namespace

BENCHMARK(BM_StockCountLargeSheet)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
