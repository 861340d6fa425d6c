#pragma once
// The restaurant menu records: a menu with its time window and categories, each category with
// its items, and the modifier groups with their options and the groups nested under an option.
// The till reads them from the key-value copy (a scanned code's item and whether it can be
// sold) and the local menu store builds them from its rows; the store keeps a window and an
// option list as the JSON text these records' own writers give.

#include "data/models/money.h"
#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

enum class CourseType { appetizer, soup, salad, main, dessert, beverage, side };

// The kind of a menu, in the menu dialog's order.
enum class MenuType {
    breakfast,
    lunch,
    dinner,
    allDay,
    happyHour,
    dessert,
    drinks,
    specials,
    kids,
    seasonal
};

const QList<MenuType> &allMenuTypes();
// "all_day"; what the menu API sends as a menu's "type".
QString menuTypeWireValue(MenuType type);
// The value whose wire text equals `wire` exactly (case matters); any other text, and none,
// give allDay.
MenuType menuTypeFromWire(const std::optional<QString> &wire);
// "All Day"
QString menuTypeLabel(MenuType type);
// "MenuType.allDay"
QString enumText(MenuType type);

const QList<CourseType> &allCourseTypes();
// The value's own name ("main"); also its stored and JSON text.
QString courseTypeName(CourseType course);
// The value whose name equals `name` exactly (case matters); nothing for any other text.
std::optional<CourseType> courseTypeFromName(const QString &name);
// "CourseType.main"
QString enumText(CourseType course);

// A price kept in cents, as Money of the default currency.
inline std::optional<Money> menuMoney(const std::optional<std::int64_t> &cents)
{
    return cents ? std::optional<Money>(Money::fromCents(*cents)) : std::nullopt;
}

namespace field {

// A price: a JSON number read into whole cents; null or missing is 0; another type, a value
// below 0 or one beyond kMaxMoneyAmount fails the record. Written as the real of its cents.
struct MenuPriceCents : Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents);
};

// The same, or null (absent).
struct OptionalMenuPriceCents : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &cents);
};

// What a modifier adds to the item, in cents: a number, or a text holding one; null or
// missing is 0; below 0 is a discount. Beyond ±kMaxMoneyAmount fails the record.
struct ModifierPriceCents : Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents);
};

// A course name, or null (absent); another value fails the record.
struct OptionalMenuCourse : Plain<std::optional<CourseType>> {
    static std::optional<CourseType> read(const Json &value, const QString &where);
    static Json write(const std::optional<CourseType> &value);
};

// A list of numbers, each truncated toward zero; null or missing is the whole week 1 to 7.
struct MenuWeekDays : Plain<QList<std::int64_t>> {
    static QList<std::int64_t> initial() { return {1, 2, 3, 4, 5, 6, 7}; }
    static QList<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const QList<std::int64_t> &value);
};

} // namespace field

// ---- time window -------------------------------------------------------------------------

#define KELVRA_MENU_AVAILABILITY_FIELDS(X)                                                         \
    X(isAllDay, "is_all_day", field::FlagOr<true>)                                                 \
    X(startTime, "start_time", field::OptionalText)                                                \
    X(endTime, "end_time", field::OptionalText)                                                    \
    X(daysOfWeek, "days_of_week", field::MenuWeekDays)

// When a menu or category is offered; the texts and day numbers are kept as the server sends
// them, without being interpreted here.
class MenuAvailabilityModel {
public:
    KELVRA_RECORD_MEMBERS(MenuAvailabilityModel, KELVRA_MENU_AVAILABILITY_FIELDS)
    KELVRA_RECORD_VALUE(MenuAvailabilityModel)

    // Keys in field order, nulls included.
    Json toJson() const;
    // Throws RecordFormatException for a value of the wrong type.
    static MenuAvailabilityModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(MenuAvailabilityModel)

// ---- modifier options and groups -----------------------------------------------------------

class NestedModifierGroupModel;

#define KELVRA_MODIFIER_FIELDS(X)                                                                  \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(priceCents, "price", field::ModifierPriceCents)                                              \
    X(sortOrder, "sort_order", field::IntOr<0>)                                                    \
    X(isActive, "is_active", field::FlagOr<true>)                                                  \
    X(isDefault, "is_default", field::FlagOr<false>)                                               \
    X(is86d, "is86d", field::FlagOr<false>)                                                        \
    X(sku, "sku", field::OptionalText)                                                             \
    X(printName, "print_name", field::OptionalText)                                                \
    X(maxQuantity, "max_quantity", field::IntOr<1>)                                                \
    X(nestedGroups, "nested_groups", field::RecordList<NestedModifierGroupModel>)

// One option of a modifier group; `price` is what it adds to the item, `is86d` marks it
// unavailable.
class ModifierModel {
public:
    KELVRA_RECORD_MEMBERS_NESTED(ModifierModel, KELVRA_MODIFIER_FIELDS)
    // Out of line: the nested groups hold options in turn.
    bool operator==(const ModifierModel &other) const;
    std::size_t hash() const;
    QString toString() const;

    // What the option adds, in the default currency.
    Money price() const { return Money::fromCents(m_fields.priceCents); }

