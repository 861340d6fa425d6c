#include "features/checkout/state/offline_order_service_provider.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/location_repository.h"
#include "data/repositories/session_repository.h"
#include "features/auth/state/location_repository_provider.h"
#include "features/sessions/state/session_repository_provider.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/sync/offline_order_service.h"

namespace kelvra {

const Provider<std::shared_ptr<OfflineOrderService>> offlineOrderServiceProvider(
    [](Ref &ref) {
        return std::make_shared<OfflineOrderService>(
            ref.watch(databaseProvider), ref.watch(sessionRepositoryProvider),
            ref.watch(locationRepositoryProvider), *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("offlineOrderServiceProvider")});

} // namespace kelvra
