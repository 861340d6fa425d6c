#pragma once
// The clear-all: forgets everything that belongs to the previous store or user (caches,
// store-scoped keys, the cart, the selected location, every state-container entry tagged
// kStoreScopedTag) while the device settings, the outbox and offline sales stay. What is
// forgotten is what the owners registered (StoreScopedForget), stage by stage.

#include "foundation/state/provider.h"
#include "foundation/state/store_scoped_tag.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// Stops at the first failing step and raises it; steps already done stay done.
using ClearAllCaches = std::function<QCoro::Task<>()>;

extern const Provider<ClearAllCaches> clearAllCachesProvider;

} // namespace kelvra
