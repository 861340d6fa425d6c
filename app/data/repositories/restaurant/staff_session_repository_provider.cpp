#include "data/repositories/restaurant/staff_session_repository_provider.h"

#include "data/api/restaurant/staff_api_provider.h"
#include "foundation/state/ref.h"
#include "storage/secure_storage_provider.h"

namespace kelvra {

const Provider<std::shared_ptr<RestaurantStaffSessionRepository>>
    restaurantStaffSessionRepositoryProvider(
        [](Ref &ref) {
            return std::make_shared<RestaurantStaffSessionRepository>(
                ref.read(staffApiProvider), ref.read(secureStorageProvider));
        },
        ProviderOptions{QStringLiteral("restaurantStaffSessionRepositoryProvider")});

} // namespace kelvra
