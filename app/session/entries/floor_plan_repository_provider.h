#pragma once

#include "data/repositories/restaurant/floor_plan_repository.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The floor plan repository over the floor plan client, the database, the connectivity test
// and the clock. Store-scoped: the clear-all discards it with the floor state.
extern const Provider<std::shared_ptr<FloorPlanRepository>> floorPlanRepositoryProvider;

} // namespace kelvra
