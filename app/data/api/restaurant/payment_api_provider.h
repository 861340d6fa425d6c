#pragma once

#include "data/api/restaurant/payment_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The payment client over the restaurant client; rebuilt only with it.
extern const Provider<std::shared_ptr<PaymentApi>> paymentApiProvider;

} // namespace kelvra
