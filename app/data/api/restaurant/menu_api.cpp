#include "data/api/restaurant/menu_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"

#include <cmath>
#include <limits>

namespace kelvra {
namespace {

bool menuApiBodyIsEmpty(const Json &body)
{
    return body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
}

// The records' own refusal becomes a malformed answer, so callers see one failure kind.
template<class Record> Record readMenuApiRecord(const Json &object)
{
    try {
        return Record::fromJson(object);
    } catch (const RecordFormatException &error) {
        throw FormatException(error.message());
    }
}

template<class Record> QList<Record> readMenuApiList(const Json &body, const QString &what)
{
    if (menuApiBodyIsEmpty(body))
        throw FormatException(QStringLiteral("The %1 answer has no body.").arg(what));
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" list.").arg(what));
    QList<Record> records;
    records.reserve(static_cast<qsizetype>(data.size()));
    for (const Json &entry : data)
        records.append(readMenuApiRecord<Record>(entry));
    return records;
}

template<class Record> Record readMenuApiWritten(const Json &body, const QString &what)
{
    if (menuApiBodyIsEmpty(body))
        throw FormatException(QStringLiteral("The %1 answer has no body.").arg(what));
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" object.").arg(what));
    return readMenuApiRecord<Record>(data);
}

// "meta"."last_page", else the top-level "last_page", else 1; decimals dropped.
std::int64_t menuItemsLastPage(const Json &body)
{
    const Json *lastPage = &json::member(json::member(body, "meta"), "last_page");
    if (lastPage->is_null())
        lastPage = &json::member(body, "last_page");
    if (lastPage->is_null())
        return 1;
    if (lastPage->is_number_integer())
        return lastPage->get<std::int64_t>();
    if (lastPage->is_number_float()) {
        const double value = std::trunc(lastPage->get<double>());
        // Keeps the conversion defined for absurd values; no real menu comes near either end.
        if (!(value < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
            return std::numeric_limits<std::int32_t>::max();
        return value < 1 ? 1 : static_cast<std::int64_t>(value);
    }
    throw FormatException(QStringLiteral("The menu items answer has a \"last_page\" that is not a "
                                         "number."));
}

Json menuApiTextList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

Json menuApiMenuBody(const MenuWriteFields &fields, bool isUpdate)
{
    Json body = Json::object();
    body["name"] = fields.name.toStdString();
    body["type"] = menuTypeWireValue(fields.type).toStdString();
    body["is_active"] = fields.isActive;
    body["is_published"] = fields.isPublished;
    if (fields.description)
        body["description"] = fields.description->toStdString();
    if (fields.startTime)
        body["available_start_time"] = fields.startTime->toStdString();
    if (fields.endTime)
        body["available_end_time"] = fields.endTime->toStdString();
    // An update sends [] to clear the days; a create has nothing to clear.
    if (fields.days && (isUpdate || !fields.days->isEmpty()))
        body["available_days"] = menuApiTextList(*fields.days);
    return body;
}

void putMenuApiText(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value)
        body[key] = value->toStdString();
}

void putMenuApiInt(Json &body, const char *key, const std::optional<int> &value)
{
    if (value)
        body[key] = *value;
}

Json menuApiCreateItemBody(const MenuItemWriteFields &fields)
{
    Json body = Json::object();
    body["name"] = fields.name.toStdString();
    body["base_price"] = fields.price.toReal();
    body["tax_category"] = fields.taxCategory.toStdString();
    body["is_active"] = fields.isActive;
    body["is_available"] = fields.isAvailable;
    body["requires_kitchen"] = fields.requiresKitchen;
    body["track_stock"] = fields.trackStock;
    body["allow_oversell"] = fields.allowOversell;
    putMenuApiText(body, "short_name", fields.shortName);
    putMenuApiText(body, "description", fields.description);
    if (fields.costPrice)
        body["cost_price"] = fields.costPrice->toReal();
    putMenuApiText(body, "sku", fields.sku);
    putMenuApiText(body, "barcode", fields.barcode);
    if (fields.categoryIds)
        body["category_ids"] = menuApiTextList(*fields.categoryIds);
    putMenuApiInt(body, "prep_time_minutes", fields.prepTimeMinutes);
    putMenuApiInt(body, "max_per_order", fields.maxPerOrder);
    putMenuApiInt(body, "max_per_day", fields.maxPerDay);
    putMenuApiInt(body, "calories", fields.calories);
    if (fields.allergens)
        body["allergens"] = menuApiTextList(*fields.allergens);
    if (fields.dietaryTags)
        body["dietary_tags"] = menuApiTextList(*fields.dietaryTags);
    if (fields.tags)
        body["tags"] = menuApiTextList(*fields.tags);
    if (fields.imageUrls)
        body["image_urls"] = menuApiTextList(*fields.imageUrls);
    return body;
}

// An update replaces the lists, so each goes out even when empty.
Json menuApiUpdateItemBody(const MenuItemWriteFields &fields)
{
    const auto listOf = [](const std::optional<QStringList> &list) {
        return menuApiTextList(list.value_or(QStringList()));
    };
    Json body = Json::object();
    body["name"] = fields.name.toStdString();
    body["base_price"] = fields.price.toReal();
    body["tax_category"] = fields.taxCategory.toStdString();
    body["requires_kitchen"] = fields.requiresKitchen;
    body["track_stock"] = fields.trackStock;
    body["allow_oversell"] = fields.allowOversell;
    body["category_ids"] = listOf(fields.categoryIds);
    body["is_active"] = fields.isActive;
    body["is_available"] = fields.isAvailable;
    body["allergens"] = listOf(fields.allergens);
    body["dietary_tags"] = listOf(fields.dietaryTags);
    body["tags"] = listOf(fields.tags);
    body["image_urls"] = listOf(fields.imageUrls);
    putMenuApiText(body, "short_name", fields.shortName);
    putMenuApiText(body, "description", fields.description);
    if (fields.costPrice)
        body["cost_price"] = fields.costPrice->toReal();
    putMenuApiText(body, "sku", fields.sku);
    putMenuApiText(body, "barcode", fields.barcode);
    putMenuApiInt(body, "prep_time_minutes", fields.prepTimeMinutes);
    putMenuApiInt(body, "max_per_order", fields.maxPerOrder);
    putMenuApiInt(body, "max_per_day", fields.maxPerDay);
    putMenuApiInt(body, "calories", fields.calories);
    return body;
}

} // namespace

