// The variant generator over three options of 10 values each: the 1,000 combinations made into
// rows, each row's key matched against a product's 500 variants (the first 500 combinations
// exist), and the rows put into the dialog's table model under its view. The figure is the
// time of one opening; `rows` counts the rows made.

#include "features/products/state/variant_generator_model.h"

#include <QtWidgets/QTableView>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

constexpr int kVariantGeneratorBenchValues = 10;
constexpr int kVariantGeneratorBenchExisting = 500;

QList<QStringList> variantGeneratorBenchValues()
{
    QList<QStringList> lists;
    for (const char *option : {"Size", "Colour", "Fit"}) {
        QStringList values;
        for (int value = 0; value < kVariantGeneratorBenchValues; ++value)
            values << QString::fromLatin1(option) + QString::number(value);
        lists << values;
    }
    return lists;
}

ProductModel variantGeneratorBenchProduct(const QList<QStringList> &lists)
{
    Json variants = Json::array();
    const QList<QStringList> combinations = cartesianValues(lists);
    for (int index = 0; index < kVariantGeneratorBenchExisting; ++index) {
        const QStringList &combination = combinations[index];
        variants.push_back(Json{{"id", "v-" + std::to_string(index)},
                                {"title", combination.join(QStringLiteral(" / ")).toStdString()},
                                {"price", 12.5},
                                {"option1", combination[0].toStdString()},
                                {"option2", combination[1].toStdString()},
                                {"option3", combination[2].toStdString()}});
    }
    return ProductModel::fromJson(
        Json{{"id", "p-1"}, {"title", "Shirt"}, {"variants", std::move(variants)}});
}

void BM_VariantGeneratorRows(benchmark::State &state)
{
    const QList<QStringList> lists = variantGeneratorBenchValues();
    const ProductModel product = variantGeneratorBenchProduct(lists);
    QTableView view;
    view.resize(720, 520);
    double rows = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto model = std::make_unique<VariantGeneratorModel>(
            lists, existingCombinationKeys(product), product.variants().first().priceCents());
        view.setModel(model.get());
        const auto end = std::chrono::steady_clock::now();
        rows = model->rowCount();
        benchmark::DoNotOptimize(model->newRowCount());
        totalMs += std::chrono::duration<double, std::milli>(end - start).count();
        view.setModel(nullptr);
    }
    state.counters["rows"] = rows;
    state.counters["ms"] =
        totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

} // namespace

BENCHMARK(BM_VariantGeneratorRows)->Unit(benchmark::kMillisecond)->UseRealTime();
