#pragma once

#include "foundation/state/provider.h"
#include "data/api/restaurant/staff_api.h"

#include <memory>

namespace kelvra {

// Staff calls over the restaurant client.
extern const Provider<std::shared_ptr<StaffApi>> staffApiProvider;

} // namespace kelvra
