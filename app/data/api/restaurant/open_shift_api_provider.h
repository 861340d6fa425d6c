#pragma once

#include "data/api/restaurant/open_shift_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Open shift calls over the restaurant client.
extern const Provider<std::shared_ptr<OpenShiftApi>> openShiftApiProvider;

} // namespace kelvra
