#pragma once
// The one product repository, over the retail product API, the local database and the
// connectivity service's online test. Wired here, above the services, since the repository
// itself sits below them. Rebuilt (with empty memory) when any of the three is.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class ProductRepository;

extern const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider;

} // namespace kelvra
