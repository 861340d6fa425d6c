#include "data/models/restaurant/restaurant_order_model.h"

#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace kelvra {
namespace {

template<class E>
std::optional<E> restaurantOrderMemberNamed(const QList<E> &members, const QString &text)
{
    for (const E member : members) {
        if (memberName(member) == text)
            return member;
    }
    return std::nullopt;
}

template<class E>
std::optional<E> restaurantOrderMemberOfWire(const QList<E> &members, const QString &text)
{
    for (const E member : members) {
        if (wireText(member) == text)
            return member;
    }
    return std::nullopt;
}

// A text of the set read as its member. A text outside the set is an argument error naming it
// and every accepted text; a value of another kind fails the record.
template<class E>
E restaurantOrderMemberRead(const Json &value, const QString &where, const QList<E> &members,
                            const char *setName)
{
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a text"));
    const QString text = json::toQString(value);
    if (const std::optional<E> member = restaurantOrderMemberOfWire(members, text))
        return *member;
    QStringList accepted;
    for (const E member : members)
        accepted << QLatin1Char('"') + wireText(member) + QLatin1Char('"');
    throw std::invalid_argument(
        QStringLiteral("%1: \"%2\" is not a known %3; accepted: %4")
            .arg(where, text, QLatin1String(setName), accepted.join(QStringLiteral(", ")))
            .toStdString());
}

// Sets `key` of `json` from the first of `sources` that is present and not null, or to
// `fallback`, but only while the key is missing or null.
void fillRestaurantOrderKey(Json &json, const char *key,
                            std::initializer_list<const Json *> sources,
                            const Json &fallback = Json())
{
    if (!json::member(json, key).is_null())
        return;
    for (const Json *source : sources) {
        if (source && !source->is_null()) {
            json[key] = *source;
            return;
        }
    }
    if (!fallback.is_null())
        json[key] = fallback;
}

// A nested object the normaliser looks into ("server", "table", "menu_item"): null when
// absent; any other kind fails the read.
const Json &restaurantOrderNestedObject(const Json &json, const char *key, const char *record)
{
    const Json &value = json::member(json, key);
    if (!value.is_null() && !value.is_object())
        record::fail(QString::fromLatin1(record) + QLatin1Char('.') + QLatin1String(key),
                     QStringLiteral("expected an object"));
    return value;
}

// A nested object's member, looked up only when the key it feeds is still missing.
void fillRestaurantOrderKeyFromNested(Json &json, const char *key, const char *nestedKey,
                                      const char *member, const char *record)
{
    if (!json::member(json, key).is_null())
        return;
    const Json &nested = restaurantOrderNestedObject(json, nestedKey, record);
    const Json value = json::member(nested, member);
    fillRestaurantOrderKey(json, key, {&value});
}

bool restaurantOrderTextIn(const Json &value, std::initializer_list<const char *> texts)
{
    if (!value.is_string())
        return false;
    const std::string &text = value.get_ref<const std::string &>();
    for (const char *candidate : texts) {
        if (text == candidate)
            return true;
    }
    return false;
}

Json normalizedRestaurantOrderItemJson(const Json &given, const Json &orderId)
{
    constexpr const char *record = "RestaurantOrderItemModel";
    Json json = given;
    fillRestaurantOrderKey(json, "order_id", {&orderId}, "");
    // The nested objects are looked into only while the key they feed is still missing.
    if (json::member(json, "menu_item_name").is_null()) {
        Json name = json::member(json, "name");
        if (name.is_null())
            name = json::member(restaurantOrderNestedObject(json, "menu_item", record), "name");
        if (name.is_null())
            name = json::member(restaurantOrderNestedObject(json, "menu_item_snapshot", record),
                                "name");
        json["menu_item_name"] = name.is_null() ? Json("") : std::move(name);
    }
    if (json::member(json, "menu_item_id").is_null()) {
        Json id = json::member(restaurantOrderNestedObject(json, "menu_item", record), "id");
        json["menu_item_id"] = id.is_null() ? Json("") : std::move(id);
    }
    if (json::member(json, "unit_price").is_null()) {
        Json price = json::member(json, "price");
        if (price.is_null())
            price = json::member(restaurantOrderNestedObject(json, "menu_item", record), "price");
        json["unit_price"] = price.is_null() ? Json(0) : std::move(price);
    }
    const Json subtotal = json::member(json, "subtotal");
    const Json total = json::member(json, "total");
    fillRestaurantOrderKey(json, "total_price", {&subtotal, &total}, 0);
    // A line the backend sent without a time was added just now, on this device's clock.
    fillRestaurantOrderKey(
        json, "created_at", {},
        Clock::system().now().toLocalTime().toString(Qt::ISODateWithMs).toStdString());
    const Json instructions = json::member(json, "special_instructions");
    fillRestaurantOrderKey(json, "notes", {&instructions});
    const Json sentAt = json::member(json, "sent_at");
    const Json sentToKitchenAt = json::member(json, "sent_to_kitchen_at");
    fillRestaurantOrderKey(json, "fired_at", {&sentAt, &sentToKitchenAt});

    // Fired is told from the flag, a send time or any status past waiting, as first given.
    const Json status = json::member(given, "status");
    const Json &firedFlag = json::member(given, "is_fired");
    const bool fired =
        (firedFlag.is_boolean() && firedFlag.get<bool>()) ||
        !json::member(json, "fired_at").is_null() ||
        (!status.is_null() &&
         !restaurantOrderTextIn(status, {"pending", "draft", "new", "voided", "cancelled"}));
    json["is_fired"] = fired;

    if (status.is_string() &&
        !restaurantOrderMemberOfWire(allOrderItemStatuses(), json::toQString(status))) {
        if (restaurantOrderTextIn(status, {"submitted", "fired", "confirmed", "sent_to_kitchen"}))
            json["status"] = "sent";
        else if (restaurantOrderTextIn(status, {"comped"}))
            json["status"] = "served";
        else
            json["status"] = "pending";
    }
    if (!json::member(json, "modifiers").is_array())
        json["modifiers"] = Json::array();
    return json;
}

QString restaurantOrderCustomerName(const Json &customer)
{
    QStringList parts;
    for (const char *key : {"first_name", "last_name"}) {
        const Json &part = json::member(customer, key);
        if (part.is_string())
            parts << json::toQString(part);
    }
    return parts.join(QLatin1Char(' ')).trimmed();
}

// The backend's order shapes brought to the one the reader takes; works on a copy.
Json normalizedRestaurantOrderJson(const Json &given)
{
    constexpr const char *record = "RestaurantOrderModel";
    Json json = given;
    // Sources are copied before the key is set: adding a key may move the object's members.
    const auto fillFrom = [&json](const char *key, std::initializer_list<const char *> sources,
                                  const Json &fallback) {
        if (!json::member(json, key).is_null())
            return;
        for (const char *source : sources) {
            Json value = json::member(json, source);
            if (!value.is_null()) {
                json[key] = std::move(value);
                return;
            }
        }
        json[key] = fallback;
    };
    fillFrom("store_id", {"restaurant_id"}, "");
    fillFrom("order_type", {"type"}, "dine_in");
    fillFrom("tax", {"tax_amount"}, 0);
    fillFrom("delivery_fee", {}, 0);
    fillFrom("amount_paid", {"paid_amount"}, 0);
    fillFrom("amount_due", {"balance_due", "balance"}, 0);
    if (json::member(json, "server_name").is_null()) {
        const Json &server = restaurantOrderNestedObject(json, "server", record);
        const Json name = json::member(server, "name");
        const Json fullName = json::member(server, "full_name");
        fillRestaurantOrderKey(json, "server_name", {&name, &fullName}, "");
    }
    fillFrom("server_id", {}, "");
    fillRestaurantOrderKeyFromNested(json, "table_name", "table", "name", record);
    fillRestaurantOrderKeyFromNested(json, "floor_plan_id", "table", "floor_plan_id", record);

    const Json customer = json::member(json, "customer");
    if (customer.is_object()) {
        const Json id = json::member(customer, "id");
        fillRestaurantOrderKey(json, "customer_id", {&id});
        const Json fullName = json::member(customer, "full_name");
        const Json name = json::member(customer, "name");
        fillRestaurantOrderKey(json, "customer_name", {&fullName, &name},
                               restaurantOrderCustomerName(customer).toStdString());
        const Json phone = json::member(customer, "phone");
        fillRestaurantOrderKey(json, "customer_phone", {&phone});
        const Json email = json::member(customer, "email");
        fillRestaurantOrderKey(json, "customer_email", {&email});
    }

    const Json status = json::member(json, "status");
    if (status.is_string() &&
        !restaurantOrderMemberOfWire(allRestaurantOrderStatuses(), json::toQString(status))) {
        if (restaurantOrderTextIn(status, {"draft"}))
            json["status"] = "pending";
        else if (restaurantOrderTextIn(status, {"submitted"}))
            json["status"] = "sent";
        else if (restaurantOrderTextIn(status, {"confirmed", "preparing"}))
            json["status"] = "in_progress";
        else
            json["status"] = "pending";
    }

    Json items = Json::array();
    const Json &givenItems = json::member(json, "items");
    if (givenItems.is_array()) {
        const Json orderId = json::member(json, "id");
        for (const Json &item : givenItems) {
            // The backend has sent placeholders that are no line.
            if (item.is_object())
                items.push_back(normalizedRestaurantOrderItemJson(item, orderId));
        }
    }
    json["items"] = std::move(items);
    return json;
}

} // namespace