MenuApi::MenuApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QString MenuApi::stockAdjustmentsPath(const QString &itemId)
{
    return RestaurantApiEndpoints::menuItem(itemId) + QStringLiteral("/stock-adjustments");
}

// Each call copies the client before its first await and builds the request outside the
// co_await: GCC 12 destroys default-argument temporaries inside a co_await expression twice.
// Paths are built inside the coroutine, so a refused id fails the call's task.

QCoro::Task<QList<RestaurantMenuModel>> MenuApi::getMenus()
{
    const auto client = m_client;
    auto request = client->get(menusPath());
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiList<RestaurantMenuModel>(response.body, QStringLiteral("menus"));
}

QCoro::Task<QList<MenuItemModel>> MenuApi::getItems()
{
    const auto client = m_client;
    QList<MenuItemModel> items;
    std::int64_t lastPage = 1;
    // One page after another: the last page is known only from an answer.
    for (std::int64_t page = 1; page <= lastPage; ++page) {
        ApiClient::QueryParameters query{{QStringLiteral("page"), QString::number(page)}};
        auto request = client->get(itemsPath(), std::move(query));
        const HttpResponse response = co_await std::move(request);
        items.append(readMenuApiList<MenuItemModel>(response.body, QStringLiteral("menu items")));
        lastPage = menuItemsLastPage(response.body);
    }
    co_return items;
}

QCoro::Task<QList<MenuCategoryModel>> MenuApi::getCategories()
{
    const auto client = m_client;
    auto request = client->get(categoriesPath());
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiList<MenuCategoryModel>(response.body, QStringLiteral("menu categories"));
}

QCoro::Task<QList<ModifierGroupModel>> MenuApi::getModifierGroups()
{
    const auto client = m_client;
    auto request = client->get(modifierGroupsPath());
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiList<ModifierGroupModel>(response.body, QStringLiteral("modifier groups"));
}

QCoro::Task<QList<MenuItemModel>> MenuApi::searchMenuItems(QString query)
{
    auto read = getItems();
    const QList<MenuItemModel> items = co_await std::move(read);
    co_return matchingItems(items, query);
}

QList<MenuItemModel> MenuApi::matchingItems(const QList<MenuItemModel> &items, const QString &query)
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

QCoro::Task<RestaurantMenuModel> MenuApi::createMenu(MenuWriteFields fields)
{
    const auto client = m_client;
    auto request = client->post(menusPath(), menuApiMenuBody(fields, false));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<RestaurantMenuModel>(response.body, QStringLiteral("menu"));
}

QCoro::Task<RestaurantMenuModel> MenuApi::updateMenu(QString menuId, MenuWriteFields fields)
{
    const auto client = m_client;
    auto request = client->put(RestaurantApiEndpoints::menu(menuId), menuApiMenuBody(fields, true));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<RestaurantMenuModel>(response.body, QStringLiteral("menu"));
}

QCoro::Task<RestaurantMenuModel> MenuApi::duplicateMenu(QString menuId)
{
    const auto client = m_client;
    auto request = client->post(RestaurantApiEndpoints::menuDuplicate(menuId));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<RestaurantMenuModel>(response.body,
                                                      QStringLiteral("duplicated menu"));
}

QCoro::Task<> MenuApi::deleteMenu(QString menuId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::menu(menuId));
    co_await std::move(request);
}

