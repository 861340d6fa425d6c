#include "session/entries/cost_corrections_repository_provider.h"

#include "data/api/endpoints/inventory_api_provider.h"
#include "data/repositories/cost_corrections_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Provider<std::shared_ptr<CostCorrectionsRepository>> costCorrectionsRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<CostCorrectionsRepository>(ref.watch(inventoryApiProvider));
    },
    ProviderOptions{QStringLiteral("costCorrectionsRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
