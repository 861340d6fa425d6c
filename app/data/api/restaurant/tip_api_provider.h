#pragma once

#include "data/api/restaurant/tip_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Tip calls over the restaurant client; made again when the client is replaced.
extern const Provider<std::shared_ptr<TipApi>> tipApiProvider;

} // namespace kelvra