const QList<RestaurantOrderStatus> &allRestaurantOrderStatuses()
{
    using S = RestaurantOrderStatus;
    static const QList<S> statuses{S::pending, S::open,      S::sent,      S::inProgress,
                                   S::ready,   S::served,    S::completed, S::paid,
                                   S::closed,  S::cancelled, S::voided,    S::refunded};
    return statuses;
}

const QList<RestaurantOrderType> &allRestaurantOrderTypes()
{
    using T = RestaurantOrderType;
    static const QList<T> types{T::dineIn,    T::takeout,  T::delivery, T::pickup,
                                T::driveThru, T::catering, T::bar,      T::quickService};
    return types;
}

const QList<OrderItemStatus> &allOrderItemStatuses()
{
    using S = OrderItemStatus;
    static const QList<S> statuses{S::pending, S::sent,   S::cooking,   S::preparing,
                                   S::ready,   S::served, S::cancelled, S::voided};
    return statuses;
}

const QList<OrderItemCourseType> &allOrderItemCourseTypes()
{
    using C = OrderItemCourseType;
    static const QList<C> courses{C::appetizer, C::soup,     C::salad, C::main,
                                  C::dessert,   C::beverage, C::side};
    return courses;
}

QString memberName(RestaurantOrderStatus status)
{
    switch (status) {
    case RestaurantOrderStatus::pending:
        return QStringLiteral("pending");
    case RestaurantOrderStatus::open:
        return QStringLiteral("open");
    case RestaurantOrderStatus::sent:
        return QStringLiteral("sent");
    case RestaurantOrderStatus::inProgress:
        return QStringLiteral("inProgress");
    case RestaurantOrderStatus::ready:
        return QStringLiteral("ready");
    case RestaurantOrderStatus::served:
        return QStringLiteral("served");
    case RestaurantOrderStatus::completed:
        return QStringLiteral("completed");
    case RestaurantOrderStatus::paid:
        return QStringLiteral("paid");
    case RestaurantOrderStatus::closed:
        return QStringLiteral("closed");
    case RestaurantOrderStatus::cancelled:
        return QStringLiteral("cancelled");
    case RestaurantOrderStatus::voided:
        return QStringLiteral("voided");
    case RestaurantOrderStatus::refunded:
        return QStringLiteral("refunded");
    }
    return QStringLiteral("pending");
}

