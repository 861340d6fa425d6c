#pragma once
// The restaurant order records: an order (the check), its lines and each line's chosen
// modifiers, with the four value sets they use. Amounts are held as whole cents and handed out
// as Money in the order's currency; the written form gives them as reals in the main unit.
// The local order store builds these from rows and keeps a line's and a modifier's written
// JSON form as text, so those writers fix their keys, their order and their nulls.

#include "data/models/money.h"
#include "data/models/record_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

namespace kelvra {

// In declaration order; the first six are the active statuses.
enum class RestaurantOrderStatus {
    pending,
    open,
    sent,
    inProgress,
    ready,
    served,
    completed,
    paid,
    closed,
    cancelled,
    voided,
    refunded,
};

enum class RestaurantOrderType {
    dineIn,
    takeout,
    delivery,
    pickup,
    driveThru,
    catering,
    bar,
    quickService,
};

// A line's preparation state; its name is also its wire text.
enum class OrderItemStatus {
    pending,
    sent,
    cooking,
    preparing,
    ready,
    served,
    cancelled,
    voided,
};

// A line's course; its name is also its wire text.
enum class OrderItemCourseType {
    appetizer,
    soup,
    salad,
    main,
    dessert,
    beverage,
    side,
};

const QList<RestaurantOrderStatus> &allRestaurantOrderStatuses();
const QList<RestaurantOrderType> &allRestaurantOrderTypes();
const QList<OrderItemStatus> &allOrderItemStatuses();
const QList<OrderItemCourseType> &allOrderItemCourseTypes();

// The member's identifier as spelt above ("inProgress", "driveThru"): what local rows hold.
QString memberName(RestaurantOrderStatus status);
QString memberName(RestaurantOrderType type);
QString memberName(OrderItemStatus status);
QString memberName(OrderItemCourseType course);

// What the backend sends and is sent: "in_progress", "drive_thru", "quick_service"; the
// line's sets use their names.
QString wireText(RestaurantOrderStatus status);
QString wireText(RestaurantOrderType type);
QString wireText(OrderItemStatus status);
QString wireText(OrderItemCourseType course);

// The first member, in declaration order, whose name equals `text` exactly; none otherwise.
std::optional<RestaurantOrderStatus> restaurantOrderStatusFromName(const QString &text);
std::optional<RestaurantOrderType> restaurantOrderTypeFromName(const QString &text);
std::optional<OrderItemStatus> orderItemStatusFromName(const QString &text);
std::optional<OrderItemCourseType> orderItemCourseTypeFromName(const QString &text);

// "RestaurantOrderStatus.inProgress": the records' text form.
QString enumText(RestaurantOrderStatus status);
QString enumText(RestaurantOrderType type);
QString enumText(OrderItemStatus status);
QString enumText(OrderItemCourseType course);

// Field kinds of these records that the shared ones do not cover: quantities are read only
// from JSON numbers (within kMaxLineQuantity), amounts as the record kit's strict money kinds
// but only from JSON numbers too (a quoted "12.50" fails) and required where a line must carry
// them, and the sets are read and written by their wire texts. A set's text outside the set throws
// std::invalid_argument naming it and the accepted texts; a value of another kind, or a required
// one missing, RecordFormatException.
namespace restaurant_order_field {

// A line's quantity as field::LineQuantity reads it (0 to kMaxLineQuantity, cut toward zero),
// but only from a JSON number, and there must be one.
struct RequiredLineQuantity : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};

// A modifier's quantity within the same bounds; null or missing is one.
struct LineQuantityOrOne : field::Plain<std::int64_t> {
    static std::int64_t initial() { return 1; }
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};

// As field::Amount and field::UnsignedAmount (null or missing is 0), but only from a JSON
// number.
struct NumberAmount : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return field::Amount::write(cents); }
};
struct UnsignedNumberAmount : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return field::UnsignedAmount::write(cents); }
};

// As NumberAmount and UnsignedNumberAmount, but null or missing fails the record.
struct RequiredAmount : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return field::Amount::write(cents); }
};
struct RequiredUnsignedAmount : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return field::UnsignedAmount::write(cents); }
};

