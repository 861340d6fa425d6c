#pragma once
// The application's one offline preload over the repositories that own the local copies, and
// the function that runs it.

#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "services/offline_preload_service.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

extern const NotifierProvider<OfflinePreloadNotifier> offlinePreloadProvider;
// Runs preloadAllData and completes when it ends.
extern const Provider<std::function<QCoro::Task<>()>> triggerPreloadProvider;

} // namespace kelvra
