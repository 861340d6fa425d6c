#pragma once
// The restaurant backend's platform configuration (the currency and time zone lists among
// it), for screens that only hand a loader on: the profile dialog loads it itself.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// Each call asks anew and answers the configuration as it came.
using RestaurantPlatformConfigLoader = std::function<QCoro::Task<Json>()>;

// Rebuilt with the platform API entry.
extern const Provider<RestaurantPlatformConfigLoader> restaurantPlatformConfigLoaderProvider;

} // namespace kelvra
