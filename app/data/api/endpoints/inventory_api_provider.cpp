#include "data/api/endpoints/inventory_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<InventoryApi>> inventoryApiProvider(
    [](Ref &ref) { return std::make_shared<InventoryApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{QStringLiteral("inventoryApiProvider")});

} // namespace kelvra
