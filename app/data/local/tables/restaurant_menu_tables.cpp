#include "data/local/tables/restaurant_menu_tables.h"

namespace kelvra {

const TableInfo &restaurantMenusTable()
{
    static const TableInfo table(QStringLiteral("restaurant_menus"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_MENUS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantMenusData, KELVRA_RESTAURANT_MENUS_COLUMNS, restaurantMenusTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantMenusCompanion, KELVRA_RESTAURANT_MENUS_COLUMNS, WithRowid,
                         restaurantMenusTable)

const TableInfo &restaurantMenuCategoriesTable()
{
    static const TableInfo table(QStringLiteral("restaurant_menu_categories"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_MENU_CATEGORIES_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantMenuCategory, KELVRA_RESTAURANT_MENU_CATEGORIES_COLUMNS,
                         restaurantMenuCategoriesTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantMenuCategoriesCompanion,
                         KELVRA_RESTAURANT_MENU_CATEGORIES_COLUMNS, WithRowid,
                         restaurantMenuCategoriesTable)

const TableInfo &restaurantMenuItemsTable()
{
    static const TableInfo table(QStringLiteral("restaurant_menu_items"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_MENU_ITEMS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantMenuItem, KELVRA_RESTAURANT_MENU_ITEMS_COLUMNS,
                         restaurantMenuItemsTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantMenuItemsCompanion, KELVRA_RESTAURANT_MENU_ITEMS_COLUMNS,
                         WithRowid, restaurantMenuItemsTable)

const TableInfo &restaurantModifierGroupsTable()
{
    static const TableInfo table(QStringLiteral("restaurant_modifier_groups"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_MODIFIER_GROUPS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantModifierGroup, KELVRA_RESTAURANT_MODIFIER_GROUPS_COLUMNS,
                         restaurantModifierGroupsTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantModifierGroupsCompanion,
                         KELVRA_RESTAURANT_MODIFIER_GROUPS_COLUMNS, WithRowid,
                         restaurantModifierGroupsTable)

} // namespace kelvra
