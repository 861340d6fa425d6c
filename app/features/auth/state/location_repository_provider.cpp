#include "features/auth/state/location_repository_provider.h"

#include "services/connectivity_service.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "data/api/endpoints/pos_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/location_repository.h"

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

} // namespace kelvra
