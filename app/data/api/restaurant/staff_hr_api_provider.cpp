#include "data/api/restaurant/staff_hr_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<StaffHrApi>> staffHrApiProvider(
    [](Ref &ref) { return std::make_shared<StaffHrApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("staffHrApiProvider")});

} // namespace kelvra
