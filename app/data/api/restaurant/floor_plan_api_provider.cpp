#include "data/api/restaurant/floor_plan_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<FloorPlanApi>> floorPlanApiProvider(
    [](Ref &ref) { return std::make_shared<FloorPlanApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("floorPlanApiProvider")});

} // namespace kelvra
