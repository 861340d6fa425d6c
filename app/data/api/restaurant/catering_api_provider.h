#pragma once

#include "data/api/restaurant/catering_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The catering board's calls over the restaurant client.
extern const Provider<std::shared_ptr<CateringApi>> cateringApiProvider;

} // namespace kelvra
