#include "session/entries/inventory_movements_repository_provider.h"

#include "data/api/endpoints/inventory_api_provider.h"
#include "data/repositories/inventory_movements_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<InventoryMovementsRepository>> inventoryMovementsRepositoryProvider(
    [](Ref &ref) {
        ref.watch(connectivityServiceProvider);
        return std::make_shared<InventoryMovementsRepository>(ref.watch(inventoryApiProvider));
    },
    ProviderOptions{QStringLiteral("inventoryMovementsRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
