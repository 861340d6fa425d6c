#pragma once
// The collection repository over its calls; rebuilt with the retail client, forgotten with
// the store.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class CollectionsRepository;

extern const Provider<std::shared_ptr<CollectionsRepository>> collectionsRepositoryProvider;

} // namespace kelvra
