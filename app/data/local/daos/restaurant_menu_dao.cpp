#include "data/local/daos/restaurant_menu_dao.h"

#include "data/local/database/app_database.h"
#include "data/local/tables/table_writer.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>

#include <algorithm>

namespace kelvra {
namespace {

std::optional<double> menuRealOrNone(const std::optional<Money> &price)
{
    return price ? std::optional<double>(price->toReal()) : std::nullopt;
}

// The ids of one statement of getModifierGroupsByIds: far below SQLite's parameter limit.
constexpr qsizetype kRestaurantMenuIdsPerStatement = 500;

const QString kRestaurantMenuCategoriesOfStore = QStringLiteral(
    "\"menu_id\" IN (SELECT \"id\" FROM \"restaurant_menus\" WHERE \"store_id\" = ?)");
const QString kRestaurantMenuCategoriesOfMenu = QStringLiteral("\"menu_id\" = ?");

template<class Row>
std::vector<Row> restaurantMenuRows(SqliteConnection &connection, const QString &sql,
                                    const SqlArgs &args)
{
    auto statement = connection.prepare(sql);
    statement.bindAll(args);
    std::vector<Row> rows;
    while (statement.step())
        rows.push_back(Row::fromRow(statement));
    return rows;
}

Json restaurantMenuJsonColumn(const QString &text, const QString &where)
{
    const Json value = json::parse(text);
    if (value.is_discarded())
        throw RecordFormatException(where + QStringLiteral(": not JSON text"));
    return value;
}

QString restaurantMenuJsonText(const Json &value)
{
    return QString::fromUtf8(json::dump(value));
}

std::optional<QString>
restaurantMenuAvailabilityText(const std::optional<MenuAvailabilityModel> &availability)
{
    if (!availability)
        return std::nullopt;
    return restaurantMenuJsonText(availability->toJson());
}

std::optional<MenuAvailabilityModel> restaurantMenuAvailability(const std::optional<QString> &text,
                                                                const QString &where)
{
    if (!text)
        return std::nullopt;
    const Json value = restaurantMenuJsonColumn(*text, where);
    if (!value.is_object())
        throw RecordFormatException(where + QStringLiteral(": expected a JSON object"));
    return MenuAvailabilityModel::fromJson(value);
}

// An empty list is stored as NULL, never as an empty array.
std::optional<QString> restaurantMenuTextListText(const QStringList &list)
{
    if (list.isEmpty())
        return std::nullopt;
    Json array = Json::array();
    for (const QString &text : list)
        array.push_back(text.toStdString());
    return restaurantMenuJsonText(array);
}

QStringList restaurantMenuTextList(const std::optional<QString> &text, const QString &where)
{
    QStringList list;
    if (!text)
        return list;
    const Json value = restaurantMenuJsonColumn(*text, where);
    if (!value.is_array())
        throw RecordFormatException(where + QStringLiteral(": expected a JSON array"));
    list.reserve(static_cast<qsizetype>(value.size()));
    for (const Json &element : value) {
        if (!element.is_string())
            throw RecordFormatException(where + QStringLiteral(": expected texts"));
        list << QString::fromStdString(element.get<std::string>());
    }
    return list;
}

QList<ModifierModel> restaurantMenuModifiers(const std::optional<QString> &text)
{
    QList<ModifierModel> modifiers;
    if (!text)
        return modifiers;
    const QString where = QStringLiteral("restaurant_modifier_groups.modifiers_json");
    const Json value = restaurantMenuJsonColumn(*text, where);
    if (!value.is_array())
        throw RecordFormatException(where + QStringLiteral(": expected a JSON array"));
    modifiers.reserve(static_cast<qsizetype>(value.size()));
    for (const Json &element : value) {
        if (!element.is_object())
            throw RecordFormatException(where + QStringLiteral(": expected JSON objects"));
        modifiers << ModifierModel::fromJson(element);
    }
    return modifiers;
}

// The record's own JSON form beside its columns, so the members without a column (a menu's
// type and publication, an item's SKU, cost and categories...) read back as saved. The nested
// lists have rows of their own and stay out.
std::optional<QString> restaurantMenuRecordText(Json json,
                                                std::initializer_list<const char *> nested)
{
    for (const char *key : nested)
        json.erase(key);
    return restaurantMenuJsonText(json);
}

// The stored form read back as its record's fields; a row written before the form was kept
// reads the defaults. The columns are laid over these afterwards.
template<class Record>
typename Record::Fields restaurantMenuRecordFields(const std::optional<QString> &text,
                                                   const QString &where)
{
    if (!text)
        return typename Record::Fields{};
    const Json value = restaurantMenuJsonColumn(*text, where);
    if (!value.is_object())
        throw RecordFormatException(where + QStringLiteral(": expected a JSON object"));
    return Record::fromJson(value).fields();
}

// An item row whose kept "category_ids" name one of `categories` (a parenthesised list or
// SELECT).
QString restaurantMenuListedIn(const QString &categories)
{
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM json_each(\"restaurant_menu_items\".\"record_json\", "
               "'$.category_ids') WHERE \"value\" IN ") +
           categories + QLatin1Char(')');
}

// A finished task. Not a coroutine around run(): GCC 12 destroys a lambda handed to run()
// inside a co_await twice.
QCoro::Task<QList<ModifierGroupModel>> restaurantMenuNoModifierGroups()
{
    co_return QList<ModifierGroupModel>();
}

} // namespace

RestaurantMenuDao::RestaurantMenuDao(AppDatabase &database)
    : m_database(database)
{}

const TableInfo &RestaurantMenuDao::restaurantMenus() const
{
    return m_database.restaurantMenus();
}

const TableInfo &RestaurantMenuDao::restaurantMenuCategories() const
{
    return m_database.restaurantMenuCategories();
}

const TableInfo &RestaurantMenuDao::restaurantMenuItems() const
{
    return m_database.restaurantMenuItems();
}

const TableInfo &RestaurantMenuDao::restaurantModifierGroups() const
{
    return m_database.restaurantModifierGroups();
}

// ---- task shells -------------------------------------------------------------------------

QCoro::Task<QList<RestaurantMenuModel>> RestaurantMenuDao::getMenus(QString storeId)
{
    return m_database.run(
        [storeId = std::move(storeId)](SqliteConnection &c) { return getMenus(c, storeId); });
}

QCoro::Task<QList<MenuCategoryModel>> RestaurantMenuDao::getCategoriesForMenu(QString menuId)
{
    return m_database.run([menuId = std::move(menuId)](SqliteConnection &c) {
        return getCategoriesForMenu(c, menuId);
    });
}

QCoro::Task<QList<MenuItemModel>> RestaurantMenuDao::getItemsForCategory(QString categoryId)
{
    return m_database.run([categoryId = std::move(categoryId)](SqliteConnection &c) {
        return getItemsForCategory(c, categoryId);
    });
}

QCoro::Task<QList<MenuItemModel>> RestaurantMenuDao::searchItems(QString query, QString menuId)
{
    return m_database.run([query = std::move(query), menuId = std::move(menuId)](
                              SqliteConnection &c) { return searchItems(c, query, menuId); });
}

QCoro::Task<> RestaurantMenuDao::saveMenu(RestaurantMenuModel menu)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [menu = std::move(menu), now](SqliteConnection &c) { saveMenu(c, menu, now); });
}

