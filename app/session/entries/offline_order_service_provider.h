#pragma once
// The one offline sale writer, over the session and location repositories wired in their
// features. Wired here, above the services, since the writer itself sits below them.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class OfflineOrderService;

extern const Provider<std::shared_ptr<OfflineOrderService>> offlineOrderServiceProvider;

} // namespace kelvra
