#pragma once

#include "data/api/restaurant/waste_reduction_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The waste reduction calls over the restaurant client.
extern const Provider<std::shared_ptr<WasteReductionApi>> wasteReductionApiProvider;

} // namespace kelvra
