#pragma once
// The one outbox replay of the application, wired to the session, the connectivity service,
// the retail APIs and the local database. The root view reads it once at start so the replay
// lives as long as the application.

#include "foundation/state/provider.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

class RestaurantOfflineSync;
class SyncEngine;

extern const Provider<std::shared_ptr<SyncEngine>> syncEngineProvider;
// Runs syncNow and completes when it returns (at once while a run is already working).
extern const Provider<std::function<QCoro::Task<>()>> triggerSyncProvider;
// The restaurant store's replay: the session's offline cash engine.
extern const Provider<std::shared_ptr<RestaurantOfflineSync>> restaurantOfflineSyncProvider;

} // namespace kelvra