// Read from ISO 8601: a time with a zone is held in UTC, one without in local time; digits
// below the millisecond are cut (QDateTime holds no microseconds, so none are written back).
// Written with milliseconds: a local time without designator, any other in UTC with "Z".
struct RequiredDateTime : field::Plain<QDateTime> {
    static QDateTime read(const Json &value, const QString &where);
    static Json write(const QDateTime &value);
};

// As RequiredDateTime; null or missing is absent.
struct OptionalDateTime : field::Plain<std::optional<QDateTime>> {
    static std::optional<QDateTime> read(const Json &value, const QString &where);
    static Json write(const std::optional<QDateTime> &value);
};

// Null or missing is pending.
struct OrderStatus : field::Plain<RestaurantOrderStatus> {
    static RestaurantOrderStatus read(const Json &value, const QString &where);
    static Json write(RestaurantOrderStatus value) { return wireText(value).toStdString(); }
};

// There must be one (the order reader supplies "dine_in" first).
struct OrderType : field::Plain<RestaurantOrderType> {
    static RestaurantOrderType read(const Json &value, const QString &where);
    static Json write(RestaurantOrderType value) { return wireText(value).toStdString(); }
};

// Null or missing is pending.
struct ItemStatus : field::Plain<OrderItemStatus> {
    static OrderItemStatus read(const Json &value, const QString &where);
    static Json write(OrderItemStatus value) { return wireText(value).toStdString(); }
};

struct OptionalCourseType : field::Plain<std::optional<OrderItemCourseType>> {
    static std::optional<OrderItemCourseType> read(const Json &value, const QString &where);
    static Json write(const std::optional<OrderItemCourseType> &value)
    {
        return value ? Json(wireText(*value).toStdString()) : Json(nullptr);
    }
};

} // namespace restaurant_order_field

#define KELVRA_ORDER_ITEM_MODIFIER_FIELDS(X)                                                       \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(groupName, "group_name", field::OptionalText)                                                \
    X(priceCents, "price", restaurant_order_field::NumberAmount)                                   \
    X(quantity, "quantity", restaurant_order_field::LineQuantityOrOne)

