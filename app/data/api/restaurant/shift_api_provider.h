#pragma once

#include "data/api/restaurant/shift_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Rostered shift calls over the restaurant client.
extern const Provider<std::shared_ptr<ShiftApi>> shiftApiProvider;

} // namespace kelvra
