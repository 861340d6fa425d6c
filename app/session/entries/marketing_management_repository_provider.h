#pragma once
// The one discount and gift card administration repository of the signed-in store, over the
// retail client.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class MarketingManagementRepository;

extern const Provider<std::shared_ptr<MarketingManagementRepository>>
    marketingManagementRepositoryProvider;

} // namespace kelvra
