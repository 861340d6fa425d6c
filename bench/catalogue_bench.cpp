// The catalogue at the size of a large store: 100,000 products (1-3 variants each with a
// barcode and SKU, some with a PLU code, 3 tags and an image), generated once per run and
// written once to a real database file. Times are wall-clock, including the hops to the
// database worker and the thread pool as the till pays them.

#include "bench_catalogue.h"
#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/product_repository.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/parallel_chunks.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kCatalogueBenchProducts = 100'000;

// Built once per run: the records, and the database file holding them in the catalogue tables.
struct CatalogueBenchData {
    QList<ProductModel> products;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    double entryMb = 0;

    CatalogueBenchData()
    {
        products = bench::catalogueProducts(0, kCatalogueBenchProducts);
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
CatalogueBenchData &catalogueBenchData()
{
    static CatalogueBenchData *data = new CatalogueBenchData;
    return *data;
}

std::shared_ptr<ProductRepository> offlineCatalogueRepository()
{
    return std::make_shared<ProductRepository>(
        nullptr, catalogueBenchData().database, [] { return false; }, Clock::system());
}

// One repository with the catalogue loaded, shared by the offline benchmarks: the last one
// the load benchmark made, else one loaded here. Never destroyed, like the data.
std::shared_ptr<ProductRepository> &loadedCatalogueRepository()
{
    static auto *repository = new std::shared_ptr<ProductRepository>();
    return *repository;
}

std::shared_ptr<ProductRepository> offlineLoadedCatalogueRepository()
{
    std::shared_ptr<ProductRepository> &repository = loadedCatalogueRepository();
    if (!repository) {
        repository = offlineCatalogueRepository();
        QCoro::waitFor(repository->lookupProductForScan(QStringLiteral("warm-up")));
    }
    return repository;
}

void setCatalogueCounters(benchmark::State &state)
{
    state.counters["products"] = kCatalogueBenchProducts;
}

void BM_CatalogueLoadFromCache(benchmark::State &state)
{
    CatalogueBenchData &data = catalogueBenchData();
    const QString code = bench::catalogueBarcode(kCatalogueBenchProducts - 1, 0);
    for (auto _ : state) {
        auto repository = offlineCatalogueRepository();
        auto result = QCoro::waitFor(repository->lookupProductForScan(code));
        if (!result)
            state.SkipWithError("the last product was not found");
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        // The full load the scan began is let finish off the clock: loads left running would
        // share the pool with the benchmarks after this one.
        QCoro::waitFor(repository->searchProducts(QStringLiteral("no such product")));
        loadedCatalogueRepository() = std::move(repository);
        state.ResumeTiming();
    }
    setCatalogueCounters(state);
    state.counters["entry_mb"] = data.entryMb;
}
// Each round lets its full load end off the clock: a fixed count keeps the run short.
BENCHMARK(BM_CatalogueLoadFromCache)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueScanLookup(benchmark::State &state)
{
    auto repository = offlineLoadedCatalogueRepository();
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
BENCHMARK(BM_CatalogueScanLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
