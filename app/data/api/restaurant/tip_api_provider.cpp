#include "data/api/restaurant/tip_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<TipApi>> tipApiProvider(
    [](Ref &ref) { return std::make_shared<TipApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("tipApiProvider")});

} // namespace kelvra
