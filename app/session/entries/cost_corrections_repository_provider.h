#pragma once
// The cost corrections repository over the inventory calls; rebuilt with the retail client.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class CostCorrectionsRepository;

extern const Provider<std::shared_ptr<CostCorrectionsRepository>> costCorrectionsRepositoryProvider;

} // namespace kelvra
