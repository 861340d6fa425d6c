#include "features/register/state/product_repository_provider.h"

#include "services/connectivity_service.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "data/api/endpoints/product_api.h"
#include "data/api/http_providers.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/product_repository.h"

namespace kelvra {

const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.watch(connectivityServiceProvider);
        return std::make_shared<ProductRepository>(
            ref.watch(productApiProvider), ref.watch(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider),
            ProductRepository::cancellableCodeLookup(ref.watch(apiClientProvider)));
    },
    ProviderOptions{QStringLiteral("productRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
