#pragma once
// Outbox rows the replay gave up on, for the sync status dialog: their live count and the
// action that puts them back in line and replays at once.

#include "foundation/state/provider.h"
#include "foundation/state/stream_provider.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

namespace kelvra {

// Failed outbox rows of every kind and store, now and after every change of the outbox.
extern const StreamProvider<std::int64_t> failedSyncCountProvider;
// Every failed row back to pending with its attempts renewed, then one replay.
extern const Provider<std::function<QCoro::Task<>()>> retryFailedSyncProvider;

} // namespace kelvra
