// A saved cart (the device cache's "persisted_cart" and the cart tabs' snapshots; its lines
// carry what the server sent, their free-form properties among them): read, summed, its lines
// compared and hashed, and written again.

#include "data/models/sale/cart_state.h"
#include "features/cart/state/cart_provider.h"
#include "fuzz/fuzz_answer.h"

#include <QtCore/QHash>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json map = fuzz::fuzzAnswer(data, size);
    fuzz::readOrRefuse([&] {
        const CartState cart = cartStateFromMap(map);
        (void)cart.totalItems();
        (void)cart.totalDiscountCents();
        (void)cart.taxAmountCents();
        (void)cart.totalCents();
        for (const CartItem &line : cart.items()) {
            if (line.properties()) {
                (void)line.properties()->hash();
                (void)line.properties()->toString();
            }
            (void)line.displayQuantity();
            (void)line.maxCartQuantity();
            (void)line.toOrderLinePayload(true);
        }
        (void)qHash(cart);
        (void)json::dump(cartStateToMap(cart));
    });
    fuzz::readOrRefuse([&] { (void)cartSnapshotFromMap(map); });
    return 0;
}
