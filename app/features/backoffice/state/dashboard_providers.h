#pragma once
// The back-office dashboard entries: its API, its repository, one auto-disposed entry per
// period, and the loading of an order the dashboard lists. All are tagged store-scoped, so the
// clear-all discards them.

#include "data/api/endpoints/analytics_api.h"
#include "data/models/dashboard/dashboard_range.h"
#include "data/models/dashboard/dashboard_snapshot.h"
#include "data/models/order_model.h"
#include "data/repositories/analytics_repository.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

extern const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider;
extern const Provider<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider;
extern const Family<DashboardRange, FutureProvider<DashboardSnapshot>> dashboardProvider;

// One order of the dashboard's lists, by its id as one path segment: none when the server
// has no such order. An empty id sends nothing and gives none. Failures are the client's.
using DashboardOrderLoader = std::function<QCoro::Task<std::optional<OrderModel>>(QString id)>;
extern const Provider<DashboardOrderLoader> dashboardOrderLoaderProvider;

} // namespace kelvra
