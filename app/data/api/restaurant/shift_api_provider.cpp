#include "data/api/restaurant/shift_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<ShiftApi>> shiftApiProvider(
    [](Ref &ref) { return std::make_shared<ShiftApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("shiftApiProvider")});

} // namespace kelvra
