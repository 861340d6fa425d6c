#pragma once
// The product import repository over its calls; rebuilt with the retail client, forgotten with
// the store.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class ProductImportRepository;

extern const Provider<std::shared_ptr<ProductImportRepository>> productImportRepositoryProvider;

} // namespace kelvra
