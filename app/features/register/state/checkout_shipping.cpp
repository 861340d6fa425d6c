#include "features/register/state/checkout_shipping.h"

#include "data/api/endpoints/shipping_api.h"
#include "foundation/state/provider_container.h"

#include <memory>

namespace kelvra {

QCoro::Task<QList<ShippingZone>> checkoutShippingZones(ProviderContainer &container)
{
    const std::shared_ptr<ShippingApi> api = container.read(shippingApiProvider);
    co_return co_await api->listZonesWithRates();
}

} // namespace kelvra
