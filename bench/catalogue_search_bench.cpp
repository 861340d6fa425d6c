// The register's type-ahead over a generated catalogue of 10,000, 100,000 and 200,000 products
// (the catalogue benchmark's shape: 1-3 variants with barcode and SKU, 3 tags, one vendor out
// of 200): every prefix of "cola zero" searched as the offline list asks it, active products,
// at most 50, through the search on the thread pool. One iteration types the whole text;
// `worst_ms` is the slowest keystroke's mean, wall-clock from the question to the products in
// hand on the asking thread. `index_mb` is what the search index adds to the resident memory
// (signatures, chunks, ids); `entries_mb` the search texts it reads, which the catalogue held
// before the index too.

#include "data/local/database/app_database.h"
#include "data/repositories/local_product_index.h"
#include "data/repositories/product_search_index.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/parallel_chunks.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

const char *const kSearchBenchBrands[] = {"Cola",  "Fizz",   "Lemon", "Orange", "Berry",
                                          "Mango", "Ginger", "Apple", "Peach",  "Tonic"};
const char *const kSearchBenchKinds[] = {"Zero",     "Classic",   "Light", "Max",
                                         "Original", "Sparkling", "Still", "Diet"};
const char *const kSearchBenchSizes[] = {"330ml", "500ml", "1L", "1.5L", "2L"};

ProductModel searchBenchProduct(int i)
{
    const QString title = QStringLiteral("%1 %2 %3")
                              .arg(QLatin1String(kSearchBenchBrands[i % 10]),
                                   QLatin1String(kSearchBenchKinds[(i / 10) % 8]),
                                   QLatin1String(kSearchBenchSizes[(i / 80) % 5]));
    Json variants = Json::array();
    for (int v = 0; v < 1 + i % 3; ++v) {
        variants.push_back(
            Json{{"id", QStringLiteral("v%1-%2").arg(i).arg(v).toStdString()},
                 {"title", v == 0 ? "Single" : (v == 1 ? "Pack of 6" : "Pack of 24")},
                 {"sku", QStringLiteral("SKU-%1-%2").arg(i).arg(v).toStdString()},
                 {"barcode",
                  QStringLiteral("89%1%2").arg(i, 8, 10, QLatin1Char('0')).arg(v).toStdString()},
                 {"price", 1.25 + double(i % 17)}});
    }
    return ProductModel::fromJson(
        Json{{"id", QString::number(i).toStdString()},
             {"title", title.toStdString()},
             {"vendor", QStringLiteral("Vendor %1").arg(i % 200).toStdString()},
             {"product_type", "Drinks"},
             {"status", "active"},
             {"tags",
              {"drink", QStringLiteral("brand-%1").arg(i % 10).toStdString(),
               QStringLiteral("shelf-%1").arg(i % 40).toStdString()}},
             {"variants", variants}});
}

double searchBenchResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// One catalogue per size, built once per run and never destroyed (the database's worker must
// not be joined after the application object has gone).
struct SearchBenchCatalogue {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LocalProductIndex> index;
    double indexMb = 0;
    double entriesMb = 0;

    explicit SearchBenchCatalogue(int size)
    {
        std::vector<ProductModel> made(static_cast<std::size_t>(size));
        forEachChunk(size, 2000, [&made](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                made[std::size_t(i)] = searchBenchProduct(int(i));
        });
        QList<ProductModel> products(made.begin(), made.end());
        database = std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/search.sqlite"));
        index = std::make_shared<LocalProductIndex>(database, Clock::system());
        QCoro::waitFor(index->merge(products, false));

        // The index's own share, measured on a second one built from the same entries.
        const double start = searchBenchResidentMb();
        std::vector<ProductSearchIndex::EntryPtr> entries;
        entries.reserve(made.size());
        for (const ProductModel &product : made)
            entries.push_back(ProductSearchIndex::entryOf(product));
        const double withEntries = searchBenchResidentMb();
        {
            const ProductSearchIndex measured(entries);
            indexMb = searchBenchResidentMb() - withEntries;
        }
        entriesMb = withEntries - start;
    }
};

SearchBenchCatalogue &searchBenchCatalogue(int size)
{
    static auto *made = new std::map<int, SearchBenchCatalogue *>;
    SearchBenchCatalogue *&catalogue = (*made)[size];
    if (!catalogue)
        catalogue = new SearchBenchCatalogue(size);
    return *catalogue;
}

void BM_CatalogueTypeAheadSearch(benchmark::State &state)
{
    SearchBenchCatalogue &catalogue = searchBenchCatalogue(int(state.range(0)));
    const QString typed = QStringLiteral("cola zero");
    std::vector<double> spent(std::size_t(typed.size()), 0.0);
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const auto start = std::chrono::steady_clock::now();
            auto found = QCoro::waitFor(
                catalogue.index->searchOffThread(typed.left(length), QStringLiteral("active"), 50));
            benchmark::DoNotOptimize(found);
            spent[std::size_t(length - 1)] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    double worst = 0;
    double total = 0;
    for (double ms : spent) {
        worst = std::max(worst, ms / double(state.iterations()));
        total += ms;
    }
    state.counters["products"] = double(state.range(0));
    state.counters["worst_ms"] = worst;
    state.counters["keystroke_ms"] = total / double(state.iterations() * typed.size());
    state.counters["index_mb"] = catalogue.indexMb;
    state.counters["entries_mb"] = catalogue.entriesMb;
}
BENCHMARK(BM_CatalogueTypeAheadSearch)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