QCoro::Task<MenuCategoryModel> MenuApi::createCategory(QString name, QString menuId, int position,
                                                       std::optional<QString> description)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["menu_id"] = menuId.toStdString();
    body["position"] = position;
    body["is_active"] = true;
    putMenuApiText(body, "description", description);
    auto request = client->post(categoriesPath(), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<MenuCategoryModel>(response.body, QStringLiteral("category"));
}

QCoro::Task<MenuCategoryModel> MenuApi::updateCategory(QString categoryId, QString name,
                                                       int position, bool isActive,
                                                       std::optional<QString> description,
                                                       std::optional<QString> menuId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["position"] = position;
    body["is_active"] = isActive;
    putMenuApiText(body, "description", description);
    putMenuApiText(body, "menu_id", menuId);
    auto request = client->put(RestaurantApiEndpoints::menuCategory(categoryId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<MenuCategoryModel>(response.body, QStringLiteral("category"));
}

QCoro::Task<> MenuApi::deleteCategory(QString categoryId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::menuCategory(categoryId));
    co_await std::move(request);
}

QCoro::Task<MenuItemModel> MenuApi::createItem(MenuItemWriteFields fields)
{
    const auto client = m_client;
    auto request = client->post(itemsPath(), menuApiCreateItemBody(fields));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<MenuItemModel>(response.body, QStringLiteral("menu item"));
}

QCoro::Task<MenuItemModel> MenuApi::updateItem(QString itemId, MenuItemWriteFields fields)
{
    const auto client = m_client;
    auto request =
        client->put(RestaurantApiEndpoints::menuItem(itemId), menuApiUpdateItemBody(fields));
    const HttpResponse response = co_await std::move(request);
    co_return readMenuApiWritten<MenuItemModel>(response.body, QStringLiteral("menu item"));
}

QCoro::Task<MenuItemModel> MenuApi::duplicateItem(QString itemId)
{
    const auto client = m_client;
    auto request = client->post(RestaurantApiEndpoints::menuItemDuplicate(itemId));
    const HttpResponse response = co_await std::move(request);
    co_return unwrapItem(response.body);
}

QCoro::Task<> MenuApi::deleteItem(QString itemId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::menuItem(itemId));
    co_await std::move(request);
}

QCoro::Task<> MenuApi::deleteItems(QString restaurantId, QStringList itemIds)
{
    const auto client = m_client;
    const qsizetype sent = itemIds.size();
    // A header the caller gives is kept by the restaurant session step, so the deletion is
    // aimed at the restaurant whose items the screen listed.
    RequestOptions options;
    options.headers.insert("X-Restaurant-Id", restaurantId.toUtf8());
    auto request = client->post(bulkDeletePath(), Json{{"item_ids", menuApiTextList(itemIds)}},
                                std::move(options));
    const HttpResponse response = co_await std::move(request);
    const Json &count = json::member(json::member(response.body, "data"), "deleted_count");
    const bool confirmed =
        (count.is_number_integer() && count.get<std::int64_t>() == sent) ||
        (count.is_number_float() && count.get<double>() == static_cast<double>(sent));
    if (!confirmed)
        throw FormatException(bulkDeleteUnconfirmedMessage());
}

QCoro::Task<MenuItemModel> MenuApi::mark86(QString itemId)
{
    const auto client = m_client;
    auto request = client->put(RestaurantApiEndpoints::menuItem86(itemId));
    const HttpResponse response = co_await std::move(request);
    co_return unwrapItem(response.body);
}

QCoro::Task<MenuItemModel> MenuApi::markAvailable(QString itemId)
{
    const auto client = m_client;
    auto request = client->put(RestaurantApiEndpoints::menuItemAvailable(itemId));
    const HttpResponse response = co_await std::move(request);
    co_return unwrapItem(response.body);
}

QCoro::Task<> MenuApi::adjustStock(QString itemId, int quantity, QString reason, QString requestId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["quantity"] = quantity;
    body["reason"] = reason.toStdString();
    body["request_id"] = requestId.toStdString();
    auto request = client->post(stockAdjustmentsPath(itemId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    const Json &id = json::member(data, "id");
    const bool confirmed = id.is_string() && json::textOf(id) == itemId &&
                           json::member(data, "stock_quantity").is_number_integer();
    if (!confirmed)
        throw FormatException(stockUnconfirmedMessage());
}

MenuItemModel MenuApi::unwrapItem(const Json &body)
{
    if (menuApiBodyIsEmpty(body))
        throw MenuStateError(emptyItemAnswerMessage());
    const Json *item = &json::member(body, "data");
    if (item->is_null())
        item = &body;
    if (item->is_object() && !item->contains("id") && json::member(*item, "data").is_object())
        item = &json::member(*item, "data");
    if (!item->is_object())
        throw FormatException(QStringLiteral("The menu item answer holds no item object."));
    return readMenuApiRecord<MenuItemModel>(*item);
}

} // namespace kelvra