QString memberName(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
        return QStringLiteral("dineIn");
    case RestaurantOrderType::takeout:
        return QStringLiteral("takeout");
    case RestaurantOrderType::delivery:
        return QStringLiteral("delivery");
    case RestaurantOrderType::pickup:
        return QStringLiteral("pickup");
    case RestaurantOrderType::driveThru:
        return QStringLiteral("driveThru");
    case RestaurantOrderType::catering:
        return QStringLiteral("catering");
    case RestaurantOrderType::bar:
        return QStringLiteral("bar");
    case RestaurantOrderType::quickService:
        return QStringLiteral("quickService");
    }
    return QStringLiteral("dineIn");
}

QString memberName(OrderItemStatus status)
{
    switch (status) {
    case OrderItemStatus::pending:
        return QStringLiteral("pending");
    case OrderItemStatus::sent:
        return QStringLiteral("sent");
    case OrderItemStatus::cooking:
        return QStringLiteral("cooking");
    case OrderItemStatus::preparing:
        return QStringLiteral("preparing");
    case OrderItemStatus::ready:
        return QStringLiteral("ready");
    case OrderItemStatus::served:
        return QStringLiteral("served");
    case OrderItemStatus::cancelled:
        return QStringLiteral("cancelled");
    case OrderItemStatus::voided:
        return QStringLiteral("voided");
    }
    return QStringLiteral("pending");
}

