#pragma once
// The back-office dashboard entries: its API and one auto-disposed entry per period, tagged
// store-scoped so the clear-all discards them.

#include "data/api/endpoints/analytics_api.h"
#include "data/models/dashboard/dashboard_range.h"
#include "data/models/dashboard/dashboard_snapshot.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider;
extern const Family<DashboardRange, FutureProvider<DashboardSnapshot>> dashboardProvider;

} // namespace kelvra
