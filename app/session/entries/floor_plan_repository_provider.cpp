#include "session/entries/floor_plan_repository_provider.h"

#include "data/api/restaurant/floor_plan_api_provider.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<FloorPlanRepository>> floorPlanRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.read(connectivityServiceProvider);
        return std::make_shared<FloorPlanRepository>(
            ref.read(floorPlanApiProvider), ref.read(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("floorPlanRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The memory plans and tables carry no restaurant id: whoever still holds this instance must
// not see them after the store changed. The device's rows stay, keyed by restaurant.
QCoro::Task<> forgetFloorPlanRepository(ProviderContainer *container)
{
    if (container->exists(floorPlanRepositoryProvider))
        container->read(floorPlanRepositoryProvider)->clearCache();
    co_return;
}

const StoreScopedForget kFloorPlanRepositoryForget(ForgetStage::repositories, 30,
                                                   [](ProviderContainer *container, LifeToken) {
                                                       return forgetFloorPlanRepository(container);
                                                   });

} // namespace

} // namespace kelvra