    // Keys in field order, nulls included; the nested groups as their own objects.
    Json toJson() const;
    // The price from "price_adjustment", else "price" (a number or a text holding one); the
    // position from "position", else "sort_order"; with an "is_available" key the option is
    // unavailable exactly when that is false, otherwise "is86d" decides. Throws
    // RecordFormatException for a missing id or name, a value of the wrong type or a price
    // text that is not a number.
    static ModifierModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ModifierModel)

#define KELVRA_NESTED_MODIFIER_GROUP_FIELDS(X)                                                     \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(isRequired, "is_required", field::FlagOr<false>)                                             \
    X(minSelections, "min_selections", field::IntOr<0>)                                            \
    X(maxSelections, "max_selections", field::IntOr<1>)                                            \
    X(modifiers, "modifiers", field::RecordList<ModifierModel>)

// A group of options offered under one option.
class NestedModifierGroupModel {
public:
    KELVRA_RECORD_MEMBERS(NestedModifierGroupModel, KELVRA_NESTED_MODIFIER_GROUP_FIELDS)
    KELVRA_RECORD_VALUE(NestedModifierGroupModel)

    Json toJson() const;
    // Throws RecordFormatException for a missing id or name or a value of the wrong type.
    static NestedModifierGroupModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(NestedModifierGroupModel)

#define KELVRA_MODIFIER_GROUP_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(storeId, "store_id", field::TextOr<"">)                                                      \
    X(description, "description", field::OptionalText)                                             \
    X(isRequired, "is_required", field::FlagOr<false>)                                             \
    X(minSelections, "min_selections", field::IntOr<0>)                                            \
    X(freeSelections, "free_selections", field::IntOr<0>)                                          \
    X(maxSelections, "max_selections", field::IntOr<1>)                                            \
    X(allowMultiple, "allow_multiple", field::FlagOr<false>)                                       \
    X(modifiers, "modifiers", field::RecordList<ModifierModel>)                                    \
    X(sortOrder, "sort_order", field::IntOr<0>)                                                    \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

// A restaurant's group of options offered with an item. `maxSelections` 0 means no upper
// limit.
class ModifierGroupModel {
public:
    KELVRA_RECORD_MEMBERS(ModifierGroupModel, KELVRA_MODIFIER_GROUP_FIELDS)
    KELVRA_RECORD_VALUE(ModifierGroupModel)

    // The options not marked 86'd, in the group's order; `isActive` is not looked at.
    QList<ModifierModel> availableModifiers() const;

