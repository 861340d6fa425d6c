// Speed of the restaurant's offline cash journal: 100, 500 and 1,000 four-line cash sales
// collected offline and uploaded one at a time by syncPending against the bistro's loopback
// fake (each answer reconciled, the local order replaced and the record written in one
// transaction), and the journal of 2,000 and 5,000 sale records read by jobs(), each record
// with its prepared-context snapshot. Wall-clock: the requests and the hops to the database
// worker are included; "gui_ms" is the calling thread's own CPU time (its CPU clock), the part
// of the work that would block the event loop.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <ctime>
#include <memory>

using namespace kelvra;

namespace {

// The calling thread's CPU time in milliseconds.
double offlineBenchThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// An engine of the demo bistro over a database file in a temporary folder and the loopback
// fake, signed in as its first PIN holder with no cash terminal.
struct OfflineBench {
    OfflineBench()
    {
        backend.setClock(clock);
        test::registerDemoRestaurantRoutes(backend);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        RestaurantOfflineSalesSetup setup;
        setup.database = database;
        setup.client = std::make_shared<ApiClient>(connection);
        setup.restaurantId = QString::fromLatin1(test::demo::kBistroId);
        setup.staffScope = QStringLiteral("1001_") + test::demo::bistroStaffId(601);
        setup.scopeCheck = [] { return true; };
        setup.revisionBump = [] {};
        setup.tokenSource = []() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(QStringLiteral("demo-restaurant.1001"));
        };
        setup.terminalSource = []() -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        setup.preparationRecovery = []() -> QCoro::Task<> { co_return; };
        engine = std::make_shared<RestaurantOfflineSales>(std::move(setup), clock);
    }
    ~OfflineBench()
    {
        engine.reset();
        database->close();
    }

    // Prepared, drafted, seeded with four dishes, sent and paid in cash; `n` numbers it.
    RestaurantOrderModel collectSale(int n)
    {
        RestaurantOrderModel order({.id = QStringLiteral("bench-order-%1").arg(n),
                                    .storeId = QString::fromLatin1(test::demo::kBistroId),
                                    .orderNumber = QStringLiteral("OFF-%1").arg(n),
                                    .createdAt = clock.now().addSecs(n),
                                    .orderType = RestaurantOrderType::takeout,
                                    .status = RestaurantOrderStatus::pending,
                                    .currency = QStringLiteral("MVR")});
        QCoro::waitFor(engine->startDraft(order));
        Json lines = Json::array();
        for (const char *dish : {"mi-1", "mi-2", "mi-4", "mi-5"})
            lines.push_back(Json{{"menu_item_id", dish}, {"quantity", 1 + n % 3}});
        RestaurantOrderModel priced = QCoro::waitFor(engine->seed(order, lines));
        QList<RestaurantOrderItemModel> sent;
        for (const RestaurantOrderItemModel &line : priced.items())
            sent << line.copyWith({.status = OrderItemStatus::sent, .isFired = true});
        priced = priced.copyWith({.items = sent});
        return QCoro::waitFor(engine->collectCash(
            priced, priced.total(), priced.total() + Money::fromCents(500, priced.moneyCurrency()),
            Money()));
    }

    QTemporaryDir dir;
    test::FakeClock clock;
    test::FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/offline_bench.sqlite"));
    std::shared_ptr<RestaurantOfflineSales> engine;
};

void BM_RestaurantOfflineUpload(benchmark::State &state)
{
    const int sales = int(state.range(0));
    OfflineBench bench;
    QCoro::waitFor(bench.engine->prepare(std::nullopt));
    struct Collected {
        QString key;
        QString record;
        RestaurantOrderModel order;
    };
    QList<Collected> collected;
    for (int n = 1; n <= sales; ++n) {
        const RestaurantOrderModel order = bench.collectSale(n);
        const QString key = bench.engine->recordKey(order.id());
        collected.append({key, *QCoro::waitFor(bench.database->cacheDao().get(key)), order});
    }

    double uploadingMs = 0;
    double guiMs = 0;
    int uploaded = 0;
    for (auto _ : state) {
        // Every sale back as it was collected: the record pending, the local order in place.
        state.PauseTiming();
        const QDateTime now = bench.clock.now();
        QCoro::waitFor(bench.database->transaction([collected, now](SqliteConnection &c) {
            c.execute(QStringLiteral("DELETE FROM restaurant_orders"));
            for (const Collected &sale : collected) {
                CacheDao::set(c, sale.key, sale.record, std::nullopt, now);
                RestaurantOrderDao::saveOrder(c, sale.order, true, now);
            }
        }));
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = offlineBenchThreadCpuMs();
        QCoro::waitFor(bench.engine->syncPending());
        guiMs += offlineBenchThreadCpuMs() - cpuStarted;
        uploadingMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        state.PauseTiming();
        uploaded = 0;
        for (const Json &record : QCoro::waitFor(bench.engine->jobs()))
            uploaded += record["status"] == Json("synced") ? 1 : 0;
        state.ResumeTiming();
    }
    if (uploaded != sales)
        state.SkipWithError("not every sale was uploaded");
    state.counters["sales"] = sales;
    state.counters["uploaded"] = uploaded;
    state.counters["ms_per_upload"] = uploadingMs / (double(state.iterations()) * sales);
    state.counters["gui_ms_per_upload"] = guiMs / (double(state.iterations()) * sales);
}
BENCHMARK(BM_RestaurantOfflineUpload)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RestaurantOfflineJobs(benchmark::State &state)
{
    const int journal = int(state.range(0));
    OfflineBench bench;
    const Json context = QCoro::waitFor(bench.engine->prepare(std::nullopt));
    const QDateTime start = bench.clock.now();
    const QString staff = bench.engine->staffScope();
    const QString prefix = bench.engine->recordPrefix();
    QCoro::waitFor(bench.database->transaction([&](SqliteConnection &c) {
        static const char *const statuses[] = {"synced", "synced",    "synced", "pending",
                                               "retry",  "attention", "draft",  "cancelled"};
        for (int n = 0; n < journal; ++n) {
            const QString orderId = QStringLiteral("journal-order-%1").arg(n);
            const Json record{
                {"staff_id", staff.toStdString()},
                {"status", statuses[n % 8]},
                {"context", context},
                {"order_id", orderId.toStdString()},
                {"order_number", QStringLiteral("OFF-%1").arg(n).toStdString()},
                {"created_at",
                 start.addSecs(-60 * n).toUTC().toString(Qt::ISODateWithMs).toStdString()}};
            CacheDao::set(c, prefix + orderId, QString::fromStdString(record.dump()), std::nullopt,
                          start);
        }
    }));

    qsizetype listed = 0;
    double guiMs = 0;
    for (auto _ : state) {
        const double cpuStarted = offlineBenchThreadCpuMs();
        {
            const QList<Json> records = QCoro::waitFor(bench.engine->jobs());
            listed = records.size();
            benchmark::DoNotOptimize(records.front());
        }
        guiMs += offlineBenchThreadCpuMs() - cpuStarted;
    }
    if (listed != journal)
        state.SkipWithError("the journal was not read whole");
    state.counters["records"] = double(listed);
    state.counters["gui_ms"] = guiMs / double(state.iterations());
}
BENCHMARK(BM_RestaurantOfflineJobs)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
