#pragma once
// Where a list that shows orders opens one order's detail sheet. Empty until the order
// sheet exists: callers then offer no way to open an order at all.

#include "data/models/order_model.h"
#include "foundation/state/provider.h"

#include <functional>

class QWidget;

namespace kelvra {

using OrderDetailsSheetOpener = std::function<void(QWidget *caller, const OrderModel &order)>;

extern const Provider<OrderDetailsSheetOpener> orderDetailsSheetOpenerProvider;

} // namespace kelvra
