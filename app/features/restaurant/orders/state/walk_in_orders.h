#pragma once
// Orders taken at the counter without a table: what each walk-in type is called on the
// counter's tiles and in the type picker, and the arguments order entry opens such an order
// with (a placeholder table with no id, so the order belongs to no table).

#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/common/state/restaurant_order_entry_args.h"

#include <QtCore/QString>

namespace kelvra {

// The route order entry is pushed on, and the path id a new walk-in order travels under.
inline constexpr char kWalkInOrderEntryRoute[] = "restaurantOrderEntry";
inline constexpr char kWalkInOrderEntryTableId[] = "new";

// "For here", "To go", "Pickup", "Delivery"; any other type its order type label.
QString walkInOrderLabel(RestaurantOrderType type);
// "Guest eats in, no table needed", ...; any other type its order type label.
QString walkInOrderDescription(RestaurantOrderType type);

// A new order of `type` on a placeholder table: no id, the type's label as its name, one seat,
// free, and no order on it.
RestaurantOrderEntryArgs walkInOrderEntryArgs(RestaurantOrderType type);

// The counter's tile of a type: "counter-" + the type's wire value.
QString counterServiceTileKey(RestaurantOrderType type);

// Tile columns for the counter page's width: 3 from 900, 2 from 560, else 1.
int counterServiceColumns(int width);

} // namespace kelvra