// One modifier option chosen for a line; `price` is that of one unit, below 0 a reduction.
class OrderItemModifier {
public:
    KELVRA_RECORD_MEMBERS(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
    KELVRA_RECORD_VALUE(OrderItemModifier)

    // In the order's currency (the record has none of its own).
    Money price(const QString &currency) const { return Money::fromCents(priceCents(), currency); }

    // Strict: "id" and "name" must be texts, "group_name" a text or null, "price" an amount
    // (a number or a text holding one) or null, "quantity" a number or null (a fractional
    // quantity is cut toward zero). Throws RecordFormatException otherwise.
    static OrderItemModifier fromJson(const Json &json);
    // "id", "name", "group_name" (null when none), "price", "quantity".
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(OrderItemModifier)

#define KELVRA_RESTAURANT_ORDER_ITEM_FIELDS(X)                                                     \
    X(id, "id", field::Text)                                                                       \
    X(orderId, "order_id", field::Text)                                                            \
    X(menuItemId, "menu_item_id", field::Text)                                                     \
    X(menuItemName, "menu_item_name", field::Text)                                                 \
    X(quantity, "quantity", restaurant_order_field::RequiredLineQuantity)                          \
    X(unitPriceCents, "unit_price", restaurant_order_field::RequiredUnsignedAmount)                \
    X(totalPriceCents, "total_price", restaurant_order_field::RequiredAmount)                      \
    X(createdAt, "created_at", restaurant_order_field::RequiredDateTime)                           \
    X(modifiers, "modifiers", field::RecordList<OrderItemModifier>)                                \
    X(notes, "notes", field::OptionalText)                                                         \
    X(courseType, "course_type", restaurant_order_field::OptionalCourseType)                       \
    X(courseId, "course_id", field::OptionalText)                                                  \
    X(courseName, "course_name", field::OptionalText)                                              \
    X(courseStatus, "course_status", field::TextOr<"pending">)                                     \
    X(prepStationId, "prep_station_id", field::OptionalText)                                       \
    X(requiresKitchen, "requires_kitchen", field::FlagOr<true>)                                    \
    X(status, "status", restaurant_order_field::ItemStatus)                                        \
    X(isFired, "is_fired", field::Flag)                                                            \
    X(firedAt, "fired_at", restaurant_order_field::OptionalDateTime)                               \
    X(readyAt, "ready_at", restaurant_order_field::OptionalDateTime)                               \
    X(seatNumber, "seat_number", field::TruncatedOptionalInt)                                      \
    X(updatedAt, "updated_at", restaurant_order_field::OptionalDateTime)

// One line of a restaurant order. `totalPrice` is the line total as stored or sent; nothing
// here recomputes it.
class RestaurantOrderItemModel {
public:
    KELVRA_RECORD_MEMBERS(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(RestaurantOrderItemModel)

    // A line in the written form, read strictly without normalisation (a line inside an order
    // is normalised by the order's reader first).
    static RestaurantOrderItemModel fromJson(const Json &json);
    // The 22 keys in field order, null values included; sets by their wire texts.
    Json toJson() const;

    // In the order's currency (the line has none of its own).
    Money unitPrice(const QString &currency) const
    {
        return Money::fromCents(unitPriceCents(), currency);
    }
    Money totalPrice(const QString &currency) const
    {
        return Money::fromCents(totalPriceCents(), currency);
    }
    // (unit price + each modifier's price × quantity) × quantity, the sums saturating; may
    // differ from the stored `totalPrice`.
    std::int64_t calculatedTotalPriceCents() const;
    Money calculatedTotalPrice(const QString &currency) const
    {
        return Money::fromCents(calculatedTotalPriceCents(), currency);
    }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(RestaurantOrderItemModel)

#define KELVRA_RESTAURANT_ORDER_FIELDS(X)                                                          \
    X(id, "id", field::Text)                                                                       \
    X(storeId, "store_id", field::Text)                                                            \
    X(orderNumber, "order_number", field::Text)                                                    \
    X(serverId, "server_id", field::Text)                                                          \
    X(serverName, "server_name", field::Text)                                                      \
    X(createdAt, "created_at", restaurant_order_field::RequiredDateTime)                           \
    X(orderType, "order_type", restaurant_order_field::OrderType)                                  \
    X(status, "status", restaurant_order_field::OrderStatus)                                       \
    X(tableId, "table_id", field::OptionalText)                                                    \
    X(tableName, "table_name", field::OptionalText)                                                \
    X(floorPlanId, "floor_plan_id", field::OptionalText)                                           \
    X(guestCount, "guest_count", field::IntOr<1>)                                                  \
    X(guestNames, "guest_names", field::StrictTextList)                                            \
    X(customerId, "customer_id", field::OptionalText)                                              \
    X(customerName, "customer_name", field::OptionalText)                                          \
    X(customerPhone, "customer_phone", field::OptionalText)                                        \
    X(customerEmail, "customer_email", field::OptionalText)                                        \
    X(items, "items", field::RecordList<RestaurantOrderItemModel>)                                 \
    X(currency, "currency", field::OptionalText)                                                   \
    X(subtotalCents, "subtotal", restaurant_order_field::UnsignedNumberAmount)                     \
    X(taxCents, "tax", restaurant_order_field::UnsignedNumberAmount)                               \
    X(taxLabel, "tax_label", field::TextOr<"Tax">)                                                 \
    X(taxInclusive, "tax_inclusive", field::Flag)                                                  \
    X(serviceFeeCents, "service_fee", restaurant_order_field::UnsignedNumberAmount)                \
    X(discountAmountCents, "discount_amount", restaurant_order_field::NumberAmount)                \
    X(tipAmountCents, "tip_amount", restaurant_order_field::UnsignedNumberAmount)                  \
    X(autoGratuityAmountCents, "auto_gratuity_amount",                                             \
      restaurant_order_field::UnsignedNumberAmount)                                                \
    X(deliveryFeeCents, "delivery_fee", restaurant_order_field::UnsignedNumberAmount)              \
    X(totalCents, "total", restaurant_order_field::UnsignedNumberAmount)                           \
    X(amountPaidCents, "amount_paid", restaurant_order_field::UnsignedNumberAmount)                \
    X(amountDueCents, "amount_due", restaurant_order_field::NumberAmount)                          \
    X(notes, "notes", field::OptionalText)                                                         \
    X(guestName, "guest_name", field::OptionalText)                                                \
    X(guestPhone, "guest_phone", field::OptionalText)                                              \
    X(guestEmail, "guest_email", field::OptionalText)                                              \
    X(scheduledAt, "scheduled_at", restaurant_order_field::OptionalDateTime)                       \
    X(deliveryAddress, "delivery_address", field::OptionalJsonObject)                              \
    X(deliveryInstructions, "delivery_instructions", field::OptionalText)                          \
    X(updatedAt, "updated_at", restaurant_order_field::OptionalDateTime)

// One restaurant order (the check) with its lines in list order. `deliveryAddress` is the
// backend's address object as given.
class RestaurantOrderModel {
public:
    KELVRA_RECORD_MEMBERS(RestaurantOrderModel, KELVRA_RESTAURANT_ORDER_FIELDS)
    KELVRA_RECORD_VALUE(RestaurantOrderModel)

    // Any of the backend's order shapes: first brought to one shape on a copy (the store from
    // "restaurant_id", the type from "type", amounts from their other names, server, table and
    // customer from their objects, foreign statuses mapped into the sets, each line normalised
    // and non-object lines dropped), then read strictly. Throws RecordFormatException for a
    // missing or wrongly typed value and std::invalid_argument for a type or line course
    // outside its set.
    static RestaurantOrderModel fromJson(const Json &json);
    // The 39 keys in field order, null values included; the type by its own wire text, so
    // "bar" and "quick_service" stay.
    Json toJson() const;

    // In the order's currency; none reads as the default one.
    QString moneyCurrency() const { return currency().value_or(QString()); }
    Money subtotal() const { return money(subtotalCents()); }
    Money tax() const { return money(taxCents()); }
    Money serviceFee() const { return money(serviceFeeCents()); }
    Money discountAmount() const { return money(discountAmountCents()); }
    Money tipAmount() const { return money(tipAmountCents()); }
    Money autoGratuityAmount() const { return money(autoGratuityAmountCents()); }
    Money deliveryFee() const { return money(deliveryFeeCents()); }
    Money total() const { return money(totalCents()); }
    Money amountPaid() const { return money(amountPaidCents()); }
    Money amountDue() const { return money(amountDueCents()); }

    // False once the order is finished (completed, paid, closed, cancelled, voided, refunded).
    bool canModify() const;
    // Lines not fired, still pending and not in a held course, in order.
    QList<RestaurantOrderItemModel> unsentItems() const;
    bool hasUnsentItems() const;
    // The quantities of every line, whatever its status; the sum saturates.
    std::int64_t itemCount() const;
    // From `createdAt` to `now`.
    std::chrono::milliseconds duration(const QDateTime &now) const;
    // "45m", "2h 5m"; minutes not padded.
    QString durationFormatted(const QDateTime &now) const;

private:
    Money money(std::int64_t cents) const { return Money::fromCents(cents, moneyCurrency()); }

    Fields m_fields;
};
KELVRA_RECORD_QHASH(RestaurantOrderModel)

// A real number of cents (a rate or a share of an amount) in whole cents: halves away from
// zero on the value the double holds; beyond the qint64 range it saturates, not-a-number is 0.
std::int64_t roundedRestaurantCents(double cents);

// A finished (history) status: completed, paid, closed, cancelled, voided or refunded.
bool isFinishedRestaurantOrderStatus(RestaurantOrderStatus status);
// "Dine-in", "Takeout", ...; a bar order reads "Dine-in" and a quick-service one "Takeout".
QString restaurantOrderTypeLabel(RestaurantOrderType type);
// What an order is created with: bar travels as "dine_in" and quick service as "takeout".
QString restaurantOrderTypeWireValue(RestaurantOrderType type);

} // namespace kelvra
