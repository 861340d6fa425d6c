// The collection's product picker over 5,000 candidate products: one keystroke of a two-word
// search, the words matched over each product's texts folded when the picker opened. The
// figure is the time per keystroke in ms.

#include "features/products/state/collection_product_picker.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

constexpr int kCollectionPickerBenchProducts = 5000;

QList<ProductModel> collectionPickerBenchProducts()
{
    static const char *const vendors[] = {"Reef Wear", "Café Paris", "Island Springs",
                                          "Demo Bottlers"};
    static const char *const tags[] = {"summer", "drinks", "pantry", "beach", "crème"};
    QList<ProductModel> products;
    products.reserve(kCollectionPickerBenchProducts);
    for (int n = 0; n < kCollectionPickerBenchProducts; ++n) {
        const Json product = {
            {"id", "p-" + std::to_string(n)},
            {"title", "Product " + std::to_string(n) + " Édition"},
            {"vendor", vendors[n % 4]},
            {"product_type", "Type " + std::to_string(n % 30)},
            {"tags", Json::array({tags[n % 5], tags[(n + 2) % 5]})},
            {"variants", Json::array({{{"id", "v-" + std::to_string(n)},
                                       {"title", "Default"},
                                       {"sku", "SKU-" + std::to_string(n)},
                                       {"barcode", "89" + std::to_string(1000000 + n)},
                                       {"price", 1.0 + (n % 500)}}})}};
        products.append(ProductModel::fromJson(product));
    }
    return products;
}

void BM_CollectionPickerSearch(benchmark::State &state)
{
    const CollectionProductPicker picker(collectionPickerBenchProducts(), {});
    double ms = 0;
    double listed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QList<int> found = picker.listed(QStringLiteral("reef summ"));
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        listed = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["ms"] = ms;
    state.counters["products"] = kCollectionPickerBenchProducts;
    state.counters["listed"] = listed;
}

} // namespace

BENCHMARK(BM_CollectionPickerSearch)->Unit(benchmark::kMillisecond);
