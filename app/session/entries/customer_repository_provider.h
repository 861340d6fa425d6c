#pragma once
// The one customer repository, asking the connectivity service before each request. Wired
// here, above the services, since the repository itself sits below them. Store-scoped: the
// clear-all empties it and discards it.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class CustomerRepository;

extern const Provider<std::shared_ptr<CustomerRepository>> customerRepositoryProvider;

} // namespace kelvra
