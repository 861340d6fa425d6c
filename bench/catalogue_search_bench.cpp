// The register's type-ahead over a generated catalogue of 10,000 to 1,000,000 products
// (the catalogue benchmark's shape: 1-3 variants with barcode and SKU, 3 tags, one vendor out
// of 200): every prefix of "cola zero" searched as the offline list asks it, active products,
// at most 50, through the search on the thread pool. One iteration types the whole text;
// `worst_ms` is the slowest keystroke's mean, wall-clock from the question to the products in
// hand on the asking thread; `worst_cpu_ms` the same keystroke's CPU time in the whole process
// (the search on its pool thread, nothing else runs meanwhile), which a busy machine's
// scheduling does not lengthen. `index_mb` is what the search index adds to the resident memory
// (signatures, chunks, ids); `entries_mb` the search texts it reads, one block a product made
// before the index and then held by it. The text is typed once off the clock before the timed
// passes: `first_keystroke_ms` and `first_worst_ms` are that pass's first and slowest keystroke,
// which pay once what building the catalogue left behind (the allocator gathering the freed records
// at the first large request, the first records unpacked), not what a keystroke costs.
//
// The two-word search: "cola 16" typed the same way over the demo shop's catalogue of 100,000
// products (the hand-made ones, then "Cola classic 16", "Chocolate classic 16031", ...), where
// thousands of products hold both words and the titles the words begin are ranked first.

#include "bench_catalogue.h"
#include "data/local/database/app_database.h"
#include "data/repositories/local_product_index.h"
#include "data/repositories/product_search_index.h"
#include "foundation/utils/clock.h"
#include "support/demo_routes.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

// One catalogue per size, built once per run and never destroyed (the database's worker must
// not be joined after the application object has gone).
struct SearchBenchCatalogue {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LocalProductIndex> index;
    double indexMb = 0;
    double entriesMb = 0;

    // The products held, with no figure of memory.
    explicit SearchBenchCatalogue(const QList<ProductModel> &products) { hold(products); }

    explicit SearchBenchCatalogue(int size)
    {
        // The searched texts only, as this figure has always been taken.
        const QList<ProductModel> products =
            bench::catalogueProducts(0, size, {.storeDetail = false});
        hold(products);

        // The index's own share, measured on a second one built from the same entries; the
        // list that hands them over is in memory before the first figure.
        std::vector<ProductSearchIndex::Entry> entries(std::size_t(products.size()));
        const double start = bench::residentMb();
        for (qsizetype i = 0; i < products.size(); ++i)
            entries[std::size_t(i)] = ProductSearchIndex::makeEntry(products[i]);
        const double withEntries = bench::residentMb();
        {
            const ProductSearchIndex measured(entries);
            indexMb = bench::residentMb() - withEntries;
        }
        entriesMb = withEntries - start;
    }

    void hold(const QList<ProductModel> &products)
    {
        database = std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/search.sqlite"));
        index = std::make_shared<LocalProductIndex>(database, Clock::system());
        QCoro::waitFor(index->merge(products, false));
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

// The demo backend's catalogue of that size, as its pages list it.
SearchBenchCatalogue &demoShopSearchBenchCatalogue(int size)
{
    static auto *made = new std::map<int, SearchBenchCatalogue *>;
    SearchBenchCatalogue *&catalogue = (*made)[size];
    if (!catalogue) {
        QList<ProductModel> products;
        products.reserve(size);
        for (int position = 0; position < size; ++position)
            products.append(ProductModel::fromJson(test::demoCatalogueProductAt(position)));
        catalogue = new SearchBenchCatalogue(products);
        products.clear();
        // The allocator gathers what 100,000 records gave back at the next large request (a
        // third of a second once): a cost of building here, not of searching.
        QCoro::waitFor(catalogue->index->searchOffThread(QStringLiteral("c"), {}, 50));
    }
    return *catalogue;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Every prefix of `typed` searched in turn, as the offline list asks it: each keystroke's
// wall-clock and process CPU time added to `spent` and `cpu`.
void typeOnce(SearchBenchCatalogue &catalogue, const QString &typed, std::vector<double> &spent,
              std::vector<double> &cpu)
{
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        auto found = QCoro::waitFor(
            catalogue.index->searchOffThread(typed.left(length), QStringLiteral("active"), 50));
        benchmark::DoNotOptimize(found);
        cpu[std::size_t(length - 1)] += processCpuMs() - cpuStart;
        spent[std::size_t(length - 1)] +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
}

void typeAheadSearch(benchmark::State &state, SearchBenchCatalogue &catalogue, const QString &typed)
{
    const auto keystrokes = std::size_t(typed.size());
    // The catalogue's first search is typed off the clock and reported on its own: it pays
    // what the process left behind building the catalogue, once.
    std::vector<double> firstSpent(keystrokes, 0.0);
    std::vector<double> firstCpu(keystrokes, 0.0);
    typeOnce(catalogue, typed, firstSpent, firstCpu);
    std::vector<double> spent(keystrokes, 0.0);
    std::vector<double> cpu(keystrokes, 0.0);
    for (auto _ : state)
        typeOnce(catalogue, typed, spent, cpu);
    const auto iterations = double(state.iterations());
    double worst = 0;
    double total = 0;
    double worstCpu = 0;
    for (std::size_t k = 0; k < keystrokes; ++k) {
        worst = std::max(worst, spent[k] / iterations);
        total += spent[k];
        worstCpu = std::max(worstCpu, cpu[k] / iterations);
    }
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["products"] = double(state.range(0));
    state.counters["worst_ms"] = worst;
    state.counters["keystroke_ms"] = total / (iterations * double(keystrokes));
    state.counters["whole_text_ms"] = spent.back() / iterations;
    state.counters["first_worst_ms"] = *std::max_element(firstSpent.cbegin(), firstSpent.cend());
    state.counters["first_keystroke_ms"] = firstSpent.front();
}

void BM_CatalogueTypeAheadSearch(benchmark::State &state)
{
    SearchBenchCatalogue &catalogue = searchBenchCatalogue(int(state.range(0)));
    typeAheadSearch(state, catalogue, QStringLiteral("cola zero"));
    state.counters["index_mb"] = catalogue.indexMb;
    state.counters["entries_mb"] = catalogue.entriesMb;
}
BENCHMARK(BM_CatalogueTypeAheadSearch)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CatalogueTwoWordSearch(benchmark::State &state)
{
    typeAheadSearch(state, demoShopSearchBenchCatalogue(int(state.range(0))),
                    QStringLiteral("cola 16"));
}
BENCHMARK(BM_CatalogueTwoWordSearch)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The index built from the demo shop's entries, as a launch's catalogue builds it once its
// products are read (every title its own, unlike the generated one's few): the build alone.
void BM_CatalogueSearchIndexBuild(benchmark::State &state)
{
    const int size = int(state.range(0));
    const std::vector<ProductSearchIndex::Entry> entries = bench::demoShopSearchEntries(size);
    for (auto _ : state) {
        ProductSearchIndex index(entries);
        benchmark::DoNotOptimize(index);
        state.PauseTiming();
        index = ProductSearchIndex();
        state.ResumeTiming();
    }
    state.counters["products"] = double(size);
}
BENCHMARK(BM_CatalogueSearchIndexBuild)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
