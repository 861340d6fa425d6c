#include "data/api/restaurant/time_clock_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<TimeClockApi>> timeClockApiProvider(
    [](Ref &ref) { return std::make_shared<TimeClockApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("timeClockApiProvider")});

} // namespace kelvra
