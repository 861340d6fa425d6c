#include "data/models/restaurant/menu_model.h"

#include "data/models/record_format_exception.h"
#include "foundation/utils/format/formatting.h"

#include <cmath>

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

// One field through its kind, from the value under `key` (missing reads as null).
template<class Kind>
typename Kind::type menuField(const Json &json, const char *record, const char *key)
{
    return Kind::read(json::member(json, key),
                      QLatin1String(record) + QLatin1Char('.') + QLatin1String(key));
}

// The value under `first` unless that is missing or null, else the one under `second`.
const Json &menuFieldEither(const Json &json, const char *first, const char *second)
{
    const Json &value = json::member(json, first);
    return value.is_null() ? json::member(json, second) : value;
}

// "position", else "sort_order": a number truncated toward zero, 0 when neither is given.
std::int64_t menuPosition(const Json &json, const char *record)
{
    return field::IntOr<0>::read(menuFieldEither(json, "position", "sort_order"),
                                 QLatin1String(record) + QStringLiteral(".position"));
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

// "price_adjustment", else "price".
std::int64_t modifierPrice(const Json &json)
{
    return field::ModifierPriceCents::read(menuFieldEither(json, "price_adjustment", "price"),
                                           QStringLiteral("ModifierModel.price"));
}

// Cents of a real within the shop's range (and not below 0 unless `signedAmount`).
std::int64_t menuCents(const Json &value, const QString &where, bool signedAmount)
{
    const std::optional<std::int64_t> cents = field::amountCentsWithin(
        value, signedAmount ? field::AmountSign::any : field::AmountSign::unsignedOnly);
    if (!cents) {
        record::fail(
            where,
            signedAmount
                ? QStringLiteral("an amount within ±%1 expected").arg(formatAmount(kMaxMoneyAmount))
                : QStringLiteral("an amount from 0 to %1 expected")
                      .arg(formatAmount(kMaxMoneyAmount)));
    }
    return *cents;
}

// With an "is_available" key at all, unavailable exactly when it holds false; otherwise
// "is86d".
bool modifierUnavailable(const Json &json)
{
    if (json.contains("is_available")) {
        const Json &available = json::member(json, "is_available");
        return available.is_boolean() && !available.get<bool>();
    }
    return menuField<field::FlagOr<false>>(json, "ModifierModel", "is86d");
}

// "store_id", else "restaurant_id": the server names a menu's or a group's store either way.
QString menuStoreId(const Json &json, const char *record)
{
    return field::TextOr<"">::read(menuFieldEither(json, "store_id", "restaurant_id"),
                                   QLatin1String(record) + QStringLiteral(".store_id"));
}

bool menuNonEmptyText(const Json &value)
{
    return value.is_string() && !value.get_ref<const std::string &>().empty();
}

// "category_id", else the first entry of "categories" (an object's "id" or a text); the
// first entry alone decides.
QString menuItemCategoryId(const Json &json)
{
    const QString where = QStringLiteral("MenuItemModel.category_id");
    if (const Json *id = menuFieldValue(json, "category_id"))
        return field::Text::read(*id, where);
    const Json &categories = json::member(json, "categories");
    if (!categories.is_array() || categories.empty())
        return QString();
    const Json &first = categories.front();
    if (first.is_object()) {
        const Json &id = json::member(first, "id");
        return id.is_null() ? QString() : field::Text::read(id, where);
    }
    return first.is_string() ? json::toQString(first) : QString();
}

// "category_ids", else one id per entry of "categories" (numbers as their digits), else the
// single "category_id".
QStringList menuItemCategoryIds(const Json &json)
{
    const Json &ids = json::member(json, "category_ids");
    if (ids.is_array())
        return field::StrictTextList::read(ids, QStringLiteral("MenuItemModel.category_ids"));
    const Json &categories = json::member(json, "categories");
    QStringList out;
    if (categories.is_array()) {
        for (const Json &entry : categories) {
            if (entry.is_object()) {
                const Json &id = json::member(entry, "id");
                if (!id.is_null())
                    out << json::textOf(id);
            } else if (entry.is_string()) {
                out << json::toQString(entry);
            }
        }
        return out;
    }
    const Json &single = json::member(json, "category_id");
    if (menuNonEmptyText(single))
        out << json::toQString(single);
    return out;
}

// One entry of "image_urls" as an address: a non-empty text, or an object's text "url".
std::optional<QString> menuItemImageEntry(const Json &entry)
{
    if (menuNonEmptyText(entry))
        return json::toQString(entry);
    if (entry.is_object()) {
        const Json &inner = json::member(entry, "url");
        if (inner.is_string())
            return json::toQString(inner);
    }
    return std::nullopt;
}

// "image_url" when non-empty, else the first entry of "image_urls" alone.
std::optional<QString> menuItemImageUrl(const Json &json)
{
    const Json &url = json::member(json, "image_url");
    if (menuNonEmptyText(url))
        return json::toQString(url);
    const Json &urls = json::member(json, "image_urls");
    if (!urls.is_array() || urls.empty())
        return std::nullopt;
    return menuItemImageEntry(urls.front());
}

// Every usable address of "image_urls" in order (non-empty texts, objects' text "url"), else
// the single non-empty "image_url".
QStringList menuItemImageUrls(const Json &json)
{
    QStringList out;
    const Json &urls = json::member(json, "image_urls");
    if (urls.is_array()) {
        for (const Json &entry : urls) {
            if (const std::optional<QString> address = menuItemImageEntry(entry))
                out << *address;
        }
        return out;
    }
    const Json &single = json::member(json, "image_url");
    if (menuNonEmptyText(single))
        out << json::toQString(single);
    return out;
}

// "modifier_group_ids" when a list, else the ids of the embedded groups.
QStringList menuItemModifierGroupIds(const Json &json, const QList<ModifierGroupModel> &groups)
{
    const Json &ids = json::member(json, "modifier_group_ids");
    if (ids.is_array())
        return field::StrictTextList::read(ids, QStringLiteral("MenuItemModel.modifier_group_ids"));
    QStringList out;
    if (json::member(json, "modifier_groups").is_array()) {
        for (const ModifierGroupModel &group : groups)
            out << group.id();
    }
    return out;
}

// A "selection_type" key, even null, decides alone: several exactly when "multiple".
bool modifierGroupAllowsMultiple(const Json &json)
{
    if (json.contains("selection_type")) {
        const Json &type = json::member(json, "selection_type");
        return type.is_string() && type.get_ref<const std::string &>() == "multiple";
    }
    return menuField<field::FlagOr<false>>(json, "ModifierGroupModel", "allow_multiple");
}

// "single" caps at one; a null "max_selections" is no limit (0); a missing one is 1.
std::int64_t modifierGroupMaximum(const Json &json)
{
    const Json &type = json::member(json, "selection_type");
    if (type.is_string() && type.get_ref<const std::string &>() == "single")
        return 1;
    if (json.contains("max_selections") && json::member(json, "max_selections").is_null())
        return 0;
    return menuField<field::IntOr<1>>(json, "ModifierGroupModel", "max_selections");
}

} // namespace

