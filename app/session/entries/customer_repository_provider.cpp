#include "session/entries/customer_repository_provider.h"

#include "data/api/endpoints/customers_api.h"
#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/customers_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/customer_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<CustomerRepository>> customerRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.read(connectivityServiceProvider);
        return std::make_shared<CustomerRepository>(
            ref.read(customersApiProvider), ref.read(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("customerRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The repository's memory and its "customers" entry.
QCoro::Task<> forgetCustomerRepository(ProviderContainer *container)
{
    if (!container->exists(customerRepositoryProvider))
        co_return;
    auto clearing = container->read(customerRepositoryProvider)->clearCache();
    co_await std::move(clearing);
}

QCoro::Task<> forgetCustomerTable(std::shared_ptr<AppDatabase> database)
{
    auto clearing = database->customersDao().clearAll();
    co_await std::move(clearing);
}

const StoreScopedForget kCustomerRepositoryForget(ForgetStage::repositories, 30,
                                                  [](ProviderContainer *container, LifeToken) {
                                                      return forgetCustomerRepository(container);
                                                  });
const StoreScopedForget
    kCustomerTableForget(ForgetStage::localCopies, 20, [](ProviderContainer *container, LifeToken) {
        return forgetCustomerTable(container->read(databaseProvider));
    });
const StoreScopedForget kCustomerCacheForget(ForgetStage::localCopies, 40,
                                             forgetCacheEntry(cache_keys::customers));

} // namespace

} // namespace kelvra
