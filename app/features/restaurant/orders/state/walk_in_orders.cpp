#include "features/restaurant/orders/state/walk_in_orders.h"

#include "data/models/restaurant/floor_plan_model.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QString walkInOrderLabel(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
        return u"For here"_s;
    case RestaurantOrderType::takeout:
        return u"To go"_s;
    case RestaurantOrderType::pickup:
        return u"Pickup"_s;
    case RestaurantOrderType::delivery:
        return u"Delivery"_s;
    default:
        return restaurantOrderTypeLabel(type);
    }
}

QString walkInOrderDescription(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
        return u"Guest eats in, no table needed"_s;
    case RestaurantOrderType::takeout:
        return u"Packed to take away"_s;
    case RestaurantOrderType::pickup:
        return u"Collected later by the guest"_s;
    case RestaurantOrderType::delivery:
        return u"Sent to the guest's address"_s;
    default:
        return restaurantOrderTypeLabel(type);
    }
}

RestaurantOrderEntryArgs walkInOrderEntryArgs(RestaurantOrderType type)
{
    // The defaults of Fields are a free, active, reservable square table with no order; only
    // what differs from them is set.
    TableModel::Fields fields;
    fields.name = walkInOrderLabel(type);
    fields.seats = 1;
    fields.minSeats = 0;
    fields.maxSeats = 0;
    return RestaurantOrderEntryArgs{TableModel(std::move(fields)), std::nullopt, type};
}

QString counterServiceTileKey(RestaurantOrderType type)
{
    return u"counter-"_s + restaurantOrderTypeWireValue(type);
}

int counterServiceColumns(int width)
{
    if (width >= 900)
        return 3;
    if (width >= 560)
        return 2;
    return 1;
}

} // namespace kelvra
