#pragma once
// The one location repository, asking the connectivity service before each request. Wired
// here, above the services, since the repository itself sits below them.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class LocationRepository;

extern const Provider<std::shared_ptr<LocationRepository>> locationRepositoryProvider;

} // namespace kelvra
