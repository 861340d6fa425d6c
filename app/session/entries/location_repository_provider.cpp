#include "session/entries/location_repository_provider.h"

#include "data/api/endpoints/pos_api.h"
#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/location_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<LocationRepository>> locationRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.read(connectivityServiceProvider);
        return std::make_shared<LocationRepository>(
            [connectivity] { return connectivity && connectivity->isOnline(); },
            ref.read(databaseProvider), ref.read(posApiProvider), *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("locationRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

const StoreScopedForget
    kLocationRepositoryForget(ForgetStage::repositories, 40,
                              [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                  if (container->exists(locationRepositoryProvider))
                                      container->read(locationRepositoryProvider)->clearCache();
                                  co_return;
                              });
const StoreScopedForget kLocationCacheForget(ForgetStage::localCopies, 30,
                                             forgetCacheEntry(cache_keys::locations));
const StoreScopedForget
    kInventoryCacheForget(ForgetStage::localCopies, 50,
                          forgetCacheEntriesByPrefix(cache_keys::inventoryPrefix));

} // namespace

} // namespace kelvra
