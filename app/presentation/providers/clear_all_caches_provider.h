#pragma once
// The clear-all: forgets everything that belongs to the previous store or user (caches,
// store-scoped keys, the cart, the selected location, every state-container entry tagged
// kStoreScopedTag) while the device settings, the outbox and offline sales stay.

#include "core/state/provider.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// Tag an entry with this (ProviderOptions::tags) to have the clear-all discard it.
inline constexpr auto kStoreScopedTag = "store";

// Stops at the first failing step and raises it; steps already done stay done.
using ClearAllCaches = std::function<QCoro::Task<>()>;

extern const Provider<ClearAllCaches> clearAllCachesProvider;

} // namespace kelvra
