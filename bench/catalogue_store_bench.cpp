// The catalogue's stored form at 10,000 to 1,000,000 products: a cold start from an
// existing database file to the first scan and grid page, the full in-memory load, and the
// saves that follow a merge. Each size is written once per run to its own database file
// through the index's own merge and save. Times are wall-clock; the load also reports the
// CPU time of every thread (cpu_s) and the resident memory once loaded (rss_mb).

#include "bench_catalogue.h"
#include "data/local/database/app_database.h"
#include "data/repositories/local_product_index.h"
#include "data/repositories/product_repository.h"
#include "foundation/utils/clock.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>

#include <map>
#include <memory>

using namespace kelvra;

namespace {

// Bytes the process handed to write calls so far (database, journal and WAL alike).
double catalogueStoreBytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toDouble();
    }
    return 0;
}

// What the program holds of the heap now (the allocator's own spare pages left out), in MiB.
double catalogueStoreHeapMb()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

double catalogueStoreCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One database file per size, written once and kept for the run. Never destroyed: no
// database worker is joined after the application object has gone at exit.
struct CatalogueStoreFile {
    QTemporaryDir dir;
    QString path;
};

const QString &catalogueStorePath(int count)
{
    static auto *files = new std::map<int, std::unique_ptr<CatalogueStoreFile>>;
    std::unique_ptr<CatalogueStoreFile> &file = (*files)[count];
    if (!file) {
        file = std::make_unique<CatalogueStoreFile>();
        file->path = file->dir.path() + QStringLiteral("/catalogue.sqlite");
        auto database = std::make_shared<AppDatabase>(file->path);
        auto index = std::make_shared<LocalProductIndex>(database, Clock::system());
        for (int from = 0; from < count; from += 10'000)
            QCoro::waitFor(index->merge(
                bench::catalogueProducts(from, std::min(count, from + 10'000)), false));
        QCoro::waitFor(index->save());
        index.reset();
        database.reset();
        malloc_trim(0);
    }
    return file->path;
}

std::shared_ptr<ProductRepository>
catalogueStoreRepository(const std::shared_ptr<AppDatabase> &database)
{
    return std::make_shared<ProductRepository>(
        nullptr, database, [] { return false; }, Clock::system());
}

// Offline, a search needs the whole catalogue in memory: it answers once that is built.
void catalogueStoreAwaitFullLoad(const std::shared_ptr<ProductRepository> &repository)
{
    QCoro::waitFor(repository->searchProducts(QStringLiteral("no such product")));
}

void BM_CatalogueColdStartToFirstScan(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString &path = catalogueStorePath(count);
    const QString code = bench::catalogueBarcode(count - 1, 0);
    for (auto _ : state) {
        auto database = std::make_shared<AppDatabase>(path);
        auto repository = catalogueStoreRepository(database);
        auto scanned = QCoro::waitFor(repository->lookupProductForScan(code));
        auto rows = QCoro::waitFor(repository->getProducts(std::nullopt));
        if (!scanned || rows.size() != 50)
            state.SkipWithError("no scan answer or no first page");
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        // What the start began is let finish, off the clock.
        catalogueStoreAwaitFullLoad(repository);
        repository.reset();
        database.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["products"] = count;
}
// Each round lets the full load end off the clock: a fixed count keeps the run short.
BENCHMARK(BM_CatalogueColdStartToFirstScan)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CatalogueFullyLoaded(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString &path = catalogueStorePath(count);
    double cpu = 0;
    double rss = 0;
    double added = 0;
    double heapAdded = 0;
    for (auto _ : state) {
        const double rssBefore = bench::residentMb();
        const double heapBefore = catalogueStoreHeapMb();
        const double cpuBefore = catalogueStoreCpuSeconds();
        auto database = std::make_shared<AppDatabase>(path);
        auto repository = catalogueStoreRepository(database);
        catalogueStoreAwaitFullLoad(repository);
        cpu += catalogueStoreCpuSeconds() - cpuBefore;
        state.PauseTiming();
        const double rssAfter = bench::residentMb();
        rss = std::max(rss, rssAfter);
        added = std::max(added, rssAfter - rssBefore);
        heapAdded = std::max(heapAdded, catalogueStoreHeapMb() - heapBefore);
        repository.reset();
        database.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["products"] = count;
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["rss_mb"] = rss;
    // What the load itself added, whatever earlier benchmarks left in the process.
    state.counters["rss_added_mb"] = added;
    // Of that, what the catalogue holds; the rest is pages the allocator kept.
    state.counters["heap_added_mb"] = heapAdded;
}
BENCHMARK(BM_CatalogueFullyLoaded)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The loaded index of one size's file, for the merges; kept for the run like the file.
std::shared_ptr<LocalProductIndex> &catalogueStoreLoadedIndex(int count)
{
    static auto *indexes = new std::map<int, std::shared_ptr<LocalProductIndex>>;
    static auto *databases = new std::map<int, std::shared_ptr<AppDatabase>>;
    std::shared_ptr<LocalProductIndex> &index = (*indexes)[count];
    if (!index) {
        for (auto &[size, held] : *indexes) {
            if (size != count)
                held.reset();
        }
        auto database = std::make_shared<AppDatabase>(catalogueStorePath(count));
        (*databases)[count] = database;
        index = std::make_shared<LocalProductIndex>(database, Clock::system());
        QCoro::waitFor(index->ensureLoaded());
    }
    return index;
}

// A page of 100 the server sends again with new prices, merged and saved.
void BM_CatalogueMergePage(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::shared_ptr<LocalProductIndex> index = catalogueStoreLoadedIndex(count);
    int page = 0;
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int first = (page++ * 100 * 37) % count;
        QList<ProductModel> incoming;
        for (int i = first; i < first + 100; ++i)
            incoming.append(bench::catalogueProduct(i, 2.5 + page % 5));
        const double before = catalogueStoreBytesWritten();
        state.ResumeTiming();
        QCoro::waitFor(index->merge(incoming));
        state.PauseTiming();
        written += catalogueStoreBytesWritten() - before;
        state.ResumeTiming();
    }
    state.counters["products"] = count;
    state.counters["bytes_written"] = written / double(state.iterations());
}
BENCHMARK(BM_CatalogueMergePage)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One product whose barcode changed, merged into memory (the GUI thread's part: the code
// indexes follow); its save runs off the clock and is counted in bytes_written.
void BM_CatalogueMergeChangedCode(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::shared_ptr<LocalProductIndex> index = catalogueStoreLoadedIndex(count);
    int round = 0;
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int at = (round * 7919) % count;
        const QString barcode = QStringLiteral("77%1").arg(round++, 10, 10, QLatin1Char('0'));
        const QList<ProductModel> one{bench::catalogueProduct(at, 3.0, barcode)};
        state.ResumeTiming();
        QCoro::waitFor(index->merge(one, false));
        state.PauseTiming();
        const double before = catalogueStoreBytesWritten();
        QCoro::waitFor(index->save());
        written += catalogueStoreBytesWritten() - before;
        state.ResumeTiming();
    }
    state.counters["products"] = count;
    state.counters["bytes_written"] = written / double(state.iterations());
}
BENCHMARK(BM_CatalogueMergeChangedCode)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
