#pragma once
// The adjustments and quantity changes repository over the inventory calls; rebuilt with the
// retail client and with the connectivity service.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class InventoryMovementsRepository;

extern const Provider<std::shared_ptr<InventoryMovementsRepository>>
    inventoryMovementsRepositoryProvider;

} // namespace kelvra
