// The catalogue at the size of a large store: 100,000 products (1-3 variants each with a
// barcode and SKU, some with a PLU code, 3 tags and an image), generated once per run and
// written once to a real database file. Times are wall-clock, including the hops to the
// database worker and the thread pool as the till pays them.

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

const char *const kCatalogueBenchBrands[] = {"Cola",  "Fizz",   "Lemon", "Orange", "Berry",
                                             "Mango", "Ginger", "Apple", "Peach",  "Tonic"};
const char *const kCatalogueBenchKinds[] = {"Zero",     "Classic",   "Light", "Max",
                                            "Original", "Sparkling", "Still", "Diet"};
const char *const kCatalogueBenchSizes[] = {"330ml", "500ml", "1L", "1.5L", "2L"};

QString catalogueBenchBarcode(int product, int variant)
{
    return QStringLiteral("89%1%2").arg(product, 8, 10, QLatin1Char('0')).arg(variant);
}

QString catalogueBenchSku(int product, int variant)
{
    return QStringLiteral("SKU-%1-%2").arg(product).arg(variant);
}

// Every seventh product sells its first variant by a PLU code.
QString catalogueBenchPlu(int product)
{
    return QString::number(40000 + product);
}

ProductModel catalogueBenchProduct(int i, double price)
{
    const QString title = QStringLiteral("%1 %2 %3")
                              .arg(QLatin1String(kCatalogueBenchBrands[i % 10]),
                                   QLatin1String(kCatalogueBenchKinds[(i / 10) % 8]),
                                   QLatin1String(kCatalogueBenchSizes[(i / 80) % 5]));
    Json variants = Json::array();
    const int variantCount = 1 + i % 3;
    for (int v = 0; v < variantCount; ++v) {
        Json variant{{"id", QStringLiteral("v%1-%2").arg(i).arg(v).toStdString()},
                     {"product_id", QString::number(i).toStdString()},
                     {"title", v == 0 ? "Single" : (v == 1 ? "Pack of 6" : "Pack of 24")},
                     {"sku", catalogueBenchSku(i, v).toStdString()},
                     {"barcode", catalogueBenchBarcode(i, v).toStdString()},
                     {"price", price * (v == 0 ? 1 : (v == 1 ? 6 : 24))},
                     {"inventory_quantity", i % 50}};
        if (v == 0 && i % 7 == 0)
            variant["plu_code"] = catalogueBenchPlu(i).toStdString();
        variants.push_back(variant);
    }
    const Json product{
        {"id", QString::number(i).toStdString()},
        {"title", title.toStdString()},
        {"vendor", QStringLiteral("Vendor %1").arg(i % 200).toStdString()},
        {"product_type", "Drinks"},
        {"status", "active"},
        {"tags",
         {"drink", QStringLiteral("brand-%1").arg(i % 10).toStdString(),
          QStringLiteral("shelf-%1").arg(i % 40).toStdString()}},
        {"images",
         {{{"id", QStringLiteral("img%1").arg(i).toStdString()},
           {"src", QStringLiteral("https://cdn.example/p/%1.jpg").arg(i).toStdString()},
           {"position", 1}}}},
        {"variants", variants},
        {"price_min", price}};
    return ProductModel::fromJson(product);
}

// Built once per run: the records, and the database file holding them in the catalogue tables.
struct CatalogueBenchData {
    QList<ProductModel> products;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    double entryMb = 0;

    CatalogueBenchData()
    {
        std::vector<ProductModel> made(kCatalogueBenchProducts);
        forEachChunk(kCatalogueBenchProducts, 2000, [&made](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                made[std::size_t(i)] = catalogueBenchProduct(int(i), 1.25 + double(i % 17));
        });
        products.reserve(kCatalogueBenchProducts);
        for (ProductModel &product : made)
            products.append(std::move(product));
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
    const QString code = catalogueBenchBarcode(kCatalogueBenchProducts - 1, 0);
    for (auto _ : state) {
        auto repository = offlineCatalogueRepository();
        auto result = QCoro::waitFor(repository->lookupProductForScan(code));
        if (!result)
            state.SkipWithError("the last product was not found");
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        loadedCatalogueRepository() = std::move(repository);
        state.ResumeTiming();
    }
    setCatalogueCounters(state);
    state.counters["entry_mb"] = data.entryMb;
}
BENCHMARK(BM_CatalogueLoadFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueScanLookup(benchmark::State &state)
{
    auto repository = offlineLoadedCatalogueRepository();
    const QString codes[] = {catalogueBenchBarcode(54'321, 1), catalogueBenchSku(98'765, 0),
                             catalogueBenchPlu(70'000), QStringLiteral("0000000000000")};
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