// ---- menu type ---------------------------------------------------------------------------

const QList<MenuType> &allMenuTypes()
{
    static const QList<MenuType> types = {
        MenuType::breakfast, MenuType::lunch,    MenuType::dinner, MenuType::allDay,
        MenuType::happyHour, MenuType::dessert,  MenuType::drinks, MenuType::specials,
        MenuType::kids,      MenuType::seasonal,
    };
    return types;
}

QString menuTypeWireValue(MenuType type)
{
    switch (type) {
    case MenuType::breakfast:
        return QStringLiteral("breakfast");
    case MenuType::lunch:
        return QStringLiteral("lunch");
    case MenuType::dinner:
        return QStringLiteral("dinner");
    case MenuType::allDay:
        return QStringLiteral("all_day");
    case MenuType::happyHour:
        return QStringLiteral("happy_hour");
    case MenuType::dessert:
        return QStringLiteral("dessert");
    case MenuType::drinks:
        return QStringLiteral("drinks");
    case MenuType::specials:
        return QStringLiteral("specials");
    case MenuType::kids:
        return QStringLiteral("kids");
    case MenuType::seasonal:
        return QStringLiteral("seasonal");
    }
    return QStringLiteral("all_day");
}

MenuType menuTypeFromWire(const std::optional<QString> &wire)
{
    if (!wire)
        return MenuType::allDay;
    for (MenuType type : allMenuTypes()) {
        if (menuTypeWireValue(type) == *wire)
            return type;
    }
    return MenuType::allDay;
}

