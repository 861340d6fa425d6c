#pragma once

#include "data/api/restaurant/labor_compliance_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Labour-compliance calls over the restaurant client.
extern const Provider<std::shared_ptr<LaborComplianceApi>> laborComplianceApiProvider;

} // namespace kelvra
