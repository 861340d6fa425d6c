#include "data/api/restaurant/payment_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<PaymentApi>> paymentApiProvider(
    [](Ref &ref) { return std::make_shared<PaymentApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("paymentApiProvider")});

} // namespace kelvra
