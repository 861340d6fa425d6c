// Speed of the order screen's menu grid following a filter, at a large restaurant's size:
// 3,000 items in 40 categories of one menu. One iteration filters twice, as a waiter does:
// for the typed query "chi" (its hits stored in the menu state as the menu holder stores a
// search's, found as the menu client matches names and descriptions) and then for one
// category; each time the list the grid shows is taken as categoryItemsProvider takes it and
// handed to the grid's model. What is reported is the time of one filter.

#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "features/restaurant/orders/ui/order_entry_menu_pane.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

constexpr int kOrderEntryMenuBenchItems = 3'000;
constexpr int kOrderEntryMenuBenchCategories = 40;

// Some names hold the query ("Chicken", "Chips", "Chilli"), most do not.
const char *const kOrderEntryMenuBenchDishes[] = {
    "Chicken curry", "Reef fish",   "Fish and chips", "Lamb shank",     "Fried rice",
    "Garden salad",  "Lentil soup", "Chocolate cake", "Chilli prawns",  "Iced tea",
    "Beef burger",   "Tuna steak",  "Vegetable wrap", "Mango smoothie", "Garlic bread",
};

RestaurantMenuState orderEntryMenuBenchState()
{
    QList<MenuItemModel> items;
    QList<QList<MenuItemModel>> byCategory(kOrderEntryMenuBenchCategories);
    for (int n = 0; n < kOrderEntryMenuBenchItems; ++n) {
        const int category = n % kOrderEntryMenuBenchCategories;
        const QString dish = QString::fromLatin1(
            kOrderEntryMenuBenchDishes[n % std::size(kOrderEntryMenuBenchDishes)]);
        const MenuItemModel item(MenuItemModel::Fields{
            .id = QStringLiteral("I%1").arg(n),
            .name = QStringLiteral("%1 %2").arg(dish).arg(n),
            .categoryId = QStringLiteral("C%1").arg(category),
            .priceCents = toCents(45.0 + n % 30 * 5),
            .menuId = QStringLiteral("M1"),
            .description = QStringLiteral("House dish number %1").arg(n),
            .isActive = n % 50 != 0,
            .isSoldOut = n % 37 == 0,
            .dietaryTags = n % 4 == 0 ? QStringList{QStringLiteral("vegan")} : QStringList{},
            .sortOrder = n / kOrderEntryMenuBenchCategories,
        });
        items << item;
        byCategory[category] << item;
    }
    QList<MenuCategoryModel> categories;
    for (int c = 0; c < kOrderEntryMenuBenchCategories; ++c)
        categories << MenuCategoryModel(MenuCategoryModel::Fields{
            .id = QStringLiteral("C%1").arg(c),
            .name = QStringLiteral("Category %1").arg(c),
            .menuId = QStringLiteral("M1"),
            .sortOrder = c,
            .items = byCategory.at(c),
        });
    RestaurantMenuState state;
    state.menus = {RestaurantMenuModel(RestaurantMenuModel::Fields{
        .id = QStringLiteral("M1"),
        .name = QStringLiteral("All day"),
        .storeId = QStringLiteral("R1"),
        .isDefault = true,
        .categories = std::move(categories),
    })};
    state.selectedMenuId = QStringLiteral("M1");
    state.items = std::move(items);
    return state;
}

// As the menu client matches a query: the name or the description holds it, in any case.
QList<MenuItemModel> orderEntryMenuBenchHits(const QList<MenuItemModel> &items,
                                             const QString &query)
{
    const QString needle = query.toLower();
    QList<MenuItemModel> found;
    for (const MenuItemModel &item : items) {
        const std::optional<QString> &description = item.description();
        if (item.name().toLower().contains(needle) ||
            (description && description->toLower().contains(needle)))
            found.append(item);
    }
    return found;
}

// What categoryItemsProvider gives for the state.
QList<MenuItemModel> orderEntryMenuBenchShown(const RestaurantMenuState &state)
{
    return state.isSearching() ? state.searchResults : state.categoryItems();
}

void BM_OrderEntryMenuFilter(benchmark::State &state)
{
    const RestaurantMenuState menu = orderEntryMenuBenchState();
    OrderEntryMenuModel model;
    model.setCurrency(QStringLiteral("MVR"));
    model.setItems(orderEntryMenuBenchShown(menu));
    int category = 0;
    qsizetype hits = 0;
    qsizetype categoryRows = 0;
    std::chrono::nanoseconds spent{0};
    std::int64_t filters = 0;
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        RestaurantMenuState::Changes searching;
        searching.searchQuery = QStringLiteral("chi");
        searching.searchResults = orderEntryMenuBenchHits(menu.items, QStringLiteral("chi"));
        const RestaurantMenuState searched = menu.copyWith(searching);
        model.setItems(orderEntryMenuBenchShown(searched));
        hits = model.rowCount();
        auto ended = std::chrono::steady_clock::now();
        spent += ended - began;

        began = ended;
        RestaurantMenuState::Changes choosing;
        choosing.selectedCategoryId = QStringLiteral("C%1").arg(category);
        choosing.clearSearch = true;
        const RestaurantMenuState chosen = searched.copyWith(choosing);
        model.setItems(orderEntryMenuBenchShown(chosen));
        categoryRows = model.rowCount();
        spent += std::chrono::steady_clock::now() - began;
        filters += 2;
        category = (category + 1) % kOrderEntryMenuBenchCategories;
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(categoryRows);
    }
    if (hits == 0 || categoryRows == 0)
        state.SkipWithError("a filter showed nothing");
    state.counters["items"] = kOrderEntryMenuBenchItems;
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["ms_per_filter"] =
        filters ? std::chrono::duration<double, std::milli>(spent).count() / double(filters) : 0.0;
}
BENCHMARK(BM_OrderEntryMenuFilter)->Unit(benchmark::kMillisecond);

} // namespace
