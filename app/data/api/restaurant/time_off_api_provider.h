#pragma once

#include "data/api/restaurant/time_off_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Time-off and shift swap calls over the restaurant client.
extern const Provider<std::shared_ptr<TimeOffApi>> timeOffApiProvider;

} // namespace kelvra
