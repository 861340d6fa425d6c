#pragma once
// The drawn icon of each restaurant entry picture.

#include "features/restaurant/common/state/restaurant_destinations.h"
#include "ui_common/line_icon.h"

namespace kelvra {

LineIcon restaurantLineIcon(RestaurantIcon icon);

} // namespace kelvra
