#pragma once
// The retail backend's discount preview of a cart. The till keeps only the total discount;
// the rest of the answer is read with its JSON types enforced, so a misshapen answer is
// refused as a whole instead of giving a wrong total.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// One discount the server applied; every member optional. Read to check the answer's shape.
struct DiscountPreviewApplication {
    std::optional<QString> discountCodeId;
    std::optional<QString> code;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> target;
    // Whole cents, read once.
    std::optional<std::int64_t> amountCents;
    std::optional<QString> lineId;
    std::optional<Json> meta;

    // Throws RecordFormatException on a member of another type.
    static DiscountPreviewApplication fromJson(const Json &json);
};

struct DiscountPreviewTotals {
    // Whole cents, read once; 0 when absent.
    std::int64_t totalDiscountCents = 0;

    // "subtotal", "line_discount", "order_discount", "shipping_discount", "total_discount"
    // and "shipping" must each be a number when present.
    static DiscountPreviewTotals fromJson(const Json &json);
};

struct DiscountPreviewResult {
    DiscountPreviewTotals totals;

    // The preview object (the answer's "data"); entries of "applications" that are not
    // objects are skipped, and no "totals" gives a total discount of 0.
    static DiscountPreviewResult fromJson(const Json &json);
};

} // namespace kelvra
