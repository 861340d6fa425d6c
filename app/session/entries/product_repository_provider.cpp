#include "session/entries/product_repository_provider.h"

#include "data/api/endpoints/product_api.h"
#include "data/api/http_providers.h"
#include "data/local/daos/products_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/product_repository.h"
#include "foundation/constants/store_backend.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "session/session_context.h"

namespace kelvra {

namespace {

// Whose device catalogue the repository uses: no one's before a store is chosen, so nothing
// built then touches a store's catalogue.
std::optional<QString> productCatalogueOwnerOf(const SessionContext &session)
{
    const std::optional<StoreModel> &store = session.selectedStore();
    if (!store || store->id().isEmpty())
        return std::nullopt;
    return productCatalogueOwner(session.selectedStoreBackend().value_or(StoreBackend::retail),
                                 store->id());
}

} // namespace

QString productCatalogueOwner(StoreBackend backend, const QString &storeId)
{
    return storeBackendName(backend) + QLatin1Char(':') + storeId;
}

const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.watch(connectivityServiceProvider);
        std::optional<QString> owner =
            ref.watchSelect(sessionContextProvider, productCatalogueOwnerOf);
        return std::make_shared<ProductRepository>(
            ref.watch(productApiProvider), ref.watch(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider),
            ProductRepository::cancellableCodeLookup(ref.watch(apiClientProvider)),
            std::move(owner));
    },
    ProviderOptions{QStringLiteral("productRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// What a session held of the catalogue goes; the device catalogue stays for its store's next
// session (it is the store's, not the staff member's, and holds no secret), and another store
// finds it dropped. The collections' rows go whether or not the repository was built this run.
QCoro::Task<> forgetProductRepository(ProviderContainer *container)
{
    if (container->exists(productRepositoryProvider)) {
        auto clearing = container->read(productRepositoryProvider)->release();
        co_await std::move(clearing);
    } else {
        auto clearing = ProductRepository::removeSessionCopies(container->read(databaseProvider));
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
