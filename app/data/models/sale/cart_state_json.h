#pragma once
// The cart's map form, kept in the device cache ("persisted_cart"), in cart tabs and in an
// offline sale's cleared cart: camelCase keys, lines in their JSON form, no addresses.

#include "data/models/sale/cart_state.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

Json cartStateToMap(const CartState &state);
// Throws RecordFormatException on a value of the wrong type anywhere, and on a cart the
// holder would refuse (cartAmountProblem: a negative price, a quantity or amount out of range).
CartState cartStateFromMap(const Json &map);

// The request id a Complete of this cart was made under, kept with the cart (in
// "persisted_cart" and in a tab's snapshot, beside the cart map) from before the sale's first
// request until the sale is recorded, so a cart that comes back after a crash completes
// under the id of the sale it may already be. `sale` tells which sale the id belongs to (the
// checkout's fingerprint of the cart and its tenders).
struct CartSaleAttempt {
    QString requestId;
    QString sale;
    bool operator==(const CartSaleAttempt &) const = default;
};

// The map's "saleAttempt"; an attempt that cannot be read is none, the cart itself still
// loads.
std::optional<CartSaleAttempt> cartSaleAttemptFromMap(const Json &map);
// The cart map, with the attempt beside it when there is one.
Json cartMapWithAttempt(const CartState &state, const std::optional<CartSaleAttempt> &attempt);

// A snapshot (cart map with its sale attempt) read and written again in its clean form.
// Throws like cartStateFromMap.
Json cartSnapshotFromMap(const Json &map);

} // namespace kelvra