QString menuTypeLabel(MenuType type)
{
    switch (type) {
    case MenuType::breakfast:
        return QStringLiteral("Breakfast");
    case MenuType::lunch:
        return QStringLiteral("Lunch");
    case MenuType::dinner:
        return QStringLiteral("Dinner");
    case MenuType::allDay:
        return QStringLiteral("All Day");
    case MenuType::happyHour:
        return QStringLiteral("Happy Hour");
    case MenuType::dessert:
        return QStringLiteral("Dessert");
    case MenuType::drinks:
        return QStringLiteral("Drinks");
    case MenuType::specials:
        return QStringLiteral("Specials");
    case MenuType::kids:
        return QStringLiteral("Kids");
    case MenuType::seasonal:
        return QStringLiteral("Seasonal");
    }
    return QStringLiteral("All Day");
}

QString enumText(MenuType type)
{
    static const char *const names[] = {"breakfast", "lunch",  "dinner",   "allDay", "happyHour",
                                        "dessert",   "drinks", "specials", "kids",   "seasonal"};
    return QStringLiteral("MenuType.") + QLatin1String(names[static_cast<int>(type)]);
}

// ---- course ------------------------------------------------------------------------------

const QList<CourseType> &allCourseTypes()
{
    static const QList<CourseType> courses = {
        CourseType::appetizer, CourseType::soup,     CourseType::salad, CourseType::main,
        CourseType::dessert,   CourseType::beverage, CourseType::side,
    };
    return courses;
}

QString courseTypeName(CourseType course)
{
    switch (course) {
    case CourseType::appetizer:
        return QStringLiteral("appetizer");
    case CourseType::soup:
        return QStringLiteral("soup");
    case CourseType::salad:
        return QStringLiteral("salad");
    case CourseType::main:
        return QStringLiteral("main");
    case CourseType::dessert:
        return QStringLiteral("dessert");
    case CourseType::beverage:
        return QStringLiteral("beverage");
    case CourseType::side:
        return QStringLiteral("side");
    }
    return QStringLiteral("main");
}

std::optional<CourseType> courseTypeFromName(const QString &name)
{
    for (CourseType course : allCourseTypes()) {
        if (courseTypeName(course) == name)
            return course;
    }
    return std::nullopt;
}

QString enumText(CourseType course)
{
    return QStringLiteral("CourseType.") + courseTypeName(course);
}

namespace field {

std::int64_t MenuPriceCents::read(const Json &value, const QString &where)
{
    return OptionalMenuPriceCents::read(value, where).value_or(0);
}

Json MenuPriceCents::write(std::int64_t cents)
{
    return centsToDouble(cents);
}

std::optional<std::int64_t> OptionalMenuPriceCents::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    return menuCents(value, where, false);
}

Json OptionalMenuPriceCents::write(const std::optional<std::int64_t> &cents)
{
    return cents ? Json(centsToDouble(*cents)) : Json(nullptr);
}

std::int64_t ModifierPriceCents::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0;
    if (value.is_number())
        return menuCents(value, where, true);
    const QString text = json::textOf(value).trimmed();
    if (!json::parseRealText(text))
        throw RecordFormatException(where + QStringLiteral(": not a number: ") + text);
    return menuCents(Json(text.toStdString()), where, true);
}

Json ModifierPriceCents::write(std::int64_t cents)
{
    return centsToDouble(cents);
}

std::optional<CourseType> OptionalMenuCourse::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a course name"));
    const QString name = json::toQString(value);
    const std::optional<CourseType> course = courseTypeFromName(name);
    if (!course)
        record::fail(where, QStringLiteral("unknown course \"%1\"; expected one of appetizer, "
                                           "soup, salad, main, dessert, beverage, side")
                                .arg(name));
    return course;
}