QString memberName(OrderItemCourseType course)
{
    switch (course) {
    case OrderItemCourseType::appetizer:
        return QStringLiteral("appetizer");
    case OrderItemCourseType::soup:
        return QStringLiteral("soup");
    case OrderItemCourseType::salad:
        return QStringLiteral("salad");
    case OrderItemCourseType::main:
        return QStringLiteral("main");
    case OrderItemCourseType::dessert:
        return QStringLiteral("dessert");
    case OrderItemCourseType::beverage:
        return QStringLiteral("beverage");
    case OrderItemCourseType::side:
        return QStringLiteral("side");
    }
    return QStringLiteral("main");
}

QString wireText(RestaurantOrderStatus status)
{
    if (status == RestaurantOrderStatus::inProgress)
        return QStringLiteral("in_progress");
    return memberName(status);
}

QString wireText(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
        return QStringLiteral("dine_in");
    case RestaurantOrderType::driveThru:
        return QStringLiteral("drive_thru");
    case RestaurantOrderType::quickService:
        return QStringLiteral("quick_service");
    default:
        return memberName(type);
    }
}

QString wireText(OrderItemStatus status)
{
    return memberName(status);
}

QString wireText(OrderItemCourseType course)
{
    return memberName(course);
}

std::optional<RestaurantOrderStatus> restaurantOrderStatusFromName(const QString &text)
{
    return restaurantOrderMemberNamed(allRestaurantOrderStatuses(), text);
}

std::optional<RestaurantOrderType> restaurantOrderTypeFromName(const QString &text)
{
    return restaurantOrderMemberNamed(allRestaurantOrderTypes(), text);
}

std::optional<OrderItemStatus> orderItemStatusFromName(const QString &text)
{
    return restaurantOrderMemberNamed(allOrderItemStatuses(), text);
}

std::optional<OrderItemCourseType> orderItemCourseTypeFromName(const QString &text)
{
    return restaurantOrderMemberNamed(allOrderItemCourseTypes(), text);
}

QString enumText(RestaurantOrderStatus status)
{
    return QStringLiteral("RestaurantOrderStatus.") + memberName(status);
}

QString enumText(RestaurantOrderType type)
{
    return QStringLiteral("RestaurantOrderType.") + memberName(type);
}

QString enumText(OrderItemStatus status)
{
    return QStringLiteral("OrderItemStatus.") + memberName(status);
}

QString enumText(OrderItemCourseType course)
{
    return QStringLiteral("OrderItemCourseType.") + memberName(course);
}

