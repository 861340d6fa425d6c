#pragma once

#include "data/api/endpoints/inventory_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The inventory calls over the retail client.
extern const Provider<std::shared_ptr<InventoryApi>> inventoryApiProvider;

} // namespace kelvra
