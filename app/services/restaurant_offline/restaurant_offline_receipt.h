#pragma once
// The guest check and the cash receipt of a local offline order, built on the device from the
// order and its offline sale record; the printer renders it like any receipt.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QString>

namespace kelvra {

// `check`: an unpaid guest check rather than a cash receipt. Throws
// RestaurantOfflineStateError "Offline receipt currency is missing." for an order without a
// currency.
ReceiptData restaurantOfflineReceipt(const RestaurantOrderModel &order, const Json &record,
                                     const QString &storeName, bool check);

} // namespace kelvra
