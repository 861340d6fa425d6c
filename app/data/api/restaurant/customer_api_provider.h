#pragma once

#include "data/api/restaurant/customer_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The restaurant's customer book over the restaurant client.
extern const Provider<std::shared_ptr<CustomerApi>> customerApiProvider;

} // namespace kelvra
