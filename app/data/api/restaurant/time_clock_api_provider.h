#pragma once

#include "data/api/restaurant/time_clock_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Time clock calls over the restaurant client.
extern const Provider<std::shared_ptr<TimeClockApi>> timeClockApiProvider;

} // namespace kelvra
