#pragma once
// The device's copy of restaurant menus, their categories and items, and modifier groups (tables in
// restaurant_menu_tables.h), so a terminal can take orders while the restaurant backend is out
// of reach. Every save is an upsert on the record's id that rewrites the whole row and stamps
// `synced_at`. Only the save of a store's complete menu list deletes rows (the menus,
// categories and items that list no longer holds), so a deleted item is not offered offline;
// every other save keeps the rows it does not name. A menu or category save writes its whole
// cascade in one transaction: a failure part-way keeps the copy stored before.

#include "data/local/tables/restaurant_menu_tables.h"
#include "data/models/restaurant/menu_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

class RestaurantMenuDao {
public:
    explicit RestaurantMenuDao(AppDatabase &database);

    const TableInfo &restaurantMenus() const;
    const TableInfo &restaurantMenuCategories() const;
    const TableInfo &restaurantMenuItems() const;
    const TableInfo &restaurantModifierGroups() const;

    // The restaurant's menus by `sort_order`, each with its categories by `sort_order`, each
    // with its items by `sort_order`. A stored JSON text of the wrong shape fails the whole read.
    QCoro::Task<QList<RestaurantMenuModel>> getMenus(QString storeId);
    QCoro::Task<QList<MenuCategoryModel>> getCategoriesForMenu(QString menuId);
    // Every item carrying that category id or listing it among its "category_ids", of any
    // menu, inactive and sold-out ones included.
    QCoro::Task<QList<MenuItemModel>> getItemsForCategory(QString categoryId);
    // The items of the menu whose name or description contains `query` by SQL LIKE: ASCII
    // letters match in either case, and "%" and "_" in the query act as wildcards. Unordered.
    QCoro::Task<QList<MenuItemModel>> searchItems(QString query, QString menuId);

    // The menu row, then each category with its items (category and item rows keep the menu
    // and category ids they carry themselves), in one transaction.
    QCoro::Task<> saveMenu(RestaurantMenuModel menu);
    // The store's complete menu list as the server gives it, in one transaction: each menu
    // row under `storeId` (whatever store id the menu carries), its categories and their items
    // as saveMenu writes them; then the store's stored items, categories and menus that the
    // list does not hold are removed. The store's items are those of its menus or of their
    // categories. A failure part-way keeps the copy stored before.
    QCoro::Task<> replaceMenusOfStore(QString storeId, QList<RestaurantMenuModel> menus);
    // The category row, then each of its items, in one transaction.
    QCoro::Task<> saveCategory(MenuCategoryModel category);
    QCoro::Task<> saveMenuItem(MenuItemModel item);
    // All of them or none; an id given twice ends with its later item.
    QCoro::Task<> saveMenuItems(QList<MenuItemModel> items);

    // The restaurant's groups by `sort_order`.
    QCoro::Task<QList<ModifierGroupModel>> getModifierGroups(QString storeId);
    // The groups of those ids, of any restaurant, in no particular order; ids without a row
    // are left out, and an empty list reads nothing.
    QCoro::Task<QList<ModifierGroupModel>> getModifierGroupsByIds(QStringList ids);
    QCoro::Task<> saveModifierGroup(ModifierGroupModel group);

    // The same on the worker, for use inside a transaction; saves stamp `now`.
    static QList<RestaurantMenuModel> getMenus(SqliteConnection &connection,
                                               const QString &storeId);
    static QList<MenuCategoryModel> getCategoriesForMenu(SqliteConnection &connection,
                                                         const QString &menuId);
    static QList<MenuItemModel> getItemsForCategory(SqliteConnection &connection,
                                                    const QString &categoryId);
    static QList<MenuItemModel> searchItems(SqliteConnection &connection, const QString &query,
                                            const QString &menuId);
    static void saveMenu(SqliteConnection &connection, const RestaurantMenuModel &menu,
                         const QDateTime &now);
    static void replaceMenusOfStore(SqliteConnection &connection, const QString &storeId,
                                    const QList<RestaurantMenuModel> &menus, const QDateTime &now);
    static void saveCategory(SqliteConnection &connection, const MenuCategoryModel &category,
                             const QDateTime &now);
    static void saveMenuItem(SqliteConnection &connection, const MenuItemModel &item,
                             const QDateTime &now);
    static void saveMenuItems(SqliteConnection &connection, const QList<MenuItemModel> &items,
                              const QDateTime &now);
    static QList<ModifierGroupModel> getModifierGroups(SqliteConnection &connection,
                                                       const QString &storeId);
    static QList<ModifierGroupModel> getModifierGroupsByIds(SqliteConnection &connection,
                                                            const QStringList &ids);
    static void saveModifierGroup(SqliteConnection &connection, const ModifierGroupModel &group,
                                  const QDateTime &now);

private:
    // Row and record mappings. The fields without a column come from the record's JSON form
    // kept in `record_json`; the columns are laid over it.
    static RestaurantMenuModel menuFromRow(const RestaurantMenusData &row,
                                           QList<MenuCategoryModel> categories);
    static MenuCategoryModel categoryFromRow(const RestaurantMenuCategory &row,
                                             QList<MenuItemModel> items);
    static ModifierGroupModel modifierGroupFromRow(const RestaurantModifierGroup &row);
    static MenuItemModel itemFromRow(const RestaurantMenuItem &row);
    static RestaurantMenusCompanion menuToCompanion(const RestaurantMenuModel &menu,
                                                    const QDateTime &now);
    static RestaurantMenuCategoriesCompanion categoryToCompanion(const MenuCategoryModel &category,
                                                                 const QDateTime &now);
    static RestaurantModifierGroupsCompanion
    modifierGroupToCompanion(const ModifierGroupModel &group, const QDateTime &now);
    static RestaurantMenuItemsCompanion itemToCompanion(const MenuItemModel &item,
                                                        const QDateTime &now);
    // The categories a fixed condition on `restaurant_menu_categories` selects, each with its
    // items: two statements whatever the number of categories.
    static QList<MenuCategoryModel> categoriesWhere(SqliteConnection &connection,
                                                    const QString &condition, const SqlArgs &args);

    AppDatabase &m_database;
};

} // namespace kelvra