Json OptionalMenuCourse::write(const std::optional<CourseType> &value)
{
    return value ? Json(courseTypeName(*value).toStdString()) : Json(nullptr);
}

QList<std::int64_t> MenuWeekDays::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return initial();
    if (!value.is_array())
        record::fail(where, QStringLiteral("expected a list"));
    QList<std::int64_t> days;
    days.reserve(static_cast<qsizetype>(value.size()));
    for (const Json &day : value) {
        if (!day.is_number())
            record::fail(where, QStringLiteral("expected a number"));
        days.append(*TruncatedOptionalInt::read(day, where));
    }
    return days;
}

Json MenuWeekDays::write(const QList<std::int64_t> &value)
{
    Json days = Json::array();
    for (std::int64_t day : value)
        days.push_back(day);
    return days;
}

} // namespace field

// ---- time window -------------------------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(MenuAvailabilityModel, KELVRA_MENU_AVAILABILITY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(MenuAvailabilityModel, KELVRA_MENU_AVAILABILITY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(MenuAvailabilityModel, KELVRA_MENU_AVAILABILITY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(MenuAvailabilityModel, KELVRA_MENU_AVAILABILITY_FIELDS)

// ---- modifier options and groups -----------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(ModifierModel, KELVRA_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ModifierModel, KELVRA_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ModifierModel, KELVRA_MODIFIER_FIELDS)

KELVRA_DEFINE_RECORD_FIELDS_EQUALITY(ModifierModel)

bool ModifierModel::operator==(const ModifierModel &other) const
{
    return m_fields == other.m_fields;
}

ModifierModel ModifierModel::fromJson(const Json &json)
{
    constexpr const char *record = "ModifierModel";
    if (!json.is_object())
        record::fail(QLatin1String(record), QStringLiteral("expected an object"));
    Fields fields;
    fields.id = menuField<field::Text>(json, record, "id");
    fields.name = menuField<field::Text>(json, record, "name");
    fields.priceCents = modifierPrice(json);
    fields.sortOrder = menuPosition(json, record);
    fields.isActive = menuField<field::FlagOr<true>>(json, record, "is_active");
    fields.isDefault = menuField<field::FlagOr<false>>(json, record, "is_default");
    fields.is86d = modifierUnavailable(json);
    fields.sku = menuField<field::OptionalText>(json, record, "sku");
    fields.printName = menuField<field::OptionalText>(json, record, "print_name");
    fields.maxQuantity = menuField<field::IntOr<1>>(json, record, "max_quantity");
    fields.nestedGroups =
        menuField<field::RecordList<NestedModifierGroupModel>>(json, record, "nested_groups");
    return ModifierModel(std::move(fields));
}

