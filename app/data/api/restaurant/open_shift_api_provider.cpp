#include "data/api/restaurant/open_shift_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<OpenShiftApi>> openShiftApiProvider(
    [](Ref &ref) { return std::make_shared<OpenShiftApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("openShiftApiProvider")});

} // namespace kelvra
