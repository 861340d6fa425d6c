#pragma once
// Pricing a restaurant order on the device from a prepared pricing policy, without the
// server: tax by category, inclusive or exclusive, the service charge by order type, and the
// cent rounding every figure passes through.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>

namespace kelvra {

// An amount in the main unit in whole cents, halves away from zero on x × 100 in binary
// floating point: 1.005 gives 100, 0.125 gives 13 and -0.125 gives -13.
std::int64_t restaurantCents(double x);

// The order with subtotal, tax, tax label, tax-inclusive flag, service fee, total and amount
// due recomputed from `pricing` and each menu item's tax category ("standard", "alcohol",
// "exempt"); every other member kept. Voided and cancelled lines count for nothing. Throws
// FormatException for a malformed policy and RestaurantOfflineStateError for a line it cannot
// price.
RestaurantOrderModel priceOfflineRestaurantOrder(const RestaurantOrderModel &order,
                                                 const Json &pricing,
                                                 const QHash<QString, QString> &taxCategories);

} // namespace kelvra