namespace restaurant_order_field {

std::int64_t RequiredLineQuantity::read(const Json &value, const QString &where)
{
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    return field::LineQuantity::read(value, where);
}

std::int64_t LineQuantityOrOne::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 1;
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    return field::LineQuantity::read(value, where);
}

std::int64_t NumberAmount::read(const Json &value, const QString &where)
{
    if (!value.is_null() && !value.is_number())
        record::fail(where, QStringLiteral("expected an amount as a JSON number"));
    return field::Amount::read(value, where);
}

std::int64_t UnsignedNumberAmount::read(const Json &value, const QString &where)
{
    if (!value.is_null() && !value.is_number())
        record::fail(where, QStringLiteral("expected an amount as a JSON number"));
    return field::UnsignedAmount::read(value, where);
}

std::int64_t RequiredAmount::read(const Json &value, const QString &where)
{
    if (value.is_null())
        record::fail(where, QStringLiteral("expected an amount"));
    return NumberAmount::read(value, where);
}

std::int64_t RequiredUnsignedAmount::read(const Json &value, const QString &where)
{
    if (value.is_null())
        record::fail(where, QStringLiteral("expected an amount"));
    return UnsignedNumberAmount::read(value, where);
}

QDateTime RequiredDateTime::read(const Json &value, const QString &where)
{
    const std::optional<QDateTime> time = OptionalDateTime::read(value, where);
    if (!time)
        record::fail(where, QStringLiteral("expected a date-time text"));
    return *time;
}

Json RequiredDateTime::write(const QDateTime &value)
{
    return OptionalDateTime::write(value);
}

std::optional<QDateTime> OptionalDateTime::read(const Json &value, const QString &where)
{
    // A time is held to the millisecond: further digits (the backend sends microseconds) are
    // cut, never rounded, so ".9996" stays in its second and its day.
    static const QRegularExpression finerThanMilliseconds(
        QStringLiteral("([T ]\\d{2}:\\d{2}:\\d{2}[.,]\\d{3})\\d+"));
    Json cut = value;
    if (value.is_string())
        cut = json::toQString(value)
                  .replace(finerThanMilliseconds, QStringLiteral("\\1"))
                  .toStdString();
    std::optional<QDateTime> time = field::DateTime::read(cut, where);
    // A time given with a zone is held in UTC, so it is written back with "Z".
    if (time && time->timeSpec() != Qt::LocalTime && time->timeSpec() != Qt::UTC)
        time = time->toUTC();
    return time;
}

Json OptionalDateTime::write(const std::optional<QDateTime> &value)
{
    // Local time without a designator, anything else in UTC with "Z": a time made on the
    // device in another zone is never written with an offset.
    if (value && value->timeSpec() != Qt::LocalTime && value->timeSpec() != Qt::UTC)
        return field::DateTime::write(value->toUTC());
    return field::DateTime::write(value);
}

RestaurantOrderStatus OrderStatus::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return RestaurantOrderStatus::pending;
    return restaurantOrderMemberRead(value, where, allRestaurantOrderStatuses(), "order status");
}

RestaurantOrderType OrderType::read(const Json &value, const QString &where)
{
    if (value.is_null())
        record::fail(where, QStringLiteral("expected an order type"));
    return restaurantOrderMemberRead(value, where, allRestaurantOrderTypes(), "order type");
}

OrderItemStatus ItemStatus::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return OrderItemStatus::pending;
    return restaurantOrderMemberRead(value, where, allOrderItemStatuses(), "line status");
}

std::optional<OrderItemCourseType> OptionalCourseType::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return restaurantOrderMemberRead(value, where, allOrderItemCourseTypes(), "course type");
}

} // namespace restaurant_order_field

KELVRA_DEFINE_RECORD_COPY(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)

KELVRA_DEFINE_RECORD_COPY(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)