QCoro::Task<> RestaurantMenuDao::replaceMenusOfStore(QString storeId,
                                                     QList<RestaurantMenuModel> menus)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [storeId = std::move(storeId), menus = std::move(menus), now](SqliteConnection &c) {
            replaceMenusOfStore(c, storeId, menus, now);
        });
}

QCoro::Task<> RestaurantMenuDao::saveCategory(MenuCategoryModel category)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([category = std::move(category), now](SqliteConnection &c) {
        saveCategory(c, category, now);
    });
}

QCoro::Task<> RestaurantMenuDao::saveMenuItem(MenuItemModel item)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [item = std::move(item), now](SqliteConnection &c) { saveMenuItem(c, item, now); });
}

QCoro::Task<> RestaurantMenuDao::saveMenuItems(QList<MenuItemModel> items)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [items = std::move(items), now](SqliteConnection &c) { saveMenuItems(c, items, now); });
}

QCoro::Task<QList<ModifierGroupModel>> RestaurantMenuDao::getModifierGroups(QString storeId)
{
    return m_database.run([storeId = std::move(storeId)](SqliteConnection &c) {
        return getModifierGroups(c, storeId);
    });
}

QCoro::Task<QList<ModifierGroupModel>> RestaurantMenuDao::getModifierGroupsByIds(QStringList ids)
{
    // Nothing to read: no statement, not even the hop to the worker.
    if (ids.isEmpty())
        return restaurantMenuNoModifierGroups();
    return m_database.run(
        [ids = std::move(ids)](SqliteConnection &c) { return getModifierGroupsByIds(c, ids); });
}

