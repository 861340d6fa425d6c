#pragma once
// What the order screen's customer row shows: whom the order is for (the order's customer or
// guest, else the customer and contact chosen before the order exists), and whether its
// buttons act.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "features/restaurant/orders/state/service_order_details.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class OrderEntryState;

struct RestaurantCustomerRowFacts {
    std::optional<QString> linkedCustomerId;
    QString title;
    std::optional<QString> subtitle;
    bool enabled = false;
    // "Select customer" or "Change customer".
    QString selectTooltip;
    bool showsRemove = false;
};

RestaurantCustomerRowFacts restaurantCustomerRowFacts(const OrderEntryState &state);

// The walk-in contact with the chosen customer's name, phone and e-mail; the other keys stay.
ServiceOrderDetails serviceDetailsWithCustomer(ServiceOrderDetails details,
                                               const RestaurantCustomerRecord &customer);

} // namespace kelvra