KELVRA_DEFINE_RECORD_COPY(RestaurantOrderModel, KELVRA_RESTAURANT_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(RestaurantOrderModel, KELVRA_RESTAURANT_ORDER_FIELDS)

RestaurantOrderModel RestaurantOrderModel::fromJson(const Json &given)
{
    if (!given.is_object())
        record::fail(QStringLiteral("RestaurantOrderModel"), QStringLiteral("expected an object"));
    // The field readers below read `json` and `where`.
    const Json json = normalizedRestaurantOrderJson(given);
    const QString where = QStringLiteral("RestaurantOrderModel.");
    Fields fields;
    KELVRA_RESTAURANT_ORDER_FIELDS(KELVRA_RECORD_READ)
    return RestaurantOrderModel(std::move(fields));
}

KELVRA_DEFINE_RECORD_TO_JSON(RestaurantOrderModel, KELVRA_RESTAURANT_ORDER_FIELDS)

std::int64_t RestaurantOrderItemModel::calculatedTotalPriceCents() const
{
    Money each = Money::fromCents(unitPriceCents());
    for (const OrderItemModifier &modifier : modifiers())
        each += Money::fromCents(modifier.priceCents()) * modifier.quantity();
    return (each * quantity()).cents();
}

std::int64_t roundedRestaurantCents(double cents)
{
    if (std::isnan(cents))
        return 0;
    // 2^63 is the first double past the range either way.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::round(cents);
    if (rounded >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

bool isFinishedRestaurantOrderStatus(RestaurantOrderStatus status)
{
    switch (status) {
    case RestaurantOrderStatus::completed:
    case RestaurantOrderStatus::paid:
    case RestaurantOrderStatus::closed:
    case RestaurantOrderStatus::cancelled:
    case RestaurantOrderStatus::voided:
    case RestaurantOrderStatus::refunded:
        return true;
    default:
        return false;
    }
}

bool RestaurantOrderModel::canModify() const
{
    return !isFinishedRestaurantOrderStatus(status());
}

QList<RestaurantOrderItemModel> RestaurantOrderModel::unsentItems() const
{
    QList<RestaurantOrderItemModel> unsent;
    for (const RestaurantOrderItemModel &item : items()) {
        if (!item.isFired() && item.status() == OrderItemStatus::pending &&
            item.courseStatus() != QLatin1String("held"))
            unsent.append(item);
    }
    return unsent;
}

bool RestaurantOrderModel::hasUnsentItems() const
{
    return !unsentItems().isEmpty();
}

std::int64_t RestaurantOrderModel::itemCount() const
{
    std::int64_t count = 0;
    for (const RestaurantOrderItemModel &item : items())
        count = addCents(count, item.quantity());
    return count;
}

std::chrono::milliseconds RestaurantOrderModel::duration(const QDateTime &now) const
{
    return std::chrono::milliseconds(createdAt().msecsTo(now));
}

QString RestaurantOrderModel::durationFormatted(const QDateTime &now) const
{
    const qint64 minutesInAll = duration(now).count() / 60'000;
    const qint64 hours = minutesInAll / 60;
    qint64 minutes = minutesInAll % 60;
    if (minutes < 0)
        minutes += 60;
    if (hours <= 0)
        return QString::number(minutes) + QLatin1Char('m');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) +
           QLatin1Char('m');
}

QString restaurantOrderTypeLabel(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
    case RestaurantOrderType::bar:
        return QStringLiteral("Dine-in");
    case RestaurantOrderType::takeout:
    case RestaurantOrderType::quickService:
        return QStringLiteral("Takeout");
    case RestaurantOrderType::delivery:
        return QStringLiteral("Delivery");
    case RestaurantOrderType::pickup:
        return QStringLiteral("Pickup");
    case RestaurantOrderType::driveThru:
        return QStringLiteral("Drive-through");
    case RestaurantOrderType::catering:
        return QStringLiteral("Catering");
    }
    return {};
}

QString restaurantOrderTypeWireValue(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::bar:
        return wireText(RestaurantOrderType::dineIn);
    case RestaurantOrderType::quickService:
        return wireText(RestaurantOrderType::takeout);
    default:
        return wireText(type);
    }
}

} // namespace kelvra
