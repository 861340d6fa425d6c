#pragma once

#include "data/api/restaurant/food_safety_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The food-safety calls over the restaurant client.
extern const Provider<std::shared_ptr<FoodSafetyApi>> foodSafetyApiProvider;

} // namespace kelvra
