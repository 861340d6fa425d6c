#include "data/models/restaurant/restaurant_order_model.h"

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

double RealOrZero::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0.0;
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    return value.get<double>();
}

Json RequiredDateTime::write(const QDateTime &value)
{
    return field::DateTime::write(value);
}

} // namespace restaurant_order_field

KELVRA_DEFINE_RECORD_COPY(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OrderItemModifier, KELVRA_ORDER_ITEM_MODIFIER_FIELDS)

KELVRA_DEFINE_RECORD_COPY(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(RestaurantOrderItemModel, KELVRA_RESTAURANT_ORDER_ITEM_FIELDS)

KELVRA_DEFINE_RECORD_COPY(RestaurantOrderModel, KELVRA_RESTAURANT_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(RestaurantOrderModel, KELVRA_RESTAURANT_ORDER_FIELDS)

} // namespace kelvra
