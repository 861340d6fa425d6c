#pragma once
// The stock transfer repository over its calls; rebuilt with the retail client.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class StockTransferRepository;

extern const Provider<std::shared_ptr<StockTransferRepository>> stockTransferRepositoryProvider;

} // namespace kelvra
