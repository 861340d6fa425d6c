#include "session/entries/inventory_batch_repository_provider.h"

#include "data/api/endpoints/inventory_api_provider.h"
#include "data/repositories/inventory_batch_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Provider<std::shared_ptr<InventoryBatchRepository>> inventoryBatchRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<InventoryBatchRepository>(ref.watch(inventoryApiProvider));
    },
    ProviderOptions{QStringLiteral("inventoryBatchRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