QCoro::Task<> RestaurantMenuDao::saveModifierGroup(ModifierGroupModel group)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [group = std::move(group), now](SqliteConnection &c) { saveModifierGroup(c, group, now); });
}

// ---- reads -------------------------------------------------------------------------------

QList<RestaurantMenuModel> RestaurantMenuDao::getMenus(SqliteConnection &connection,
                                                       const QString &storeId)
{
    const auto rows = restaurantMenuRows<RestaurantMenusData>(
        connection,
        QStringLiteral(
            "SELECT * FROM \"restaurant_menus\" WHERE \"store_id\" = ? ORDER BY \"sort_order\""),
        {storeId});
    if (rows.empty())
        return {};
    // One read per level; each menu takes its categories in their sort order.
    QHash<QString, QList<MenuCategoryModel>> categoriesByMenu;
    for (MenuCategoryModel &category :
         categoriesWhere(connection, kRestaurantMenuCategoriesOfStore, {storeId}))
        categoriesByMenu[category.menuId()].append(std::move(category));
    QList<RestaurantMenuModel> menus;
    menus.reserve(static_cast<qsizetype>(rows.size()));
    for (const RestaurantMenusData &row : rows)
        menus << menuFromRow(row, categoriesByMenu.value(row.id()));
    return menus;
}

QList<MenuCategoryModel> RestaurantMenuDao::getCategoriesForMenu(SqliteConnection &connection,
                                                                 const QString &menuId)
{
    return categoriesWhere(connection, kRestaurantMenuCategoriesOfMenu, {menuId});
}

QList<MenuCategoryModel> RestaurantMenuDao::categoriesWhere(SqliteConnection &connection,
                                                            const QString &condition,
                                                            const SqlArgs &args)
{
    const auto rows = restaurantMenuRows<RestaurantMenuCategory>(
        connection,
        QStringLiteral("SELECT * FROM \"restaurant_menu_categories\" WHERE ") + condition +
            QStringLiteral(" ORDER BY \"sort_order\""),
        args);
    if (rows.empty())
        return {};
    // Each category takes the items carrying its id or listing it, whatever their menu, by
    // sort order: an item of two categories is under both.
    const QString selected =
        QStringLiteral("(SELECT \"id\" FROM \"restaurant_menu_categories\" WHERE ") + condition +
        QLatin1Char(')');
    SqlArgs itemArgs = args;
    itemArgs.insert(itemArgs.end(), args.begin(), args.end());
    const auto itemRows = restaurantMenuRows<RestaurantMenuItem>(
        connection,
        QStringLiteral("SELECT * FROM \"restaurant_menu_items\" WHERE \"category_id\" IN ") +
            selected + QStringLiteral(" OR ") + restaurantMenuListedIn(selected) +
            QStringLiteral(" ORDER BY \"sort_order\""),
        itemArgs);
    QHash<QString, QList<MenuItemModel>> itemsByCategory;
    for (const RestaurantMenuItem &itemRow : itemRows) {
        const MenuItemModel item = itemFromRow(itemRow);
        QStringList categoryIds{itemRow.categoryId()};
        categoryIds << item.categoryIds();
        categoryIds.removeDuplicates();
        for (const QString &categoryId : std::as_const(categoryIds))
            itemsByCategory[categoryId].append(item);
    }
    QList<MenuCategoryModel> categories;
    categories.reserve(static_cast<qsizetype>(rows.size()));
    for (const RestaurantMenuCategory &row : rows)
        categories << categoryFromRow(row, itemsByCategory.value(row.id()));
    return categories;
}