KELVRA_DEFINE_RECORD_COPY(NestedModifierGroupModel, KELVRA_NESTED_MODIFIER_GROUP_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(NestedModifierGroupModel, KELVRA_NESTED_MODIFIER_GROUP_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(NestedModifierGroupModel, KELVRA_NESTED_MODIFIER_GROUP_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(NestedModifierGroupModel, KELVRA_NESTED_MODIFIER_GROUP_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ModifierGroupModel, KELVRA_MODIFIER_GROUP_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ModifierGroupModel, KELVRA_MODIFIER_GROUP_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ModifierGroupModel, KELVRA_MODIFIER_GROUP_FIELDS)

QList<ModifierModel> ModifierGroupModel::availableModifiers() const
{
    QList<ModifierModel> available;
    for (const ModifierModel &option : m_fields.modifiers) {
        if (!option.is86d())
            available << option;
    }
    return available;
}

ModifierGroupModel ModifierGroupModel::fromJson(const Json &json)
{
    constexpr const char *record = "ModifierGroupModel";
    requireMenuObject(json, record);
    Fields fields;
    fields.id = requiredMenuText(json, record, "id");
    fields.name = requiredMenuText(json, record, "name");
    fields.storeId = menuStoreId(json, record);
    fields.description = menuField<field::OptionalText>(json, record, "description");
    fields.isRequired = menuField<field::FlagOr<false>>(json, record, "is_required");
    fields.minSelections = menuField<field::IntOr<0>>(json, record, "min_selections");
    fields.freeSelections = menuField<field::IntOr<0>>(json, record, "free_selections");
    fields.maxSelections = modifierGroupMaximum(json);
    fields.allowMultiple = modifierGroupAllowsMultiple(json);
    fields.modifiers =
        field::RecordList<ModifierModel>::read(menuFieldEither(json, "options", "modifiers"),
                                               QStringLiteral("ModifierGroupModel.options"));
    fields.sortOrder = menuField<field::IntOr<0>>(json, record, "sort_order");
    fields.createdAt = menuField<field::DateTime>(json, record, "created_at");
    fields.updatedAt = menuField<field::DateTime>(json, record, "updated_at");
    return ModifierGroupModel(std::move(fields));
}

// ---- items, categories, menus --------------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(MenuItemModel, KELVRA_MENU_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(MenuItemModel, KELVRA_MENU_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(MenuItemModel, KELVRA_MENU_ITEM_FIELDS)

MenuItemModel MenuItemModel::fromJson(const Json &json)
{
    constexpr const char *record = "MenuItemModel";
    requireMenuObject(json, record);
    Fields fields;
    fields.id = requiredMenuText(json, record, "id");
    fields.name = requiredMenuText(json, record, "name");
    fields.categoryId = menuItemCategoryId(json);
    fields.categoryIds = menuItemCategoryIds(json);
    fields.priceCents = menuField<field::MenuPriceCents>(json, record, "base_price");
    fields.taxCategory = menuField<field::TextOr<"standard">>(json, record, "tax_category");
    fields.costPriceCents = menuField<field::OptionalMenuPriceCents>(json, record, "cost_price");
    fields.shortName = menuField<field::OptionalText>(json, record, "short_name");
    fields.menuId = menuField<field::OptionalText>(json, record, "menu_id");
    fields.description = menuField<field::OptionalText>(json, record, "description");
    fields.sku = menuField<field::OptionalText>(json, record, "sku");
    fields.barcode = menuField<field::OptionalText>(json, record, "barcode");
    fields.requiresKitchen = menuField<field::FlagOr<true>>(json, record, "requires_kitchen");
    fields.trackStock = menuField<field::FlagOr<false>>(json, record, "track_stock");
    fields.allowOversell = menuField<field::FlagOr<false>>(json, record, "allow_oversell");
    fields.stockQuantity = menuField<field::IntOr<0>>(json, record, "stock_quantity");
    fields.imageUrl = menuItemImageUrl(json);
    fields.imageUrls = menuItemImageUrls(json);
    fields.takeoutPriceCents =
        menuField<field::OptionalMenuPriceCents>(json, record, "takeout_price");
    fields.deliveryPriceCents =
        menuField<field::OptionalMenuPriceCents>(json, record, "delivery_price");
    fields.isActive = menuField<field::FlagOr<true>>(json, record, "is_active");
    fields.isSoldOut = menuItemSoldOut(json);
    fields.prepStationId = menuField<field::OptionalText>(json, record, "primary_station_id");
    fields.courseType = menuField<field::OptionalMenuCourse>(json, record, "course_type");
    fields.dietaryTags = menuField<field::StrictTextList>(json, record, "dietary_tags");
    fields.allergens = menuField<field::StrictTextList>(json, record, "allergens");
    fields.tags = menuField<field::StrictTextList>(json, record, "tags");
    fields.maxPerOrder = menuField<field::TruncatedOptionalInt>(json, record, "max_per_order");
    fields.maxPerDay = menuField<field::TruncatedOptionalInt>(json, record, "max_per_day");
    fields.calories = menuField<field::TruncatedOptionalInt>(json, record, "calories");
    fields.modifierGroups = menuRecordList<ModifierGroupModel>(json, record, "modifier_groups");
    fields.modifierGroupIds = menuItemModifierGroupIds(json, fields.modifierGroups);
    fields.prepTimeMinutes =
        menuField<field::TruncatedOptionalInt>(json, record, "prep_time_minutes");
    fields.sortOrder = menuField<field::IntOr<0>>(json, record, "sort_order");
    fields.createdAt = menuField<field::DateTime>(json, record, "created_at");
    fields.updatedAt = menuField<field::DateTime>(json, record, "updated_at");
    return MenuItemModel(std::move(fields));
}

KELVRA_DEFINE_RECORD_COPY(MenuCategoryModel, KELVRA_MENU_CATEGORY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(MenuCategoryModel, KELVRA_MENU_CATEGORY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(MenuCategoryModel, KELVRA_MENU_CATEGORY_FIELDS)

MenuCategoryModel MenuCategoryModel::fromJson(const Json &json)
{
    constexpr const char *record = "MenuCategoryModel";
    requireMenuObject(json, record);
    Fields fields;
    fields.id = requiredMenuText(json, record, "id");
    fields.name = requiredMenuText(json, record, "name");
    fields.menuId = field::TextOr<"">::read(menuFieldEither(json, "menu_id", "restaurant_id"),
                                            QStringLiteral("MenuCategoryModel.menu_id"));
    fields.parentId = menuField<field::OptionalText>(json, record, "parent_id");
    fields.description = menuField<field::OptionalText>(json, record, "description");
    fields.imageUrl = menuField<field::OptionalText>(json, record, "image_url");
    fields.isActive = menuField<field::FlagOr<true>>(json, record, "is_active");
    fields.sortOrder = menuPosition(json, record);
    fields.itemCount = menuField<field::IntOr<0>>(json, record, "item_count");
    fields.availability =
        menuField<field::OptionalRecord<MenuAvailabilityModel>>(json, record, "availability");
    fields.items = menuRecordList<MenuItemModel>(json, record, "items");
    fields.createdAt = menuField<field::DateTime>(json, record, "created_at");
    fields.updatedAt = menuField<field::DateTime>(json, record, "updated_at");
    return MenuCategoryModel(std::move(fields));
}

KELVRA_DEFINE_RECORD_COPY(RestaurantMenuModel, KELVRA_RESTAURANT_MENU_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(RestaurantMenuModel, KELVRA_RESTAURANT_MENU_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(RestaurantMenuModel, KELVRA_RESTAURANT_MENU_FIELDS)

RestaurantMenuModel RestaurantMenuModel::fromJson(const Json &json)
{
    constexpr const char *record = "RestaurantMenuModel";
    requireMenuObject(json, record);
    Fields fields;
    fields.id = requiredMenuText(json, record, "id");
    fields.name = requiredMenuText(json, record, "name");
    fields.storeId = menuStoreId(json, record);
    fields.description = menuField<field::OptionalText>(json, record, "description");
    fields.typeWire = menuField<field::OptionalText>(json, record, "type");
    fields.isActive = menuField<field::FlagOr<true>>(json, record, "is_active");
    fields.isPublished = menuField<field::FlagOr<false>>(json, record, "is_published");
    fields.isDefault = menuField<field::FlagOr<false>>(json, record, "is_default");
    fields.availableStartTime =
        menuField<field::OptionalText>(json, record, "available_start_time");
    fields.availableEndTime = menuField<field::OptionalText>(json, record, "available_end_time");
    fields.availableDays = menuField<field::StrictTextList>(json, record, "available_days");
    fields.validFrom = menuField<field::DateTime>(json, record, "valid_from");
    fields.validUntil = menuField<field::DateTime>(json, record, "valid_until");
    fields.categories = menuRecordList<MenuCategoryModel>(json, record, "categories");
    fields.availability =
        menuField<field::OptionalRecord<MenuAvailabilityModel>>(json, record, "availability");
    fields.sortOrder = menuField<field::IntOr<0>>(json, record, "sort_order");
    fields.itemCount = menuField<field::IntOr<0>>(json, record, "item_count");
    fields.createdAt = menuField<field::DateTime>(json, record, "created_at");
    fields.updatedAt = menuField<field::DateTime>(json, record, "updated_at");
    return RestaurantMenuModel(std::move(fields));
}

} // namespace kelvra
