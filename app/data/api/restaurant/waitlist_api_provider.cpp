#include "data/api/restaurant/waitlist_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<WaitlistApi>> waitlistApiProvider(
    [](Ref &ref) { return std::make_shared<WaitlistApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("waitlistApiProvider")});

} // namespace kelvra
