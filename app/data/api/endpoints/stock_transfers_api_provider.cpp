#include "data/api/endpoints/stock_transfers_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<StockTransfersApi>> stockTransfersApiProvider(
    [](Ref &ref) { return std::make_shared<StockTransfersApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{QStringLiteral("stockTransfersApiProvider")});

} // namespace kelvra