QList<MenuItemModel> RestaurantMenuDao::getItemsForCategory(SqliteConnection &connection,
                                                            const QString &categoryId)
{
    QList<MenuItemModel> items;
    for (const RestaurantMenuItem &row : restaurantMenuRows<RestaurantMenuItem>(
             connection,
             QStringLiteral("SELECT * FROM \"restaurant_menu_items\" WHERE \"category_id\" = ?1 "
                            "OR ") +
                 restaurantMenuListedIn(QStringLiteral("(?1)")) +
                 QStringLiteral(" ORDER BY \"sort_order\""),
             {categoryId}))
        items << itemFromRow(row);
    return items;
}

QList<MenuItemModel> RestaurantMenuDao::searchItems(SqliteConnection &connection,
                                                    const QString &query, const QString &menuId)
{
    // The query is bound as it is, so its own "%" and "_" stay wildcards; no ESCAPE clause.
    const QString pattern = QLatin1Char('%') + query + QLatin1Char('%');
    QList<MenuItemModel> items;
    for (const RestaurantMenuItem &row : restaurantMenuRows<RestaurantMenuItem>(
             connection,
             QStringLiteral("SELECT * FROM \"restaurant_menu_items\" WHERE \"menu_id\" = ?1 AND "
                            "(\"name\" LIKE ?2 OR \"description\" LIKE ?2)"),
             {menuId, pattern}))
        items << itemFromRow(row);
    return items;
}

QList<ModifierGroupModel> RestaurantMenuDao::getModifierGroups(SqliteConnection &connection,
                                                               const QString &storeId)
{
    QList<ModifierGroupModel> groups;
    for (const RestaurantModifierGroup &row : restaurantMenuRows<RestaurantModifierGroup>(
             connection,
             QStringLiteral("SELECT * FROM \"restaurant_modifier_groups\" WHERE \"store_id\" = ? "
                            "ORDER BY \"sort_order\""),
             {storeId}))
        groups << modifierGroupFromRow(row);
    return groups;
}

QList<ModifierGroupModel> RestaurantMenuDao::getModifierGroupsByIds(SqliteConnection &connection,
                                                                    const QStringList &ids)
{
    QList<ModifierGroupModel> groups;
    // Each id once, so an id given twice yields its group once even across statements.
    QStringList unique = ids;
    unique.removeDuplicates();
    for (qsizetype start = 0; start < unique.size(); start += kRestaurantMenuIdsPerStatement) {
        const qsizetype count = std::min(kRestaurantMenuIdsPerStatement, unique.size() - start);
        QStringList marks;
        SqlArgs args;
        for (qsizetype i = start; i < start + count; ++i) {
            marks << QStringLiteral("?");
            args.push_back(unique.at(i));
        }
        for (const RestaurantModifierGroup &row : restaurantMenuRows<RestaurantModifierGroup>(
                 connection,
                 QStringLiteral("SELECT * FROM \"restaurant_modifier_groups\" WHERE \"id\" IN (") +
                     marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 args))
            groups << modifierGroupFromRow(row);
    }
    return groups;
}

// ---- writes ------------------------------------------------------------------------------

void RestaurantMenuDao::saveMenu(SqliteConnection &connection, const RestaurantMenuModel &menu,
                                 const QDateTime &now)
{
    connection.transaction([&](SqliteConnection &c) {
        TableWriter::upsert(c, menuToCompanion(menu, now));
        for (const MenuCategoryModel &category : menu.categories())
            saveCategory(c, category, now);
    });
}

