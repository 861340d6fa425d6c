#pragma once

#include "data/api/restaurant/restaurant_inventory_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The ingredient inventory's calls over the restaurant client.
extern const Provider<std::shared_ptr<RestaurantInventoryApi>> restaurantInventoryApiProvider;

} // namespace kelvra
