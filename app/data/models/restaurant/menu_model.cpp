#include "data/models/restaurant/menu_model.h"

#include "data/models/record_format_exception.h"

namespace kelvra {

namespace {

[[noreturn]] void menuFieldWrongKind(const char *record, const char *key)
{
    throw RecordFormatException(QStringLiteral("%1: \"%2\" has the wrong kind")
                                    .arg(QLatin1String(record), QLatin1String(key)));
}

const Json *menuFieldValue(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

void requireMenuObject(const Json &json, const char *record)
{
    if (!json.is_object())
        throw RecordFormatException(QStringLiteral("%1: not an object").arg(QLatin1String(record)));
}

QString requiredMenuText(const Json &json, const char *record, const char *key)
{
    const Json *value = menuFieldValue(json, key);
    if (!value)
        throw RecordFormatException(
            QStringLiteral("%1: \"%2\" is missing").arg(QLatin1String(record), QLatin1String(key)));
    if (!value->is_string())
        menuFieldWrongKind(record, key);
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> optionalMenuText(const Json &json, const char *record, const char *key)
{
    const Json *value = menuFieldValue(json, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        menuFieldWrongKind(record, key);
    return QString::fromStdString(value->get<std::string>());
}

bool menuFlag(const Json &json, const char *record, const char *key, bool fallback)
{
    const Json *value = menuFieldValue(json, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        menuFieldWrongKind(record, key);
    return value->get<bool>();
}

template<class Record>
QList<Record> menuRecordList(const Json &json, const char *record, const char *key)
{
    QList<Record> records;
    const Json *value = menuFieldValue(json, key);
    if (!value)
        return records;
    if (!value->is_array())
        menuFieldWrongKind(record, key);
    records.reserve(static_cast<qsizetype>(value->size()));
    for (const Json &element : *value)
        records.append(Record::fromJson(element));
    return records;
}

// "is_sold_out" when a boolean, else the opposite of a boolean "is_available"; other kinds
// in either key are ignored.
bool menuItemSoldOut(const Json &json)
{
    if (const Json *soldOut = menuFieldValue(json, "is_sold_out"); soldOut && soldOut->is_boolean())
        return soldOut->get<bool>();
    if (const Json *available = menuFieldValue(json, "is_available");
        available && available->is_boolean())
        return !available->get<bool>();
    return false;
}

} // namespace

MenuItemModel MenuItemModel::fromJson(const Json &json)
{
    constexpr const char *record = "MenuItemModel";
    requireMenuObject(json, record);
    Fields fields;
    fields.id = requiredMenuText(json, record, "id");
    fields.name = requiredMenuText(json, record, "name");
    fields.sku = optionalMenuText(json, record, "sku");
    fields.barcode = optionalMenuText(json, record, "barcode");
    fields.isActive = menuFlag(json, record, "is_active", true);
    fields.isSoldOut = menuItemSoldOut(json);
    return MenuItemModel(std::move(fields));
}

bool MenuItemModel::operator==(const MenuItemModel &other) const
{
    return m_fields.id == other.m_fields.id && m_fields.name == other.m_fields.name &&
           m_fields.sku == other.m_fields.sku && m_fields.barcode == other.m_fields.barcode &&
           m_fields.isActive == other.m_fields.isActive &&
           m_fields.isSoldOut == other.m_fields.isSoldOut;
}

MenuCategoryModel MenuCategoryModel::fromJson(const Json &json)
{
    constexpr const char *record = "MenuCategoryModel";
    requireMenuObject(json, record);
    MenuCategoryModel category;
    category.m_id = requiredMenuText(json, record, "id");
    category.m_name = requiredMenuText(json, record, "name");
    category.m_items = menuRecordList<MenuItemModel>(json, record, "items");
    return category;
}

RestaurantMenuModel RestaurantMenuModel::fromJson(const Json &json)
{
    constexpr const char *record = "RestaurantMenuModel";
    requireMenuObject(json, record);
    RestaurantMenuModel menu;
    menu.m_id = requiredMenuText(json, record, "id");
    menu.m_name = requiredMenuText(json, record, "name");
    menu.m_categories = menuRecordList<MenuCategoryModel>(json, record, "categories");
    return menu;
}

} // namespace kelvra
