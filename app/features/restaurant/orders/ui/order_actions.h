#pragma once
// The actions on the whole check of the open order: the "Order actions" sheet and its cancel,
// split, transfer, tip and discount dialogs, the customer display settings opened from the
// order, and the order shown on the customer display on every change. Money-changing actions
// wait for the server's answer and say what happened; nothing is done once the screen has gone.

#include "data/models/restaurant/restaurant_order_model.h"

#include <optional>

namespace kelvra {

class TableOrderScreen;

void showOrderActions(TableOrderScreen &screen);
void openOrderCustomerDisplaySettings(TableOrderScreen &screen);
void publishOrderToCustomerDisplay(TableOrderScreen &screen,
                                   const std::optional<RestaurantOrderModel> &order);

} // namespace kelvra
