#include "data/api/restaurant/time_off_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<TimeOffApi>> timeOffApiProvider(
    [](Ref &ref) { return std::make_shared<TimeOffApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("timeOffApiProvider")});

} // namespace kelvra
