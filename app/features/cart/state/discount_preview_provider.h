#pragma once
// The server's discount preview of the sale on the till, kept current as the cart changes,
// and the split of the sale's discounts into the till's own (manual) part and the server's
// (automatic) part that the checkout total subtracts.

#include "data/models/discount_preview_model.h"
#include "data/models/sale/cart_state.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <optional>

namespace kelvra {

// One line as the preview reads it. Line discounts are the till's business and stay out.
Json discountPreviewItemPayload(const CartItem &item);

// Rebuilt on every cart change and on the automatic-discount switch. Nothing for an empty
// cart or when the server fails or answers something unusable; a run overtaken by a newer
// one is aborted and its answer dropped. While a run is under way the previous result stays.
extern const FutureProvider<std::optional<DiscountPreviewResult>> discountPreviewProvider;

struct EffectiveDiscountSummary {
    std::int64_t manualDiscountCents = 0;
    std::int64_t automaticDiscountCents = 0;
    bool isLoading = false;

    bool hasDiscount() const;
    bool operator==(const EffectiveDiscountSummary &) const = default;
};

// Without a preview the cart's own discounts (lines and order discount, code or manual) all
// count as manual. With one, a code's amount is left to the server's total, so only the line
// discounts and a manual order discount count on the till.
EffectiveDiscountSummary effectiveDiscountSummaryOf(const CartState &cart,
                                                    const DiscountPreviewResult *preview,
                                                    bool previewLoading);

extern const Provider<EffectiveDiscountSummary> effectiveDiscountSummaryProvider;

} // namespace kelvra
