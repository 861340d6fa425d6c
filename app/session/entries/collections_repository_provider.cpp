#include "session/entries/collections_repository_provider.h"

#include "data/api/endpoints/products_api_provider.h"
#include "data/repositories/collections_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Provider<std::shared_ptr<CollectionsRepository>> collectionsRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<CollectionsRepository>(ref.watch(productsApiProvider));
    },
    ProviderOptions{QStringLiteral("collectionsRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
