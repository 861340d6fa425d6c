// The menu items page's and the sheets' rules without widgets: an item's categories, the
// visible items under the menu, category and search filters, the 500-item selection cap, the
// bulk question's lines, the row texts and actions, and the counts behind the sheets' rows and
// deletion guards.

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/menu_management_controller.h"
#include "features/restaurant/menu/state/menu_sheets_controller.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

MenuItemModel menuRulesItem(Json fields)
{
    Json json = {{"id", "i"}, {"name", "Item"}};
    json.update(fields);
    return MenuItemModel::fromJson(json);
}

MenuCategoryModel menuRulesCategory(const char *id, const char *name, const char *menuId)
{
    return MenuCategoryModel::fromJson({{"id", id}, {"name", name}, {"menu_id", menuId}});
}

QStringList menuRulesNames(const QList<MenuItemModel> &items)
{
    QStringList names;
    for (const MenuItemModel &item : items)
        names.append(item.name());
    return names;
}

TEST(MenuManagementRulesTest, AnItemsCategoriesAreItsListElseItsPrimaryElseNone)
{
    struct Case {
        Json fields;
        QStringList expected;
    };
    const QList<Case> cases{
        {{{"category_id", "c1"}, {"category_ids", {"c2", "c3"}}}, {u"c2"_s, u"c3"_s}},
        {{{"category_id", "c1"}, {"category_ids", Json::array()}}, {u"c1"_s}},
        {{{"category_id", ""}, {"category_ids", Json::array()}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(menuItemCategoryIds(menuRulesItem(c.fields)), c.expected) << c.fields.dump();
}

TEST(MenuManagementRulesTest, TheListKeepsTheItemsEveryFilterAdmits)
{
    const QList<MenuCategoryModel> categories{menuRulesCategory("c1", "Pizzas", "m1"),
                                              menuRulesCategory("c2", "Specials", "m1"),
                                              menuRulesCategory("c3", "Bar food", "m2")};
    const QList<MenuItemModel> items{
        menuRulesItem({{"id", "1"}, {"name", "Pizza Margherita"}, {"category_id", "c1"}}),
        menuRulesItem({{"id", "2"},
                       {"name", "Spicy Pizza"},
                       {"category_id", "c1"},
                       {"category_ids", {"c1", "c2"}}}),
        menuRulesItem({{"id", "3"}, {"name", "Loose Pizza"}}),
        menuRulesItem({{"id", "4"}, {"name", "Chicken Wings"}, {"category_id", "c3"}}),
        // Named under the bar menu itself, in no category of it.
        menuRulesItem({{"id", "5"}, {"name", "House Chips"}, {"menu_id", "m2"}}),
    };
    struct Case {
        MenuItemFilter filter;
        QStringList expected;
    };
    const QList<Case> cases{
        {{},
         {u"Pizza Margherita"_s, u"Spicy Pizza"_s, u"Loose Pizza"_s, u"Chicken Wings"_s,
          u"House Chips"_s}},
        {{.query = u"piz"_s}, {u"Pizza Margherita"_s, u"Spicy Pizza"_s, u"Loose Pizza"_s}},
        {{.query = u"PIZZA M"_s}, {u"Pizza Margherita"_s}},
        // Not trimmed: the blank must be in the name.
        {{.query = u" piz"_s}, {u"Spicy Pizza"_s, u"Loose Pizza"_s}},
        {{.categoryId = u"c2"_s}, {u"Spicy Pizza"_s}},
        {{.categoryId = u"c1"_s}, {u"Pizza Margherita"_s, u"Spicy Pizza"_s}},
        {{.query = u"spicy"_s, .categoryId = u"c1"_s}, {u"Spicy Pizza"_s}},
        // A category no longer loaded keeps its id and admits nothing.
        {{.categoryId = u"gone"_s}, {}},
        {{.menuId = u"m2"_s}, {u"Chicken Wings"_s, u"House Chips"_s}},
        {{.menuId = u"m1"_s, .categoryId = u"c3"_s}, {}},
        {{.query = u"chi"_s, .menuId = u"m2"_s}, {u"Chicken Wings"_s, u"House Chips"_s}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(menuRulesNames(visibleMenuItems(items, c.filter, categories)), c.expected)
            << c.filter.query.toStdString() << " / "
            << c.filter.menuId.value_or(u"-"_s).toStdString() << " / "
            << c.filter.categoryId.value_or(u"-"_s).toStdString();
    }
    EXPECT_EQ(menuFilterCategories(categories, u"m2"_s).size(), 1);
    EXPECT_EQ(menuFilterCategories(categories, std::nullopt).size(), 3);
}

TEST(MenuManagementRulesTest, TheSelectionStopsAtFiveHundredWithoutChanging)
{
    MenuItemSelection selection;
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(selection.set(QString::number(i), true));
    EXPECT_FALSE(selection.set(u"500"_s, true));
    EXPECT_EQ(selection.size(), 500);
    EXPECT_FALSE(selection.contains(u"500"_s));
    // One already held is no addition; removing makes room.
    EXPECT_TRUE(selection.set(u"7"_s, true));
    EXPECT_TRUE(selection.set(u"7"_s, false));
    EXPECT_TRUE(selection.set(u"500"_s, true));
    EXPECT_EQ(selection.ids().last(), u"500"_s);
    EXPECT_EQ(selection.ids().first(), u"0"_s);

    // "Select visible" adds all or none: 300 held and 250 new ones would pass the cap.
    MenuItemSelection visible;
    QStringList first;
    QStringList more;
    for (int i = 0; i < 300; ++i)
        first.append(u"a"_s + QString::number(i));
    for (int i = 0; i < 250; ++i)
        more.append(u"b"_s + QString::number(i));
    ASSERT_TRUE(visible.addAll(first));
    EXPECT_FALSE(visible.addAll(more));
    EXPECT_EQ(visible.size(), 300);
    // Ids held already count once: the union is 500.
    EXPECT_TRUE(visible.addAll(first + more.mid(0, 200)));
    EXPECT_EQ(visible.size(), 500);
}

TEST(MenuManagementRulesTest, TheBulkQuestionNamesEightThenCountsTheRest)
{
    for (const int count : {10, 8}) {
        QList<MenuItemModel> selected;
        for (int i = 1; i <= count; ++i)
            selected.append(
                menuRulesItem({{"id", std::to_string(i)}, {"name", "Dish " + std::to_string(i)}}));
        const MenuBulkDeleteQuestion question = menuBulkDeleteQuestion(selected);
        EXPECT_EQ(question.title, u"Delete %1 selected items?"_s.arg(count));
        EXPECT_EQ(question.warning,
                  u"Items are removed from all menus and categories. Items in open orders cannot "
                  u"be deleted. This cannot be undone in the app."_s);
        QStringList expected;
        for (int i = 1; i <= 8; ++i)
            expected.append(u"• Dish %1"_s.arg(i));
        if (count == 10)
            expected.append(u"And 2 more."_s);
        EXPECT_EQ(question.lines, expected) << count;
    }
}

TEST(MenuManagementRulesTest, ARowSaysWhatAppliesAndOffersItsActions)
{
    const QHash<QString, MenuCategoryModel> index = menuCategoryIndex(
        {menuRulesCategory("c1", "Starters", "m1"), menuRulesCategory("c2", "Old name", "m1"),
         menuRulesCategory("c2", "Mains", "m1")});
    const MenuItemModel full = menuRulesItem({{"category_ids", {"c1", "gone", "c2"}},
                                              {"base_price", 45.5},
                                              {"track_stock", true},
                                              {"stock_quantity", 3},
                                              {"prep_time_minutes", 15},
                                              {"allergens", {"gluten", "milk"}},
                                              {"image_urls", {"https://img/a.png"}}});
    EXPECT_EQ(menuItemSubtitle(full, index),
              u"Starters, Mains · 45.50 · Stock: 3 · 15min · allergens: gluten, milk"_s);
    EXPECT_EQ(menuItemPictureUrl(full), u"https://img/a.png"_s);
    const MenuItemModel bare = menuRulesItem({{"category_id", "gone"}, {"base_price", 12}});
    EXPECT_EQ(menuItemSubtitle(bare, index), u"12.00"_s);
    EXPECT_EQ(menuItemPictureUrl(bare), std::nullopt);

    auto labels = [](const MenuItemModel &item, bool wide) {
        QStringList out;
        for (const MenuItemActionEntry &entry : menuItemActions(item, wide))
            out.append(entry.action + u":"_s + entry.label);
        return out;
    };
    EXPECT_EQ(labels(full, true),
              (QStringList{u"availability:86 this item"_s, u"duplicate:Duplicate"_s, u"edit:Edit"_s,
                           u"stock:Adjust stock"_s, u"delete:Delete"_s}));
    const MenuItemModel soldOut = menuRulesItem({{"is_sold_out", true}});
    EXPECT_EQ(labels(soldOut, false),
              (QStringList{u"availability:Mark available"_s, u"duplicate:Duplicate"_s,
                           u"edit:Edit"_s, u"delete:Delete"_s}));
    EXPECT_EQ(labels(bare, false).first(), u"availability:86 item"_s);
}

TEST(MenuManagementRulesTest, DeleteSelectedWaitsForARefreshAfterAnOpenOutcome)
{
    MenuAdminState state;
    EXPECT_TRUE(menuManagementControls(state, true, 3, 10).deleteSelected);
    EXPECT_FALSE(menuManagementControls(state, true, 0, 10).deleteSelected);
    EXPECT_FALSE(menuManagementControls(state, true, 3, 0).selectVisible);
    state.bulkRefreshRequired = true;
    EXPECT_FALSE(menuManagementControls(state, true, 3, 10).deleteSelected);
    EXPECT_TRUE(menuManagementControls(state, true, 3, 10).refresh);
    state.isSaving = true;
    const MenuManagementControls saving = menuManagementControls(state, false, 3, 10);
    EXPECT_FALSE(saving.refresh || saving.newItem || saving.selectionToggle || saving.rowToggles ||
                 saving.manageMenus);
    state.isSaving = false;
    state.isLoading = true;
    const MenuManagementControls loading = menuManagementControls(state, false, 0, 10);
    EXPECT_TRUE(loading.newItem && loading.manageMenus);
    EXPECT_FALSE(loading.refresh || loading.selectionToggle);
}

TEST(MenuSheetsRulesTest, RowsCountTheirCategoriesAndItems)
{
    const QList<MenuCategoryModel> categories{
        menuRulesCategory("c1", "Starters", "m1"), menuRulesCategory("c2", "Sides", "m1"),
        menuRulesCategory("c3", "Drinks", "m2"), menuRulesCategory("c4", "Lost", "m9")};
    const auto menu = [](Json fields) {
        Json json = {{"id", "m1"}, {"name", "All Day"}, {"is_published", true}};
        json.update(fields);
        return RestaurantMenuModel::fromJson(json);
    };
    EXPECT_EQ(
        menuSheetSubtitle(menu({{"type", "breakfast"}, {"description", "Morning"}}), categories),
        u"Breakfast · Morning · 2 categories"_s);
    EXPECT_EQ(menuSheetSubtitle(menu({{"id", "m2"},
                                      {"type", "nonsense"},
                                      {"description", ""},
                                      {"is_active", false},
                                      {"is_published", false},
                                      {"is_default", true}}),
                                categories),
              u"All Day · 1 category · inactive · draft · default"_s);
    EXPECT_EQ(menuSheetSubtitle(menu({{"id", "m3"}}), categories), u"All Day · 0 categories"_s);

    // "Sides" is the primary category of no item but listed by two.
    const QList<MenuItemModel> items{
        menuRulesItem({{"id", "1"}, {"category_id", "c1"}, {"category_ids", {"c1", "c2"}}}),
        menuRulesItem({{"id", "2"}, {"category_id", "c1"}, {"category_ids", {"c1", "c2"}}}),
        menuRulesItem({{"id", "3"}, {"category_id", "c1"}})};
    EXPECT_EQ(categoryRowItemCount(u"c2"_s, items), 0);
    EXPECT_EQ(categoryGuardItemCount(u"c2"_s, items), 2);
    const QList<RestaurantMenuModel> menus{menu(Json::object())};
    EXPECT_EQ(categorySheetSubtitle(categories.at(1), menus, items), u"Menu: All Day · 0 items"_s);
    EXPECT_EQ(categorySheetSubtitle(categories.at(0), menus, items), u"Menu: All Day · 3 items"_s);
    const MenuCategoryModel lone = MenuCategoryModel::fromJson(
        {{"id", "c5"}, {"name", "Lone"}, {"description", "Quiet"}, {"is_active", false}});
    EXPECT_EQ(categorySheetSubtitle(lone, menus, {menuRulesItem({{"category_id", "c5"}})}),
              u"Menu: Unassigned menu · Quiet · 1 item · inactive"_s);
    EXPECT_EQ(categorySheetSubtitle(categories.at(3), menus, items),
              u"Menu: Unassigned menu · 0 items"_s);
}

} // namespace
} // namespace kelvra::test
