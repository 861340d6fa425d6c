#pragma once

#include "data/api/restaurant/floor_plan_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The floor plan client over the restaurant client; rebuilt only with it.
extern const Provider<std::shared_ptr<FloorPlanApi>> floorPlanApiProvider;

} // namespace kelvra
