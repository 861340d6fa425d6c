// Reading server answers into the ordered JSON type, as the HTTP chain does for every answer.
// The page is catalogue-like (products with variants, tags, images, a category and prices both
// as numbers and as text) at about 814 KB, the size of a large real answer; the nested answer is
// a hostile one nearly as deep as the parser allows, with siblings after each level's child.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kJsonBenchProducts = 813;
constexpr int kJsonBenchNestedDepth = 120;

Json jsonBenchProduct(int i)
{
    const double price = 1.25 + double(i % 17);
    Json variants = Json::array();
    for (int v = 0; v < 1 + i % 3; ++v) {
        variants.push_back(
            {{"id", QStringLiteral("v%1-%2").arg(i).arg(v).toStdString()},
             {"product_id", QString::number(i).toStdString()},
             {"title", v == 0 ? "Single" : (v == 1 ? "Pack of 6" : "Pack of 24")},
             {"sku", QStringLiteral("SKU-%1-%2").arg(i).arg(v).toStdString()},
             {"barcode",
              QStringLiteral("89%1%2").arg(i, 8, 10, QLatin1Char('0')).arg(v).toStdString()},
             {"price",
              QString::number(price * (v == 0 ? 1 : (v == 1 ? 6 : 24)), 'f', 2).toStdString()},
             {"compare_at_price", nullptr},
             {"inventory_quantity", i % 50},
             {"weight", 0.33 * (v + 1)},
             {"requires_shipping", true},
             {"taxable", true},
             {"options", {{"size", v == 0 ? "330ml" : "6 x 330ml"}}}});
    }
    return {{"id", QString::number(i).toStdString()},
            {"title", QStringLiteral("Cola Zero %1 330ml").arg(i).toStdString()},
            {"description",
             QStringLiteral("A sparkling drink, served chilled. Item %1 of the summer range.")
                 .arg(i)
                 .toStdString()},
            {"vendor", QStringLiteral("Vendor %1").arg(i % 200).toStdString()},
            {"product_type", "Drinks"},
            {"status", "active"},
            {"created_at", "2026-03-14T09:26:53.000000Z"},
            {"updated_at", "2026-11-02T17:04:11.000000Z"},
            {"category",
             {{"id", i % 40}, {"name", QStringLiteral("Shelf %1").arg(i % 40).toStdString()}}},
            {"tags",
             {"drink", QStringLiteral("brand-%1").arg(i % 10).toStdString(),
              QStringLiteral("shelf-%1").arg(i % 40).toStdString()}},
            {"images",
             {{{"id", QStringLiteral("img%1").arg(i).toStdString()},
               {"src", QStringLiteral("https://cdn.example/p/%1.jpg").arg(i).toStdString()},
               {"position", 1},
               {"width", 800},
               {"height", 800}}}},
            {"variants", variants},
            {"price_min", price},
            {"price_max", price * 24},
            {"tax_rate", "0.19"},
            {"track_inventory", i % 4 != 0}};
}

QByteArray jsonBenchPage()
{
    Json products = Json::array();
    for (int i = 0; i < kJsonBenchProducts; ++i)
        products.push_back(jsonBenchProduct(i));
    const Json page{
        {"success", true},
        {"data",
         {{"products", products},
          {"pagination",
           {{"current_page", 3}, {"per_page", kJsonBenchProducts}, {"total", 100000}}}}},
        {"message", "Products retrieved"}};
    return json::dump(page);
}

// {"a":"level","k":{"a":"level","k":...[0,...,999]...,"x":1,...},"x":1,...}
QByteArray jsonBenchNested()
{
    QByteArray text;
    for (int i = 0; i < kJsonBenchNestedDepth; ++i)
        text += R"({"a":"level","k":)";
    text += "[0";
    for (int i = 1; i < 1000; ++i)
        text += "," + QByteArray::number(i);
    text += "]";
    for (int i = 0; i < kJsonBenchNestedDepth; ++i)
        text += R"(,"x":1,"y":[1,2],"z":"after"})";
    return text;
}

void BM_ParseOrderedAnswer(benchmark::State &state)
{
    const QByteArray text = jsonBenchPage();
    for (auto _ : state) {
        Json parsed = json::parse(text);
        benchmark::DoNotOptimize(parsed);
        if (parsed.is_discarded())
            state.SkipWithError("the page did not parse");
    }
    state.counters["answer_kb"] = double(text.size()) / 1024.0;
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseOrderedAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseNestedAnswer(benchmark::State &state)
{
    const QByteArray text = jsonBenchNested();
    for (auto _ : state) {
        Json parsed = json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["answer_kb"] = double(text.size()) / 1024.0;
}
BENCHMARK(BM_ParseNestedAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
