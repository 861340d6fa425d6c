// A page of 250 products merged into the search index of a catalogue of 1,000,000 (the demo
// shop's, every title its own, so each title finds its place among a million): half of them
// products already held under new titles, half new, while a snapshot taken before the page is
// held, as a search on the thread pool holds one. One iteration is the page's puts; the index
// grows by 125 products an iteration.

#include "bench_catalogue.h"
#include "data/repositories/product_search_index.h"
#include "support/demo_routes.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kelvra;

namespace {

void BM_SearchIndexMergedPage(benchmark::State &state)
{
    const int size = int(state.range(0));
    const std::vector<ProductSearchIndex::Entry> entries = bench::demoShopSearchEntries(size);
    ProductSearchIndex index(entries);
    int next = size;
    std::size_t retitled = 0;
    ProductSearchIndex::Snapshot held;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ProductSearchIndex::Entry> page;
        page.reserve(250);
        for (int i = 0; i < 250; ++i) {
            ProductSearchIndex::Entry entry = ProductSearchIndex::makeEntry(
                ProductModel::fromJson(test::demoCatalogueProductAt(next++)));
            // Every other one takes the id of a product held, spread over the catalogue.
            if (i % 2 == 0)
                entry.id = entries[(retitled += 7919) % entries.size()].id;
            page.push_back(std::move(entry));
        }
        // The last page's snapshot is let go off the clock.
        held = index.snapshot();
        state.ResumeTiming();
        for (const ProductSearchIndex::Entry &entry : page)
            index.put(entry);
        benchmark::DoNotOptimize(index);
    }
    state.counters["products"] = double(index.size());
}
BENCHMARK(BM_SearchIndexMergedPage)
    ->Arg(1'000'000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
