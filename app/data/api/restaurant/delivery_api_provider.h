#pragma once

#include "data/api/restaurant/delivery_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The delivery board's calls over the restaurant client.
extern const Provider<std::shared_ptr<DeliveryApi>> deliveryApiProvider;

} // namespace kelvra
