#pragma once
// What a recorded payment leaves of the order and whether its table is released: the order as
// paid (the server's copy, else the amounts moved on by the recorded amount), whether a balance
// keeps it open, and whether the server must still close it to free the table. No requests:
// the notifier asks for the close and shows the outcome.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/models/restaurant/restaurant_order_model.h"

namespace kelvra {

struct RestaurantPaymentRelease {
    RestaurantOrderModel paid;
    // A balance remains: the order stays on screen and nothing is closed.
    bool stillOpen = false;
    // Settled but not yet completed, closed or paid on the server.
    bool needsClose = false;
};

RestaurantPaymentRelease restaurantPaymentRelease(const RestaurantOrderModel &before,
                                                  const OrderPaymentResult &recorded);

// A split check with at least a cent still due.
bool restaurantCheckOwesMoney(const RestaurantOrderModel &check);

} // namespace kelvra
