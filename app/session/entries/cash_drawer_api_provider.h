#pragma once

#include "data/api/restaurant/cash_drawer_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The cash drawer calls of the moment: over the restaurant client, for the selected store;
// built anew when either changes.
extern const Provider<std::shared_ptr<CashDrawerApi>> cashDrawerApiProvider;

} // namespace kelvra
