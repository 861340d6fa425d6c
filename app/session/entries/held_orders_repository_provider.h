#pragma once
// The one held-orders repository, asking the connectivity service before each request. Wired
// here, above the services, since the repository itself sits below them.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class HeldOrdersRepository;

// App-lifetime, store-scoped.
extern const Provider<std::shared_ptr<HeldOrdersRepository>> heldOrdersRepositoryProvider;

} // namespace kelvra