void RestaurantMenuDao::replaceMenusOfStore(SqliteConnection &connection, const QString &storeId,
                                            const QList<RestaurantMenuModel> &menus,
                                            const QDateTime &now)
{
    // The kept ids go in as JSON arrays (json_each): one statement per table whatever their
    // number.
    Json menuIds = Json::array();
    Json categoryIds = Json::array();
    Json itemIds = Json::array();
    connection.transaction([&](SqliteConnection &c) {
        for (const RestaurantMenuModel &menu : menus) {
            RestaurantMenusCompanion row = menuToCompanion(menu, now);
            // An offline read by store id must find the menu even when the server left its
            // "store_id" out.
            row.storeId = storeId;
            TableWriter::upsert(c, row);
            menuIds.push_back(menu.id().toStdString());
            for (const MenuCategoryModel &category : menu.categories()) {
                TableWriter::upsert(c, categoryToCompanion(category, now));
                categoryIds.push_back(category.id().toStdString());
                for (const MenuItemModel &item : category.items()) {
                    saveMenuItem(c, item, now);
                    itemIds.push_back(item.id().toStdString());
                }
            }
        }
        // Items first, then categories, then menus: the store's items are found through the
        // categories and menus still stored.
        const QString ofStore =
            QStringLiteral("(SELECT \"id\" FROM \"restaurant_menus\" WHERE \"store_id\" = ?1)");
        const auto removeUnlisted = [&](const QString &table, const QString &condition,
                                        const Json &kept) {
            const QString sql = QStringLiteral("DELETE FROM \"") + table +
                                QStringLiteral("\" WHERE (") + condition +
                                QStringLiteral(") AND \"id\" NOT IN (SELECT \"value\" FROM "
                                               "json_each(?2))");
            if (c.execute(sql, {storeId, restaurantMenuJsonText(kept)}) > 0)
                c.markChanged(table);
        };
        removeUnlisted(QStringLiteral("restaurant_menu_items"),
                       QStringLiteral("\"menu_id\" IN ") + ofStore +
                           QStringLiteral(" OR \"category_id\" IN (SELECT \"id\" FROM "
                                          "\"restaurant_menu_categories\" WHERE \"menu_id\" IN ") +
                           ofStore + QLatin1Char(')'),
                       itemIds);
        removeUnlisted(QStringLiteral("restaurant_menu_categories"),
                       QStringLiteral("\"menu_id\" IN ") + ofStore, categoryIds);
        removeUnlisted(QStringLiteral("restaurant_menus"), QStringLiteral("\"store_id\" = ?1"),
                       menuIds);
    });
}

void RestaurantMenuDao::saveCategory(SqliteConnection &connection,
                                     const MenuCategoryModel &category, const QDateTime &now)
{
    connection.transaction([&](SqliteConnection &c) {
        TableWriter::upsert(c, categoryToCompanion(category, now));
        for (const MenuItemModel &item : category.items())
            saveMenuItem(c, item, now);
    });
}

void RestaurantMenuDao::saveMenuItem(SqliteConnection &connection, const MenuItemModel &item,
                                     const QDateTime &now)
{
    TableWriter::upsert(connection, itemToCompanion(item, now));
}

void RestaurantMenuDao::saveMenuItems(SqliteConnection &connection,
                                      const QList<MenuItemModel> &items, const QDateTime &now)
{
    connection.transaction([&](SqliteConnection &c) {
        for (const MenuItemModel &item : items)
            saveMenuItem(c, item, now);
    });
}

void RestaurantMenuDao::saveModifierGroup(SqliteConnection &connection,
                                          const ModifierGroupModel &group, const QDateTime &now)
{
    TableWriter::upsert(connection, modifierGroupToCompanion(group, now));
}

// ---- mappings ----------------------------------------------------------------------------

RestaurantMenuModel RestaurantMenuDao::menuFromRow(const RestaurantMenusData &row,
                                                   QList<MenuCategoryModel> categories)
{
    RestaurantMenuModel::Fields fields = restaurantMenuRecordFields<RestaurantMenuModel>(
        row.recordJson(), QStringLiteral("restaurant_menus.record_json"));
    fields.id = row.id();
    fields.name = row.name();
    fields.storeId = row.storeId();
    fields.description = row.description();
    fields.isActive = row.isActive();
    fields.isDefault = row.isDefault();
    fields.categories = std::move(categories);
    fields.availability = restaurantMenuAvailability(
        row.availabilityJson(), QStringLiteral("restaurant_menus.availability_json"));
    fields.sortOrder = row.sortOrder();
    fields.createdAt = row.createdAt();
    fields.updatedAt = row.updatedAt();
    return RestaurantMenuModel(std::move(fields));
}

