#pragma once

#include "data/api/restaurant/restaurant_settings_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The restaurant documents over the restaurant client.
extern const Provider<std::shared_ptr<RestaurantSettingsApi>> restaurantSettingsApiProvider;

} // namespace kelvra
