#pragma once
// The one road an offline cash sale takes at the till: the engine records it (sale, lines,
// table and journal in one commit), and only then does the drawer open; the receipt is built
// on the device from the order and its journal record.

#include "data/models/restaurant/restaurant_order_model.h"

#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

// The completed order once the sale is committed; the engine's refusals pass through
// unchanged, and nothing has touched the drawer then. The drawer opens after the commit for
// the local order id as the operation; its problems end in the hardware notice.
QCoro::Task<RestaurantOrderModel> collectOfflineCash(ProviderContainer &container,
                                                     RestaurantOrderModel order, Money amount,
                                                     Money cashTendered, Money tipAmount);

// Prints the guest check (`check`) or the cash receipt of a local offline order on the
// receipt printer, under the selected store's name and receipt settings. The print never
// opens the drawer: that is the drawer service's, once per sale. False when the printer did
// not print (its error is in the printer's state); throws the engine's refusal when the order
// has no offline sale record.
QCoro::Task<bool> printOfflineReceipt(ProviderContainer &container, RestaurantOrderModel order,
                                      bool check);

} // namespace kelvra
