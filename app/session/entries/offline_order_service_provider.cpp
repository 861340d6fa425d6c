#include "session/entries/offline_order_service_provider.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/location_repository.h"
#include "data/repositories/session_repository.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/sync/offline_order_service.h"
#include "session/entries/location_repository_provider.h"
#include "session/entries/session_repository_provider.h"

namespace kelvra {

const Provider<std::shared_ptr<OfflineOrderService>> offlineOrderServiceProvider(
    [](Ref &ref) {
        return std::make_shared<OfflineOrderService>(
            ref.watch(databaseProvider), ref.watch(sessionRepositoryProvider),
            ref.watch(locationRepositoryProvider), *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("offlineOrderServiceProvider")});

} // namespace kelvra
