#pragma once
// The restaurant backend's menus, categories, items and modifier groups: reads (items every
// page, one after another) and the menu, category and item writes. Answers are unwrapped
// from "data" and read into the menu records; a missing body, a "data" of the wrong kind or a
// record the reader refuses is a FormatException, and nothing partial is returned. Request
// failures reach the caller unchanged: callers tell a certain refusal from an open outcome
// by their status. Writes are sent once.

#include "data/models/restaurant/menu_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class ApiClient;

// An operation that cannot run in the present state (an empty answer where an item was
// due, an order-entry refresh that ended in error). Not an AppException: screens show a
// generic sentence for it.
class MenuStateError : public std::runtime_error {
public:
    explicit MenuStateError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A menu's fields for a create or an update; the optional ones are sent only when given.
struct MenuWriteFields {
    QString name;
    MenuType type = MenuType::allDay;
    bool isPublished = false;
    bool isActive = true;
    std::optional<QString> description;
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    // Day names. A create leaves out an empty list; an update sends it as [].
    std::optional<QStringList> days;
};

// An item's fields for a create or an update. A create sends the optional ones only when
// given; an update always sends the lists (none as []) and the rest only when given.
struct MenuItemWriteFields {
    QString name;
    Money price; // "base_price"
    QString taxCategory = QStringLiteral("standard");
    bool isActive = true;
    bool isAvailable = true;
    bool requiresKitchen = true;
    bool trackStock = false;
    bool allowOversell = false;
    std::optional<QString> shortName;
    std::optional<QString> description;
    std::optional<Money> costPrice;
    std::optional<QString> sku;
    std::optional<QString> barcode;
    std::optional<QStringList> categoryIds;
    std::optional<int> prepTimeMinutes;
    std::optional<int> maxPerOrder;
    std::optional<int> maxPerDay;
    std::optional<int> calories;
    std::optional<QStringList> allergens;
    std::optional<QStringList> dietaryTags;
    std::optional<QStringList> tags;
    std::optional<QStringList> imageUrls;
};

class MenuApi {
public:
    explicit MenuApi(std::shared_ptr<ApiClient> client);

    static QString menusPath() { return QStringLiteral("/api/v1/menus"); }
    static QString categoriesPath() { return QStringLiteral("/api/v1/menu-categories"); }
    static QString itemsPath() { return QStringLiteral("/api/v1/menu-items"); }
    static QString bulkDeletePath() { return QStringLiteral("/api/v1/menu-items/bulk-delete"); }
    static QString modifierGroupsPath() { return QStringLiteral("/api/v1/modifier-groups"); }
    // The item path + "/stock-adjustments".
    static QString stockAdjustmentsPath(const QString &itemId);

    static QString emptyItemAnswerMessage()
    {
        return QStringLiteral("Empty response body while unwrapping menu item");
    }
    static QString bulkDeleteUnconfirmedMessage()
    {
        return QStringLiteral("Bulk deletion was not confirmed.");
    }
    static QString stockUnconfirmedMessage()
    {
        return QStringLiteral("Stock adjustment was not confirmed.");
    }

    QCoro::Task<QList<RestaurantMenuModel>> getMenus();
    // Every page, from 1 to the answer's last page ("meta.last_page", else "last_page",
    // else 1), in page order. A failure on any page fails the whole read.
    QCoro::Task<QList<MenuItemModel>> getItems();
    QCoro::Task<QList<MenuCategoryModel>> getCategories();
    QCoro::Task<QList<ModifierGroupModel>> getModifierGroups();
    // Every item whose lower-cased name, or present description, contains the lower-cased
    // query (not trimmed), in item order; reads all pages on every call.
    QCoro::Task<QList<MenuItemModel>> searchMenuItems(QString query);
    // The same match over a list already read: the items of `items` searchMenuItems would keep.
    static QList<MenuItemModel> matchingItems(const QList<MenuItemModel> &items,
                                              const QString &query);

    QCoro::Task<RestaurantMenuModel> createMenu(MenuWriteFields fields);
    QCoro::Task<RestaurantMenuModel> updateMenu(QString menuId, MenuWriteFields fields);
    QCoro::Task<RestaurantMenuModel> duplicateMenu(QString menuId);
    QCoro::Task<> deleteMenu(QString menuId);

    QCoro::Task<MenuCategoryModel> createCategory(QString name, QString menuId, int position,
                                                  std::optional<QString> description);
    QCoro::Task<MenuCategoryModel> updateCategory(QString categoryId, QString name, int position,
                                                  bool isActive, std::optional<QString> description,
                                                  std::optional<QString> menuId);
    QCoro::Task<> deleteCategory(QString categoryId);

    QCoro::Task<MenuItemModel> createItem(MenuItemWriteFields fields);
    QCoro::Task<MenuItemModel> updateItem(QString itemId, MenuItemWriteFields fields);
    QCoro::Task<MenuItemModel> duplicateItem(QString itemId);
    QCoro::Task<> deleteItem(QString itemId);
    // POST {"item_ids": ids} with "X-Restaurant-Id" = `restaurantId` on this request. Done
    // only when "data"."deleted_count" is a number equal to the ids sent; otherwise
    // FormatException bulkDeleteUnconfirmedMessage().
    QCoro::Task<> deleteItems(QString restaurantId, QStringList itemIds);
    QCoro::Task<MenuItemModel> mark86(QString itemId);
    QCoro::Task<MenuItemModel> markAvailable(QString itemId);
    // POST {"quantity", "reason", "request_id"}; the caller keeps `requestId` across retries
    // of one adjustment. Done only when "data" carries the same "id" and an integer
    // "stock_quantity"; otherwise FormatException stockUnconfirmedMessage().
    QCoro::Task<> adjustStock(QString itemId, int quantity, QString reason, QString requestId);

    // The item of {"data": item}, the item itself or {"data": {"data": item}}. A null body is
    // MenuStateError emptyItemAnswerMessage(); anything else unreadable a FormatException.
    static MenuItemModel unwrapItem(const Json &body);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
