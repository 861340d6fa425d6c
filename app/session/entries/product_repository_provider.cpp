#include "session/entries/product_repository_provider.h"

#include "data/api/endpoints/product_api.h"
#include "data/api/http_providers.h"
#include "data/local/daos/products_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/product_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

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

namespace {

// The catalogue's device copies go whether or not the repository was built this run.
QCoro::Task<> forgetProductRepository(ProviderContainer *container)
{
    if (container->exists(productRepositoryProvider)) {
        auto clearing = container->read(productRepositoryProvider)->clearCache();
        co_await std::move(clearing);
    } else {
        auto clearing = ProductRepository::removeLocalCopies(container->read(databaseProvider));
        co_await std::move(clearing);
    }
}

QCoro::Task<> forgetProductTable(std::shared_ptr<AppDatabase> database)
{
    auto clearing = database->productsDao().clearAll();
    co_await std::move(clearing);
}

const StoreScopedForget kProductRepositoryForget(ForgetStage::repositories, 20,
                                                 [](ProviderContainer *container, LifeToken) {
                                                     return forgetProductRepository(container);
                                                 });
const StoreScopedForget
    kProductTableForget(ForgetStage::localCopies, 10, [](ProviderContainer *container, LifeToken) {
        return forgetProductTable(container->read(databaseProvider));
    });

} // namespace

} // namespace kelvra
