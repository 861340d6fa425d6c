// Speed of the restaurant menu copy: a whole menu of 1,000 items saved as one transaction, and
// read back nested. Each call includes the hop to the worker thread and back, as the menu
// repository pays it, so times are wall-clock.

#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/database/app_database.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace kelvra;

namespace {

constexpr int kMenuBenchCategories = 20;
constexpr int kMenuBenchItemsPerCategory = 50;
constexpr int kMenuBenchItems = kMenuBenchCategories * kMenuBenchItemsPerCategory;

struct MenuBenchDatabase {
    QTemporaryDir dir;
    AppDatabase db{dir.path() + QStringLiteral("/menu_bench.sqlite")};
    RestaurantMenuDao &menus = db.restaurantMenuDao();
};

// 20 categories of 50 items, each item with two modifier groups and two allergens.
RestaurantMenuModel menuBenchMenu()
{
    QList<MenuCategoryModel> categories;
    for (int c = 0; c < kMenuBenchCategories; ++c) {
        const QString categoryId = QStringLiteral("C%1").arg(c);
        QList<MenuItemModel> items;
        for (int i = 0; i < kMenuBenchItemsPerCategory; ++i) {
            const int n = c * kMenuBenchItemsPerCategory + i;
            items << MenuItemModel(MenuItemModel::Fields{
                .id = QStringLiteral("I%1").arg(n),
                .name = QStringLiteral("Dish number %1").arg(n),
                .categoryId = categoryId,
                .priceCents = toCents(4.5 + i),
                .menuId = QStringLiteral("M1"),
                .description = QStringLiteral("Freshly made house dish %1").arg(n),
                .courseType = CourseType::main,
                .allergens = {QStringLiteral("gluten"), QStringLiteral("milk")},
                .modifierGroupIds = {QStringLiteral("G%1").arg(n % 7),
                                     QStringLiteral("G%1").arg(n % 5 + 7)},
                .prepTimeMinutes = 10,
                .sortOrder = i,
            });
        }
        categories << MenuCategoryModel(MenuCategoryModel::Fields{
            .id = categoryId,
            .name = QStringLiteral("Category %1").arg(c),
            .menuId = QStringLiteral("M1"),
            .sortOrder = c,
            .items = std::move(items),
        });
    }
    return RestaurantMenuModel(RestaurantMenuModel::Fields{
        .id = QStringLiteral("M1"),
        .name = QStringLiteral("All day"),
        .storeId = QStringLiteral("R1"),
        .isDefault = true,
        .categories = std::move(categories),
        .availability = MenuAvailabilityModel(),
    });
}

void BM_SaveMenu(benchmark::State &state)
{
    MenuBenchDatabase bench;
    const RestaurantMenuModel menu = menuBenchMenu();
    QCoro::waitFor(bench.menus.saveMenu(menu)); // opens and creates the file
    for (auto _ : state)
        QCoro::waitFor(bench.menus.saveMenu(menu));
    state.counters["items"] = kMenuBenchItems;
}
BENCHMARK(BM_SaveMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetMenus(benchmark::State &state)
{
    MenuBenchDatabase bench;
    QCoro::waitFor(bench.menus.saveMenu(menuBenchMenu()));
    std::int64_t items = 0;
    for (auto _ : state) {
        const QList<RestaurantMenuModel> menus =
            QCoro::waitFor(bench.menus.getMenus(QStringLiteral("R1")));
        items = 0;
        for (const MenuCategoryModel &category : menus.value(0).categories())
            items += category.items().size();
        benchmark::DoNotOptimize(items);
    }
    if (items != kMenuBenchItems)
        state.SkipWithError("the menu did not read back whole");
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_GetMenus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
