#pragma once
// The selected location's stock as the stock views read it, and the refresh that reloads it
// from the server after sales reached it.

#include "data/models/inventory_level_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// Empty while no location is selected.
extern const FutureProvider<QList<InventoryLevel>> locationInventoryProvider;
// Forgets the selected location's stock held in memory, reloads it from the server past the
// cache and makes the stock views reload; nothing without a selected location.
extern const Provider<std::function<QCoro::Task<>()>> refreshInventoryProvider;

} // namespace kelvra
