#include "session/entries/menu_repository_provider.h"

#include "data/api/restaurant/menu_api_provider.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<MenuRepository>> menuRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.read(connectivityServiceProvider);
        return std::make_shared<MenuRepository>(
            ref.read(menuApiProvider), ref.read(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("menuRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The memory menus carry no store id: they must not outlive the store they were read for.
// The local tables and cache entries stay, keyed by store.
QCoro::Task<> forgetMenuRepository(ProviderContainer *container)
{
    if (container->exists(menuRepositoryProvider))
        container->read(menuRepositoryProvider)->clearCache();
    co_return;
}

const StoreScopedForget kMenuRepositoryForget(ForgetStage::repositories, 30,
                                              [](ProviderContainer *container, LifeToken) {
                                                  return forgetMenuRepository(container);
                                              });

} // namespace

} // namespace kelvra
