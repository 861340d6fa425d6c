#pragma once

#include "data/api/endpoints/products_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The collection calls over the retail client.
extern const Provider<std::shared_ptr<ProductsApi>> productsApiProvider;

} // namespace kelvra
