#pragma once
// What the order entry page is opened with, as the route's extra: the table it is for, the
// order already open there, and the kind of order when the page is to start one of a kind.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct RestaurantOrderEntryArgs {
    TableModel table;
    std::optional<QString> orderId;
    std::optional<RestaurantOrderType> orderType;
};

} // namespace kelvra
