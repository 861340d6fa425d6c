#pragma once

#include "foundation/state/provider.h"
#include "data/api/restaurant/restaurant_settings_api.h"

#include <memory>

namespace kelvra {

// The restaurant documents over the restaurant client.
extern const Provider<std::shared_ptr<RestaurantSettingsApi>> restaurantSettingsApiProvider;

} // namespace kelvra
