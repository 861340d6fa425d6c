#pragma once
// The quotation a cart turns into: its customer (or a walk-in), the order discount, the note
// and the lines, dated today and valid for 30 days. Promotions, taxes, shipping and the
// fulfilment choice stay with the cart.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>

namespace kelvra {

class AuthState;
class CartState;

inline constexpr qint64 kQuotationValiditySeconds = 30LL * 24 * 60 * 60;

// The body posted to create the quotation, with `now` as the issue time.
Json quotationBodyFromCart(const CartState &cart, const QDateTime &now);

// Saving a cart as a quotation takes "quotations:write", or an administrator.
bool mayCreateQuotation(const AuthState &auth);

} // namespace kelvra