MenuCategoryModel RestaurantMenuDao::categoryFromRow(const RestaurantMenuCategory &row,
                                                     QList<MenuItemModel> items)
{
    MenuCategoryModel::Fields fields = restaurantMenuRecordFields<MenuCategoryModel>(
        row.recordJson(), QStringLiteral("restaurant_menu_categories.record_json"));
    fields.id = row.id();
    fields.name = row.name();
    fields.menuId = row.menuId();
    fields.description = row.description();
    fields.imageUrl = row.imageUrl();
    fields.isActive = row.isActive();
    fields.sortOrder = row.sortOrder();
    fields.availability = restaurantMenuAvailability(
        row.availabilityJson(), QStringLiteral("restaurant_menu_categories.availability_json"));
    fields.items = std::move(items);
    fields.createdAt = row.createdAt();
    fields.updatedAt = row.updatedAt();
    return MenuCategoryModel(std::move(fields));
}

ModifierGroupModel RestaurantMenuDao::modifierGroupFromRow(const RestaurantModifierGroup &row)
{
    ModifierGroupModel::Fields fields = restaurantMenuRecordFields<ModifierGroupModel>(
        row.recordJson(), QStringLiteral("restaurant_modifier_groups.record_json"));
    fields.id = row.id();
    fields.name = row.name();
    fields.storeId = row.storeId();
    fields.description = row.description();
    fields.isRequired = row.isRequired();
    fields.minSelections = row.minSelections();
    fields.maxSelections = row.maxSelections();
    fields.allowMultiple = row.allowMultiple();
    fields.modifiers = restaurantMenuModifiers(row.modifiersJson());
    fields.sortOrder = row.sortOrder();
    fields.createdAt = row.createdAt();
    fields.updatedAt = row.updatedAt();
    return ModifierGroupModel(std::move(fields));
}

MenuItemModel RestaurantMenuDao::itemFromRow(const RestaurantMenuItem &row)
{
    MenuItemModel::Fields fields = restaurantMenuRecordFields<MenuItemModel>(
        row.recordJson(), QStringLiteral("restaurant_menu_items.record_json"));
    fields.id = row.id();
    fields.name = row.name();
    fields.categoryId = row.categoryId();
    // The local copy keeps reals; the record keeps cents.
    fields.priceCents = toCents(row.price());
    fields.menuId = row.menuId();
    fields.description = row.description();
    fields.requiresKitchen = row.requiresKitchen();
    fields.trackStock = row.trackStock();
    fields.allowOversell = row.allowOversell();
    fields.stockQuantity = row.stockQuantity();
    fields.imageUrl = row.imageUrl();
    if (row.takeoutPrice())
        fields.takeoutPriceCents = toCents(*row.takeoutPrice());
    if (row.deliveryPrice())
        fields.deliveryPriceCents = toCents(*row.deliveryPrice());
    fields.isActive = row.isActive();
    fields.isSoldOut = row.isSoldOut();
    fields.prepStationId = row.prepStationId();
    // A stored text that names no course, the empty text included, reads as main.
    if (row.courseType())
        fields.courseType = courseTypeFromName(*row.courseType()).value_or(CourseType::main);
    fields.dietaryTags = restaurantMenuTextList(
        row.dietaryTagsJson(), QStringLiteral("restaurant_menu_items.dietary_tags_json"));
    fields.allergens = restaurantMenuTextList(
        row.allergensJson(), QStringLiteral("restaurant_menu_items.allergens_json"));
    fields.modifierGroupIds =
        restaurantMenuTextList(row.modifierGroupIdsJson(),
                               QStringLiteral("restaurant_menu_items.modifier_group_ids_json"));
    fields.prepTimeMinutes = row.prepTimeMinutes();
    fields.sortOrder = row.sortOrder();
    fields.createdAt = row.createdAt();
    fields.updatedAt = row.updatedAt();
    return MenuItemModel(std::move(fields));
}

