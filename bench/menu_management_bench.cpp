// The menu items page's list over 3,000 items in a 1280 by 800 window offscreen, filtered
// again for the typed query "chi": the filter model's pass over every item, the view's
// bookkeeping for the rows it drops, and the frame that shows the result. The figure is the
// time per filter; between filters the list goes back to all items, untimed.

#include "features/restaurant/menu/ui/menu_items_list_view.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kelvra;

namespace {

constexpr int kMenuFilterBenchItems = 3000;

QList<MenuItemModel> menuFilterBenchItems()
{
    static const char *const dishes[] = {"Chicken tikka",  "Beef burger",      "Grilled fish",
                                         "Chickpea curry", "Mushroom risotto", "Tuna salad",
                                         "Chilli noodles", "Lemon tart"};
    QList<MenuItemModel> items;
    for (int i = 0; i < kMenuFilterBenchItems; ++i) {
        items.append(MenuItemModel::fromJson(
            {{"id", "i" + std::to_string(i)},
             {"name", std::string(dishes[i % 8]) + " " + std::to_string(i)},
             {"category_ids", {"c" + std::to_string(i % 20), "c" + std::to_string((i + 7) % 20)}},
             {"base_price", 40 + i % 60},
             {"track_stock", i % 3 == 0},
             {"stock_quantity", i % 17},
             {"allergens", {"gluten", "milk"}},
             {"is_sold_out", i % 11 == 0}}));
    }
    return items;
}

QList<MenuCategoryModel> menuFilterBenchCategories()
{
    QList<MenuCategoryModel> categories;
    for (int c = 0; c < 20; ++c)
        categories.append(MenuCategoryModel::fromJson({{"id", "c" + std::to_string(c)},
                                                       {"name", "Category " + std::to_string(c)},
                                                       {"menu_id", c < 10 ? "m1" : "m2"}}));
    return categories;
}

void BM_MenuListFilter(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    const QList<MenuCategoryModel> categories = menuFilterBenchCategories();
    auto view = std::make_unique<MenuItemsListView>();
    view->itemsModel()->setCategories(categories);
    view->itemsModel()->setItems(menuFilterBenchItems());
    view->resize(1280, 800);
    view->show();
    QApplication::processEvents();
    MenuItemFilter all;
    MenuItemFilter typed;
    typed.query = QStringLiteral("chi");
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->filterModel()->setFilter(all, categories);
        view->viewport()->repaint();
        QApplication::processEvents();
        state.ResumeTiming();
        view->filterModel()->setFilter(typed, categories);
        view->viewport()->repaint();
        QApplication::processEvents();
        shown = view->filterModel()->rowCount();
    }
    state.counters["items"] = kMenuFilterBenchItems;
    state.counters["shown"] = shown;
    view.reset();
    QApplication::processEvents();
}

} // namespace

BENCHMARK(BM_MenuListFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
