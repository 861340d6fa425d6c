#pragma once

#include "data/api/restaurant/analytics_v2_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The analytics calls over the restaurant client, made again with it.
extern const Provider<std::shared_ptr<AnalyticsV2Api>> analyticsV2ApiProvider;

} // namespace kelvra
