#pragma once
// The local copy of restaurant menus, their categories and items, and modifier groups.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `restaurant_menus`, in table order.
#define KELVRA_RESTAURANT_MENUS_COLUMNS(X)                                                         \
    X(id, "id", Text, NotNull, )                                                                   \
    X(storeId, "store_id", Text, NotNull, )                                                        \
    X(name, "name", Text, NotNull, )                                                               \
    X(description, "description", Text, Nullable, )                                                \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(isDefault, "is_default", Boolean, NotNull, .def("0"))                                        \
    X(availabilityJson, "availability_json", Text, Nullable, )                                     \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(createdAt, "created_at", DateTime, Nullable, )                                               \
    X(updatedAt, "updated_at", DateTime, Nullable, )                                               \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())                                            \
    X(recordJson, "record_json", Text, Nullable, .since(12))

const TableInfo &restaurantMenusTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantMenusData, KELVRA_RESTAURANT_MENUS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantMenusCompanion, KELVRA_RESTAURANT_MENUS_COLUMNS, WithRowid)

// Columns of `restaurant_menu_categories`, in table order.
#define KELVRA_RESTAURANT_MENU_CATEGORIES_COLUMNS(X)                                               \
    X(id, "id", Text, NotNull, )                                                                   \
    X(menuId, "menu_id", Text, NotNull, )                                                          \
    X(name, "name", Text, NotNull, )                                                               \
    X(description, "description", Text, Nullable, )                                                \
    X(imageUrl, "image_url", Text, Nullable, )                                                     \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(availabilityJson, "availability_json", Text, Nullable, )                                     \
    X(createdAt, "created_at", DateTime, Nullable, )                                               \
    X(updatedAt, "updated_at", DateTime, Nullable, )                                               \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())                                            \
    X(recordJson, "record_json", Text, Nullable, .since(12))

const TableInfo &restaurantMenuCategoriesTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantMenuCategory, KELVRA_RESTAURANT_MENU_CATEGORIES_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantMenuCategoriesCompanion,
                          KELVRA_RESTAURANT_MENU_CATEGORIES_COLUMNS, WithRowid)

// Columns of `restaurant_menu_items`, in table order.
#define KELVRA_RESTAURANT_MENU_ITEMS_COLUMNS(X)                                                    \
    X(id, "id", Text, NotNull, )                                                                   \
    X(categoryId, "category_id", Text, NotNull, )                                                  \
    X(menuId, "menu_id", Text, NotNull, )                                                          \
    X(name, "name", Text, NotNull, )                                                               \
    X(description, "description", Text, Nullable, )                                                \
    X(price, "price", Real, NotNull, )                                                             \
    X(takeoutPrice, "takeout_price", Real, Nullable, )                                             \
    X(deliveryPrice, "delivery_price", Real, Nullable, )                                           \
    X(imageUrl, "image_url", Text, Nullable, )                                                     \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(isSoldOut, "is_sold_out", Boolean, NotNull, .def("0"))                                       \
    X(requiresKitchen, "requires_kitchen", Boolean, NotNull, .def("1").since(9))                   \
    X(trackStock, "track_stock", Boolean, NotNull, .def("0").since(10))                            \
    X(allowOversell, "allow_oversell", Boolean, NotNull, .def("0").since(10))                      \
    X(stockQuantity, "stock_quantity", Integer, NotNull, .def("0").since(10))                      \
    X(prepStationId, "prep_station_id", Text, Nullable, )                                          \
    X(courseType, "course_type", Text, Nullable, )                                                 \
    X(dietaryTagsJson, "dietary_tags_json", Text, Nullable, )                                      \
    X(allergensJson, "allergens_json", Text, Nullable, )                                           \
    X(modifierGroupIdsJson, "modifier_group_ids_json", Text, Nullable, )                           \
    X(prepTimeMinutes, "prep_time_minutes", Integer, Nullable, )                                   \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(createdAt, "created_at", DateTime, Nullable, )                                               \
    X(updatedAt, "updated_at", DateTime, Nullable, )                                               \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())                                            \
    X(recordJson, "record_json", Text, Nullable, .since(12))

const TableInfo &restaurantMenuItemsTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantMenuItem, KELVRA_RESTAURANT_MENU_ITEMS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantMenuItemsCompanion, KELVRA_RESTAURANT_MENU_ITEMS_COLUMNS,
                          WithRowid)

// Columns of `restaurant_modifier_groups`, in table order.
#define KELVRA_RESTAURANT_MODIFIER_GROUPS_COLUMNS(X)                                               \
    X(id, "id", Text, NotNull, )                                                                   \
    X(storeId, "store_id", Text, NotNull, )                                                        \
    X(name, "name", Text, NotNull, )                                                               \
    X(description, "description", Text, Nullable, )                                                \
    X(isRequired, "is_required", Boolean, NotNull, .def("0"))                                      \
    X(minSelections, "min_selections", Integer, NotNull, .def("0"))                                \
    X(maxSelections, "max_selections", Integer, NotNull, .def("1"))                                \
    X(allowMultiple, "allow_multiple", Boolean, NotNull, .def("0"))                                \
    X(modifiersJson, "modifiers_json", Text, Nullable, )                                           \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(createdAt, "created_at", DateTime, Nullable, )                                               \
    X(updatedAt, "updated_at", DateTime, Nullable, )                                               \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())                                            \
    X(recordJson, "record_json", Text, Nullable, .since(12))

const TableInfo &restaurantModifierGroupsTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantModifierGroup, KELVRA_RESTAURANT_MODIFIER_GROUPS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantModifierGroupsCompanion,
                          KELVRA_RESTAURANT_MODIFIER_GROUPS_COLUMNS, WithRowid)

} // namespace kelvra
