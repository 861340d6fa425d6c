#pragma once
// The stock batch repository over the inventory calls; rebuilt with the retail client.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class InventoryBatchRepository;

extern const Provider<std::shared_ptr<InventoryBatchRepository>> inventoryBatchRepositoryProvider;

} // namespace kelvra
