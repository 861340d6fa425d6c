#pragma once

#include "data/api/restaurant/staff_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Staff calls over the restaurant client.
extern const Provider<std::shared_ptr<StaffApi>> staffApiProvider;

} // namespace kelvra
