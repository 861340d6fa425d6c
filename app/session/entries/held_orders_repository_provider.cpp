#include "session/entries/held_orders_repository_provider.h"

#include "data/api/endpoints/pos_api.h"
#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/held_orders_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<HeldOrdersRepository>> heldOrdersRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.read(connectivityServiceProvider);
        return std::make_shared<HeldOrdersRepository>(
            ref.watch(posApiProvider), ref.read(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("heldOrdersRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

const StoreScopedForget kHeldOrdersForget(ForgetStage::localCopies, 90,
                                          forgetCacheEntry(cache_keys::heldOrders));

} // namespace

} // namespace kelvra
