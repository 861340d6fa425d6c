// The catalogue at the size of a large store and beyond: 100,000 to 1,000,000 products (1-3
// variants each with a barcode and SKU, some with a PLU code, 3 tags and an image), generated
// once per size and run and written once to a real database file. Times are wall-clock,
// including the hops to the database worker and the thread pool as the till pays them.

#include "bench_catalogue.h"
#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/product_repository.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/parallel_chunks.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

// Built once per size and run: the database file holding the records in the catalogue tables.
struct CatalogueBenchData {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    double entryMb = 0;

    explicit CatalogueBenchData(int count)
    {
        const QList<ProductModel> products = bench::catalogueProducts(0, count);
        database = std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/catalogue.sqlite"));
        std::vector<CatalogueDao::StoredProduct> rows(std::size_t(products.size()));
        forEachChunk(products.size(), 2000, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                rows[std::size_t(i)] = CatalogueDao::storedFormOf(products[i]);
        });
        for (const CatalogueDao::StoredProduct &row : rows)
            entryMb += double(row.data.size()) / (1024.0 * 1024.0);
        QCoro::waitFor(database->run(
            [&rows](SqliteConnection &connection) { CatalogueDao::put(connection, rows); }));
    }
};

// Never destroyed: the database's worker must not be joined after the application object
// has gone at exit.
CatalogueBenchData &catalogueBenchData(int count)
{
    static auto *made = new std::map<int, CatalogueBenchData *>;
    CatalogueBenchData *&data = (*made)[count];
    if (!data)
        data = new CatalogueBenchData(count);
    return *data;
}

std::shared_ptr<ProductRepository> offlineCatalogueRepository(int count)
{
    return std::make_shared<ProductRepository>(
        nullptr, catalogueBenchData(count).database, [] { return false; }, Clock::system());
}

// One repository with the catalogue loaded, shared by the offline benchmarks: the last one
// the load benchmark made, else one loaded here. Only the latest size's is held, so a million
// products loaded do not stay beside the next size's; never destroyed, like the data.
std::shared_ptr<ProductRepository> &loadedCatalogueRepository(int count)
{
    static auto *repositories = new std::map<int, std::shared_ptr<ProductRepository>>;
    for (auto &[size, held] : *repositories) {
        if (size != count)
            held.reset();
    }
    return (*repositories)[count];
}

std::shared_ptr<ProductRepository> offlineLoadedCatalogueRepository(int count)
{
    std::shared_ptr<ProductRepository> &repository = loadedCatalogueRepository(count);
    if (!repository) {
        repository = offlineCatalogueRepository(count);
        QCoro::waitFor(repository->lookupProductForScan(QStringLiteral("warm-up")));
    }
    return repository;
}

void setCatalogueCounters(benchmark::State &state)
{
    state.counters["products"] = double(state.range(0));
}

void BM_CatalogueLoadFromCache(benchmark::State &state)
{
    const int count = int(state.range(0));
    CatalogueBenchData &data = catalogueBenchData(count);
    const QString code = bench::catalogueBarcode(count - 1, 0);
    for (auto _ : state) {
        auto repository = offlineCatalogueRepository(count);
        auto result = QCoro::waitFor(repository->lookupProductForScan(code));
        if (!result)
            state.SkipWithError("the last product was not found");
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        // The full load the scan began is let finish off the clock: loads left running would
        // share the pool with the benchmarks after this one.
        QCoro::waitFor(repository->searchProducts(QStringLiteral("no such product")));
        loadedCatalogueRepository(count) = std::move(repository);
        state.ResumeTiming();
    }
    setCatalogueCounters(state);
    state.counters["entry_mb"] = data.entryMb;
}
// Each round lets its full load end off the clock: a fixed count keeps the run short.
BENCHMARK(BM_CatalogueLoadFromCache)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CatalogueScanLookup(benchmark::State &state)
{
    auto repository = offlineLoadedCatalogueRepository(int(state.range(0)));
    const QString codes[] = {bench::catalogueBarcode(54'321, 1), bench::catalogueSku(98'765, 0),
                             bench::cataloguePlu(70'000), QStringLiteral("0000000000000")};
    // The first lookup loads the catalogue; a round of each kind settles the rest.
    for (const QString &code : codes)
        QCoro::waitFor(repository->lookupProductForScan(code));
    std::size_t next = 0;
    for (auto _ : state) {
        auto result = QCoro::waitFor(repository->lookupProductForScan(codes[next++ % 4]));
        benchmark::DoNotOptimize(result);
    }
    setCatalogueCounters(state);
}
BENCHMARK(BM_CatalogueScanLookup)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
