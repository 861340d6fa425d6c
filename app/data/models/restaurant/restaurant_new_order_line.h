#pragma once
// One line order entry adds to a restaurant order, as the order screen hands it to the order
// repository: the item, its quantity, its price of one in whole cents and its chosen options.

#include "data/models/money.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// A class with its own constructor: GCC 12 destroys an aggregate temporary inside a co_await
// twice.
struct RestaurantNewOrderLine {
    RestaurantNewOrderLine() {}

    QString menuItemId;
    QString menuItemName;
    std::int64_t quantity = 1;
    Money unitPrice;
    QList<OrderItemModifier> modifiers;
    std::optional<OrderItemCourseType> courseType;
    std::optional<QString> prepStationId;
    bool requiresKitchen = true;
    // On: an identical unsent line absorbs the quantity. Off: always a line of its own, and on a
    // server-owned order only when the server does not hold it already.
    bool syncToServer = true;
    // The add's "Idempotency-Key" and the line's local id; empty makes a new one.
    QString requestId;
};

} // namespace kelvra
