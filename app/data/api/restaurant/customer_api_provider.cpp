#include "data/api/restaurant/customer_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<CustomerApi>> customerApiProvider(
    [](Ref &ref) { return std::make_shared<CustomerApi>(ref.read(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("customerApiProvider")});

} // namespace kelvra
