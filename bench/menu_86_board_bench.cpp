// Speed of the 86 board's build from the back office's menu state: 3,000 items in 40
// categories grouped by category, ordered by the categories' positions, with the sold-out
// count, as every change of the state (a tap included) builds it again. No filter: every item
// is shown.

#include "features/restaurant/menu/state/menu_86_board_model.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kMenu86BenchItems = 3000;
constexpr int kMenu86BenchCategories = 40;

QList<MenuCategoryModel> menu86BenchCategories()
{
    QList<MenuCategoryModel> categories;
    for (int c = 0; c < kMenu86BenchCategories; ++c)
        categories << MenuCategoryModel(MenuCategoryModel::Fields{
            .id = QStringLiteral("C%1").arg(c),
            .name = QStringLiteral("Category %1").arg(c),
            // Positions out of list order, so the sort has work to do.
            .sortOrder = (c * 17) % kMenu86BenchCategories,
        });
    return categories;
}

// Items spread over the categories in turn; every third one sold out.
QList<MenuItemModel> menu86BenchItems()
{
    QList<MenuItemModel> items;
    for (int n = 0; n < kMenu86BenchItems; ++n)
        items << MenuItemModel(MenuItemModel::Fields{
            .id = QStringLiteral("I%1").arg(n),
            .name = QStringLiteral("Dish %1").arg(n),
            .categoryId = QStringLiteral("C%1").arg(n % kMenu86BenchCategories),
            .priceCents = toCents(4.5 + n % 20),
            .isSoldOut = n % 3 == 0,
        });
    return items;
}

void BM_Menu86BoardBuild(benchmark::State &state)
{
    const QList<MenuItemModel> items = menu86BenchItems();
    const QList<MenuCategoryModel> categories = menu86BenchCategories();
    qsizetype sections = 0;
    int soldOut = 0;
    for (auto _ : state) {
        const QList<Menu86BoardSection> built = menu86BoardSections(items, categories, {});
        soldOut = menu86SoldOutCount(items);
        sections = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["items"] = kMenu86BenchItems;
    state.counters["sections"] = static_cast<double>(sections);
    state.counters["sold_out"] = soldOut;
}
BENCHMARK(BM_Menu86BoardBuild)->Unit(benchmark::kMillisecond);

} // namespace
