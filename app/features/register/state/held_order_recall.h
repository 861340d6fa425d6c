#pragma once
// Bringing a held order back into the cart, for the held orders sheet. The held order is
// deleted first (a server one by a DELETE that must succeed), and only then is the cart
// replaced, so a failed delete leaves both the cart and the list as they were. The lines,
// the note, the customer and the discount come back.

#include "data/repositories/held_orders_repository.h"

#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

// The customer is looked up by id through the customer repository (none when unknown). A
// "MANUAL:" code comes back as a manual discount; any other code with its amount, for the
// next discount preview to check again. `container` outlives the call.
QCoro::Task<> recallHeldOrder(ProviderContainer &container, HeldOrderData order);

} // namespace kelvra
