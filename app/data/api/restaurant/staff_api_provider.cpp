#include "data/api/restaurant/staff_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<StaffApi>> staffApiProvider(
    [](Ref &ref) { return std::make_shared<StaffApi>(ref.read(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("staffApiProvider")});

} // namespace kelvra