    // Keys in field order, nulls included; the options under "modifiers".
    Json toJson() const;
    // Options from "options", else "modifiers"; with a "selection_type" key the group allows
    // several exactly when it is "multiple", and "single" caps it at one; a null
    // "max_selections" is no upper limit (0). Throws RecordFormatException for a missing id
    // or name or a field of the wrong kind.
    static ModifierGroupModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ModifierGroupModel)

// ---- items, categories, menus --------------------------------------------------------------

#define KELVRA_MENU_ITEM_FIELDS(X)                                                                 \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(categoryId, "category_id", field::TextOr<"">)                                                \
    X(categoryIds, "category_ids", field::StrictTextList)                                          \
    X(priceCents, "base_price", field::MenuPriceCents)                                             \
    X(taxCategory, "tax_category", field::TextOr<"standard">)                                      \
    X(costPriceCents, "cost_price", field::OptionalMenuPriceCents)                                 \
    X(shortName, "short_name", field::OptionalText)                                                \
    X(menuId, "menu_id", field::OptionalText)                                                      \
    X(description, "description", field::OptionalText)                                             \
    X(sku, "sku", field::OptionalText)                                                             \
    X(barcode, "barcode", field::OptionalText)                                                     \
    X(requiresKitchen, "requires_kitchen", field::FlagOr<true>)                                    \
    X(trackStock, "track_stock", field::FlagOr<false>)                                             \
    X(allowOversell, "allow_oversell", field::FlagOr<false>)                                       \
    X(stockQuantity, "stock_quantity", field::IntOr<0>)                                            \
    X(imageUrl, "image_url", field::OptionalText)                                                  \
    X(imageUrls, "image_urls", field::StrictTextList)                                              \
    X(takeoutPriceCents, "takeout_price", field::OptionalMenuPriceCents)                           \
    X(deliveryPriceCents, "delivery_price", field::OptionalMenuPriceCents)                         \
    X(isActive, "is_active", field::FlagOr<true>)                                                  \
    X(isSoldOut, "is_sold_out", field::FlagOr<false>)                                              \
    X(prepStationId, "primary_station_id", field::OptionalText)                                    \
    X(courseType, "course_type", field::OptionalMenuCourse)                                        \
    X(dietaryTags, "dietary_tags", field::StrictTextList)                                          \
    X(allergens, "allergens", field::StrictTextList)                                               \
    X(tags, "tags", field::StrictTextList)                                                         \
    X(maxPerOrder, "max_per_order", field::TruncatedOptionalInt)                                   \
    X(maxPerDay, "max_per_day", field::TruncatedOptionalInt)                                       \
    X(calories, "calories", field::TruncatedOptionalInt)                                           \
    X(modifierGroupIds, "modifier_group_ids", field::StrictTextList)                               \
    X(modifierGroups, "modifier_groups", field::RecordList<ModifierGroupModel>)                    \
    X(prepTimeMinutes, "prep_time_minutes", field::TruncatedOptionalInt)                           \
    X(sortOrder, "sort_order", field::IntOr<0>)                                                    \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

// A dish or drink that can be ordered. `modifierGroupIds` names its groups when
// `modifierGroups` does not carry them.
class MenuItemModel {
public:
    KELVRA_RECORD_MEMBERS(MenuItemModel, KELVRA_MENU_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(MenuItemModel)

    // Can be ordered: active and not marked sold out.
    bool isAvailable() const { return m_fields.isActive && !m_fields.isSoldOut; }

    // The prices in the default currency (a menu names none).
    Money price() const { return Money::fromCents(m_fields.priceCents); }
    std::optional<Money> costPrice() const { return menuMoney(m_fields.costPriceCents); }
    std::optional<Money> takeoutPrice() const { return menuMoney(m_fields.takeoutPriceCents); }
    std::optional<Money> deliveryPrice() const { return menuMoney(m_fields.deliveryPriceCents); }

    // Keys in field order, nulls included; the course as its wire text.
    Json toJson() const;

    // Sold out from "is_sold_out" when a boolean, else the opposite of a boolean
    // "is_available". The price is "base_price" and the station "primary_station_id"; the
    // category ids may come from "categories", the addresses from "image_urls" (texts or
    // {"url"} objects) and the group ids from the embedded "modifier_groups". Throws
    // RecordFormatException for a missing id or name, a field of the wrong kind or a course
    // that names none.
    static MenuItemModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(MenuItemModel)

#define KELVRA_MENU_CATEGORY_FIELDS(X)                                                             \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(menuId, "menu_id", field::TextOr<"">)                                                        \
    X(parentId, "parent_id", field::OptionalText)                                                  \
    X(description, "description", field::OptionalText)                                             \
    X(imageUrl, "image_url", field::OptionalText)                                                  \
    X(isActive, "is_active", field::FlagOr<true>)                                                  \
    X(sortOrder, "sort_order", field::IntOr<0>)                                                    \
    X(itemCount, "item_count", field::IntOr<0>)                                                    \
    X(availability, "availability", field::OptionalRecord<MenuAvailabilityModel>)                  \
    X(items, "items", field::RecordList<MenuItemModel>)                                            \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

// One category of a menu, its items in display order.
class MenuCategoryModel {
public:
    KELVRA_RECORD_MEMBERS(MenuCategoryModel, KELVRA_MENU_CATEGORY_FIELDS)
    KELVRA_RECORD_VALUE(MenuCategoryModel)

    // Keys in field order, nulls included; the items as their own objects.
    Json toJson() const;

    // The menu from "menu_id", else "restaurant_id"; the position from "position", else
    // "sort_order". Throws RecordFormatException for a missing id or name or a field of the
    // wrong kind.
    static MenuCategoryModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(MenuCategoryModel)

#define KELVRA_RESTAURANT_MENU_FIELDS(X)                                                           \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(storeId, "store_id", field::TextOr<"">)                                                      \
    X(description, "description", field::OptionalText)                                             \
    X(typeWire, "type", field::OptionalText)                                                       \
    X(isActive, "is_active", field::FlagOr<true>)                                                  \
    X(isPublished, "is_published", field::FlagOr<false>)                                           \
    X(isDefault, "is_default", field::FlagOr<false>)                                               \
    X(availableStartTime, "available_start_time", field::OptionalText)                             \
    X(availableEndTime, "available_end_time", field::OptionalText)                                 \
    X(availableDays, "available_days", field::StrictTextList)                                      \
    X(validFrom, "valid_from", field::DateTime)                                                    \
    X(validUntil, "valid_until", field::DateTime)                                                  \
    X(categories, "categories", field::RecordList<MenuCategoryModel>)                              \
    X(availability, "availability", field::OptionalRecord<MenuAvailabilityModel>)                  \
    X(sortOrder, "sort_order", field::IntOr<0>)                                                    \
    X(itemCount, "item_count", field::IntOr<0>)                                                    \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

// One menu of a restaurant (`storeId`, the empty text when the server named none), its
// categories in display order.
class RestaurantMenuModel {
public:
    KELVRA_RECORD_MEMBERS(RestaurantMenuModel, KELVRA_RESTAURANT_MENU_FIELDS)
    KELVRA_RECORD_VALUE(RestaurantMenuModel)

    // The kind named by `typeWire`; an unknown or missing text is allDay.
    MenuType type() const { return menuTypeFromWire(m_fields.typeWire); }

    // The 19 keys in field order, nulls included; `typeWire` written back unchanged.
    Json toJson() const;

    // The store from "store_id", else "restaurant_id". Throws RecordFormatException for a
    // missing id or name or a field of the wrong kind.
    static RestaurantMenuModel fromJson(const Json &json);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(RestaurantMenuModel)

} // namespace kelvra
