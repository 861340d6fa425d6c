#pragma once

#include "data/api/endpoints/stock_transfers_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The stock transfer calls over the retail client.
extern const Provider<std::shared_ptr<StockTransfersApi>> stockTransfersApiProvider;

} // namespace kelvra
