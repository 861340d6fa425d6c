// The register's catalogue download against the loopback demo backend's generated catalogue
// (three collections), at 10,000 to 1,000,000 products, through the repository's own preload:
// pages of 100 read, merged and saved as a launch does it. bytes_written is what the database
// worker handed to write calls (the database file, its WAL and their checkpoint: the worker
// runs every statement of the file), read from its own thread's I/O counters; db_bytes is the
// file once checkpointed. The first download starts from an empty file; the unchanged refresh
// is a launch over a file that already holds the same catalogue. rss_mb is the process's
// resident memory once the refresh has ended (the loopback backend and its catalogue
// included); catalogue_rss_mb what the launch added to it: the repository with its catalogue,
// search index and database connection, and what the allocator kept of the refresh's own.

#include "bench_catalogue.h"
#include "data/api/api_client.h"
#include "data/api/endpoints/product_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptor.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "data/repositories/product_repository.h"
#include "foundation/utils/clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>

using namespace kelvra;

namespace {

// The demo backend serves its catalogue to a signed-in device only.
class CatalogueRefreshSignedIn : public Interceptor {
public:
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        request.setHeader("Authorization", "Bearer catalogue-bench");
        co_return request;
    }
};

// Bytes the calling thread handed to write calls so far.
double catalogueRefreshThreadWritten()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toDouble();
    }
    return 0;
}

double catalogueRefreshWorkerWritten(AppDatabase &database)
{
    return QCoro::waitFor(
        database.run([](SqliteConnection &) { return catalogueRefreshThreadWritten(); }));
}

// The WAL moved into the file, so what the file needs is written and counted.
void catalogueRefreshCheckpoint(AppDatabase &database)
{
    QCoro::waitFor(database.run([](SqliteConnection &connection) {
        connection.queryValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }));
}

// One backend per size, kept for the run (never destroyed: see catalogue_store_bench.cpp).
struct CatalogueRefreshServer {
    explicit CatalogueRefreshServer(int products)
    {
        test::registerDemoCatalogueRoutes(backend, products);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
        connection->addInterceptor(std::make_unique<CatalogueRefreshSignedIn>());
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<ProductApi>(std::make_shared<ApiClient>(connection));
    }

    test::FakeBackend backend;
    std::shared_ptr<ProductApi> api;
};

CatalogueRefreshServer &catalogueRefreshServer(int products)
{
    static auto *servers = new std::map<int, std::unique_ptr<CatalogueRefreshServer>>;
    std::unique_ptr<CatalogueRefreshServer> &server = (*servers)[products];
    if (!server)
        server = std::make_unique<CatalogueRefreshServer>(products);
    return *server;
}

struct CatalogueRefreshRun {
    double written = 0;
    // The launch's wall time, as the benchmark counts it.
    double ms = 0;
    qsizetype held = 0;
    // The process's resident memory before the launch and once its refresh has ended.
    double residentBeforeMb = 0;
    double residentAfterMb = 0;
};

// The first timed launch apart from the later, warm ones (the page cache and the allocator
// already hold what the first had to fetch).
struct CatalogueRefreshTimes {
    double firstMs = 0;
    double warmMs = 0;
    int warm = 0;
    bool any = false;

    void add(double ms)
    {
        if (!any) {
            firstMs = ms;
            any = true;
            return;
        }
        warmMs += ms;
        ++warm;
    }

    void report(benchmark::State &state) const
    {
        state.counters["first_ms"] = firstMs;
        state.counters["warm_ms"] = warm > 0 ? warmMs / warm : firstMs;
    }
};

// One launch's download into the file at `path`: a new database and repository, the whole
// listing, the checkpoint.
CatalogueRefreshRun catalogueRefreshLaunch(const QString &path, CatalogueRefreshServer &server)
{
    CatalogueRefreshRun run;
    const auto started = std::chrono::steady_clock::now();
    run.residentBeforeMb = bench::residentMb();
    auto database = std::make_shared<AppDatabase>(path);
    auto repository = std::make_shared<ProductRepository>(
        server.api, database, [] { return true; }, Clock::system());
    const double before = catalogueRefreshWorkerWritten(*database);
    QCoro::waitFor(repository->preloadProducts());
    run.residentAfterMb = bench::residentMb();
    catalogueRefreshCheckpoint(*database);
    run.written = catalogueRefreshWorkerWritten(*database) - before;
    run.held = QCoro::waitFor(repository->getCachedProductCount());
    repository.reset();
    database.reset();
    malloc_trim(0);
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                 .count();
    return run;
}

void BM_CatalogueFirstDownload(benchmark::State &state)
{
    const int count = int(state.range(0));
    CatalogueRefreshServer &server = catalogueRefreshServer(count);
    double written = 0;
    double size = 0;
    CatalogueRefreshTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/catalogue.sqlite");
        state.ResumeTiming();
        const CatalogueRefreshRun run = catalogueRefreshLaunch(path, server);
        state.PauseTiming();
        if (run.held < count)
            state.SkipWithError("the download did not bring the whole catalogue");
        written += run.written;
        times.add(run.ms);
        size += double(QFileInfo(path).size());
        state.ResumeTiming();
    }
    const double rounds = double(state.iterations());
    state.counters["products"] = count;
    state.counters["bytes_written"] = written / rounds;
    state.counters["db_bytes"] = size / rounds;
    state.counters["written_per_db_byte"] = size > 0 ? written / size : 0;
    times.report(state);
}
BENCHMARK(BM_CatalogueFirstDownload)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CatalogueRefreshUnchanged(benchmark::State &state)
{
    const int count = int(state.range(0));
    CatalogueRefreshServer &server = catalogueRefreshServer(count);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/catalogue.sqlite");
    catalogueRefreshLaunch(path, server);
    double written = 0;
    double resident = 0;
    double held = 0;
    CatalogueRefreshTimes times;
    for (auto _ : state) {
        const CatalogueRefreshRun run = catalogueRefreshLaunch(path, server);
        times.add(run.ms);
        if (run.held < count)
            state.SkipWithError("the refresh lost products");
        written += run.written;
        resident += run.residentAfterMb;
        held += run.residentAfterMb - run.residentBeforeMb;
    }
    const double rounds = double(state.iterations());
    state.counters["products"] = count;
    state.counters["bytes_written"] = written / rounds;
    state.counters["rss_mb"] = resident / rounds;
    state.counters["catalogue_rss_mb"] = held / rounds;
    times.report(state);
}
BENCHMARK(BM_CatalogueRefreshUnchanged)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
