#include "features/customers/state/customer_repository_provider.h"

#include "services/connectivity_service.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "data/api/endpoints/customers_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/customer_repository.h"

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

} // namespace kelvra
