#pragma once
// Where a list that shows orders opens one order's detail sheet. The orders feature puts its
// sheet here at start-up; without it the opener is empty and callers offer no way to open an
// order at all.

#include "data/models/order_model.h"
#include "foundation/state/provider.h"

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;

using OrderDetailsSheetOpener = std::function<void(QWidget *caller, const OrderModel &order)>;

extern const Provider<OrderDetailsSheetOpener> orderDetailsSheetOpenerProvider;

// What the feature registers: opens the sheet over `caller`'s window, reading the session,
// the store and the order's data from `container`.
using OrderDetailsSheetShow =
    std::function<void(ProviderContainer &container, QWidget *caller, const OrderModel &order)>;

// Made at static-initialisation time by the file that builds the sheet, for the program's life.
class OrderDetailsSheetRegistration {
public:
    explicit OrderDetailsSheetRegistration(OrderDetailsSheetShow show);
};

} // namespace kelvra
