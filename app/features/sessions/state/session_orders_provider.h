#pragma once
// The orders taken in one till session, for its detail page: the first 25 as the backend
// orders them. Dropped when no page watches it.

#include "data/models/order_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

inline constexpr int kSessionOrdersPageSize = 25;

extern const Family<QString, FutureProvider<QList<OrderModel>>> sessionOrdersProvider;

} // namespace kelvra
