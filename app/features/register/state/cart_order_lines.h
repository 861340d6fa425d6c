#pragma once
// Cart lines turned into the records other parts of the system print or send. They sit with
// the cart because they read its lines; the records themselves live below this layer.

#include "data/models/order_line_item.h"
#include "data/models/sale/cart_state.h"

namespace kelvra {

// The line of the order-create request for one cart line: a custom line, a weighed line, a
// line sold by unit or a counted one, tried in that order.
OrderLineItem orderLineItemFromCartItem(const CartItem &item);

} // namespace kelvra