RestaurantMenusCompanion RestaurantMenuDao::menuToCompanion(const RestaurantMenuModel &menu,
                                                            const QDateTime &now)
{
    return RestaurantMenusCompanion{
        .id = menu.id(),
        .storeId = menu.storeId(),
        .name = menu.name(),
        .description = menu.description(),
        .isActive = menu.isActive(),
        .isDefault = menu.isDefault(),
        .availabilityJson = restaurantMenuAvailabilityText(menu.availability()),
        .sortOrder = menu.sortOrder(),
        .createdAt = menu.createdAt(),
        .updatedAt = menu.updatedAt(),
        .syncedAt = now,
        .recordJson = restaurantMenuRecordText(menu.toJson(), {"categories"}),
    };
}

RestaurantMenuCategoriesCompanion
RestaurantMenuDao::categoryToCompanion(const MenuCategoryModel &category, const QDateTime &now)
{
    return RestaurantMenuCategoriesCompanion{
        .id = category.id(),
        .menuId = category.menuId(),
        .name = category.name(),
        .description = category.description(),
        .imageUrl = category.imageUrl(),
        .isActive = category.isActive(),
        .sortOrder = category.sortOrder(),
        .availabilityJson = restaurantMenuAvailabilityText(category.availability()),
        .createdAt = category.createdAt(),
        .updatedAt = category.updatedAt(),
        .syncedAt = now,
        .recordJson = restaurantMenuRecordText(category.toJson(), {"items"}),
    };
}

RestaurantModifierGroupsCompanion
RestaurantMenuDao::modifierGroupToCompanion(const ModifierGroupModel &group, const QDateTime &now)
{
    // Always an array, empty for a group without options.
    Json modifiers = Json::array();
    for (const ModifierModel &modifier : group.modifiers())
        modifiers.push_back(modifier.toJson());
    return RestaurantModifierGroupsCompanion{
        .id = group.id(),
        .storeId = group.storeId(),
        .name = group.name(),
        .description = group.description(),
        .isRequired = group.isRequired(),
        .minSelections = group.minSelections(),
        .maxSelections = group.maxSelections(),
        .allowMultiple = group.allowMultiple(),
        .modifiersJson = std::optional<QString>(restaurantMenuJsonText(modifiers)),
        .sortOrder = group.sortOrder(),
        .createdAt = group.createdAt(),
        .updatedAt = group.updatedAt(),
        .syncedAt = now,
        .recordJson = restaurantMenuRecordText(group.toJson(), {}),
    };
}

RestaurantMenuItemsCompanion RestaurantMenuDao::itemToCompanion(const MenuItemModel &item,
                                                                const QDateTime &now)
{
    std::optional<QString> course;
    if (item.courseType())
        course = courseTypeName(*item.courseType());
    return RestaurantMenuItemsCompanion{
        .id = item.id(),
        .categoryId = item.categoryId(),
        .menuId = item.menuId().value_or(QString()),
        .name = item.name(),
        .description = item.description(),
        .price = item.price().toReal(),
        .takeoutPrice = menuRealOrNone(item.takeoutPrice()),
        .deliveryPrice = menuRealOrNone(item.deliveryPrice()),
        .imageUrl = item.imageUrl(),
        .isActive = item.isActive(),
        .isSoldOut = item.isSoldOut(),
        .requiresKitchen = item.requiresKitchen(),
        .trackStock = item.trackStock(),
        .allowOversell = item.allowOversell(),
        .stockQuantity = item.stockQuantity(),
        .prepStationId = item.prepStationId(),
        .courseType = course,
        .dietaryTagsJson = restaurantMenuTextListText(item.dietaryTags()),
        .allergensJson = restaurantMenuTextListText(item.allergens()),
        .modifierGroupIdsJson = restaurantMenuTextListText(item.modifierGroupIds()),
        .prepTimeMinutes = item.prepTimeMinutes(),
        .sortOrder = item.sortOrder(),
        .createdAt = item.createdAt(),
        .updatedAt = item.updatedAt(),
        .syncedAt = now,
        .recordJson = restaurantMenuRecordText(item.toJson(), {}),
    };
}

} // namespace kelvra
