#pragma once
// The application's one offline preload over the repositories that own the local copies, and
// the function that runs it.

#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "services/offline_preload_service.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace kelvra {

// A catalogue downloaded whole less than this ago is this store's and recent enough: opening
// the register again does not download it again. A change of store clears it (and its time);
// the data synchronisation dialog downloads it whatever its age.
inline constexpr std::chrono::hours kOfflineCatalogueRefreshEvery{1};

extern const NotifierProvider<OfflinePreloadNotifier> offlinePreloadProvider;
// Runs preloadAllData and completes when it ends.
extern const Provider<std::function<QCoro::Task<>()>> triggerPreloadProvider;

} // namespace kelvra
