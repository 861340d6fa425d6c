// The variant picker's candidate list over a 100,000-product catalogue, its texts normalised
// once when the catalogue was indexed: one keystroke of a query three variants match (every
// variant is looked at) and of the empty query (the first 200 rows). The figure is the time
// per keystroke in ms.

#include "features/inventory/state/variant_picker_controller.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

constexpr int kVariantPickerBenchProducts = 100000;

PagedRows<ProductModel> variantPickerBenchCatalogue()
{
    static const char *const vendors[] = {"Reef Wear", "Café Paris", "Island Springs",
                                          "Demo Bottlers"};
    QList<ProductModel> products;
    products.reserve(kVariantPickerBenchProducts);
    for (int n = 0; n < kVariantPickerBenchProducts; ++n) {
        // Three products carry the word the search looks for.
        const bool marked = n == 17 || n == 50000 || n == 99998;
        const Json product = {
            {"id", "p-" + std::to_string(n)},
            {"title", "Product " + std::to_string(n) + (marked ? " Zanzibar" : " Édition")},
            {"vendor", vendors[n % 4]},
            {"product_type", "Type " + std::to_string(n % 30)},
            {"tags", Json::array({"pantry", "crème"})},
            {"variants", Json::array({{{"id", "v-" + std::to_string(n)},
                                       {"title", "Default"},
                                       {"sku", "SKU-" + std::to_string(n)},
                                       {"barcode", "89" + std::to_string(1000000 + n)},
                                       {"price", 1.0 + (n % 500)}}})}};
        products.append(ProductModel::fromJson(product));
    }
    return PagedRows<ProductModel>(products);
}

void BM_VariantPickerFilter(benchmark::State &state)
{
    static const PagedRows<ProductModel> catalogue = variantPickerBenchCatalogue();
    VariantSearchIndex index;
    index.index(catalogue);
    const VariantSearchIndex server;
    const QString query = state.range(0) == 0 ? QStringLiteral("zanzi") : QString();
    double ms = 0;
    double rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QList<VariantCandidate> found =
            filterVariantCandidates(server, &index, query, VariantPickerController::kRowCap);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        rows = double(found.size());
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(state.range(0) == 0 ? "three matches" : "empty query");
    state.counters["ms"] = ms;
    state.counters["products"] = kVariantPickerBenchProducts;
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_VariantPickerFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
