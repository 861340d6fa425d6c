#pragma once
// What the service order details dialog is opened with, and the screen hook that opens it:
// the walk-in order's type, the store's country, the restaurant's delivery-area defaults, the
// details to start from, the chosen customer and the confirm button's words. The dialog
// answers with one map ("customer" plus the details) or nothing when cancelled. The struct
// itself is worked out without widgets, by the order screen's state.

#include "features/restaurant/orders/state/service_draft.h"
