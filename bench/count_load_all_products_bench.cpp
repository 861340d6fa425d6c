// "Load all products" at its largest: 200 pages of 100 products (two variants each, every
// tenth product's second variant a pack) merged into a count of 5,000 lines, keyed by variant
// and batch in a hash, and the added lines appended to the session's model in one update.
// ms per merge (aim: under 100); products is the catalogue's size, lines the count's after it.

#include "data/models/product_codec.h"
#include "features/inventory/state/stock_count_fill.h"
#include "features/inventory/state/stock_count_session_model.h"

#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

constexpr int kLoadAllBenchPages = 200;
constexpr int kLoadAllBenchProducts = kLoadAllBenchPages * kCountCataloguePageSize;
constexpr int kLoadAllBenchLines = 5'000;

QList<ProductModel> loadAllBenchCatalogue()
{
    QList<ProductModel> products;
    products.reserve(kLoadAllBenchProducts);
    for (int page = 0; page < kLoadAllBenchPages; ++page) {
        Json data = Json::array();
        for (int at = page * kCountCataloguePageSize; at < (page + 1) * kCountCataloguePageSize;
             ++at) {
            const std::string id = std::to_string(at);
            Json second{{"id", "v-" + id + "-b"}, {"title", "Large"}, {"price", 20}};
            if (at % 10 == 0) {
                second["is_pack_variant"] = true;
                second["parent_variant_id"] = "v-" + id + "-a";
            }
            data.push_back(Json{{"id", "p-" + id},
                                {"title", "Product " + id},
                                {"images", Json::array({{{"id", "i-" + id},
                                                         {"src", "https://img.example/" + id},
                                                         {"variant_ids", Json::array()}}})},
                                {"variants", Json::array({{{"id", "v-" + id + "-a"},
                                                           {"title", "Small"},
                                                           {"price", 10},
                                                           {"sku", "SKU-" + id}},
                                                          std::move(second)})}});
        }
        products << productsOfAnswerList(data);
    }
    return products;
}

// The count before the load: every other small variant of the first 10,000 products.
QList<CountLine> loadAllBenchCount()
{
    QList<CountLine> lines;
    lines.reserve(kLoadAllBenchLines);
    for (int at = 0; at < kLoadAllBenchLines; ++at) {
        CountLine line;
        line.variantId = u"v-"_s + QString::number(at * 2) + u"-a"_s;
        line.productTitle = u"Product "_s + QString::number(at * 2);
        line.counted = at % 13;
        lines << line;
    }
    return lines;
}

void BM_CountLoadAllProducts(benchmark::State &state)
{
    const QList<ProductModel> products = loadAllBenchCatalogue();
    const QList<CountLine> count = loadAllBenchCount();
    QHash<QString, double> onHand;
    for (int at = 0; at < kLoadAllBenchProducts; at += 3)
        onHand.insert(u"v-"_s + QString::number(at) + u"-a"_s, at % 50);
    qsizetype lines = 0;
    for (auto _ : state) {
        StockCountLinesModel model;
        model.appendAll(count);
        CatalogueCountLines merged = catalogueCountLines(model.lines(), products, onHand);
        model.appendAll(std::move(merged.added));
        lines = model.size();
        benchmark::DoNotOptimize(merged.skippedPacks);
    }
    state.counters["products"] = double(products.size());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_CountLoadAllProducts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
