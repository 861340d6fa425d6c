#pragma once

#include "data/api/restaurant/purchase_order_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The purchase orders' calls over the restaurant client.
extern const Provider<std::shared_ptr<PurchaseOrderApi>> purchaseOrderApiProvider;

} // namespace kelvra
