#pragma once
// A discount the retail backend approved for the sale (a code, or a custom discount entered
// on the till), and the answer of a validation. Built only by the discount repository's two
// validations; written to JSON with every key, absent values as null.

#include "data/models/location_model.h" // field::TruncatedOptionalInt
#include "data/models/record_fields.h"

#include <optional>

namespace kelvra {

#define KELVRA_DISCOUNT_MODEL_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(code, "code", field::Text)                                                                   \
    X(type, "type", field::Text)                                                                   \
    X(value, "value", field::Text)                                                                 \
    X(appliesTo, "applies_to", field::OptionalText)                                                \
    X(minimumPurchase, "minimum_purchase", field::OptionalText)                                    \
    X(usageLimit, "usage_limit", field::TruncatedOptionalInt)                                      \
    X(usageCount, "usage_count", field::TruncatedOptionalInt)                                      \
    X(startsAt, "starts_at", field::DateTime)                                                      \
    X(endsAt, "ends_at", field::DateTime)                                                          \
    X(status, "status", field::Text)

class DiscountModel {
public:
    KELVRA_RECORD_MEMBERS(DiscountModel, KELVRA_DISCOUNT_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(DiscountModel)
    Json toJson() const;

    // "percentage"; any other type is an amount.
    bool isPercentage() const;
    // "10%" for a percentage, "$5" for an amount.
    QString displayValue() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(DiscountModel)

#define KELVRA_VALIDATE_DISCOUNT_RESPONSE_FIELDS(X)                                                \
    X(valid, "valid", field::Flag)                                                                 \
    X(discount, "discount", field::OptionalRecord<DiscountModel>)                                  \
    X(discountAmount, "discount_amount", field::OptionalText)                                      \
    X(reason, "reason", field::OptionalText)

// Valid: a discount, and its amount when the server sent one. Invalid: a reason only.
class ValidateDiscountResponse {
public:
    KELVRA_RECORD_MEMBERS(ValidateDiscountResponse, KELVRA_VALIDATE_DISCOUNT_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(ValidateDiscountResponse)
    Json toJson() const;

    static ValidateDiscountResponse invalid(QString reason);
    static ValidateDiscountResponse validWith(DiscountModel discount,
                                              std::optional<QString> discountAmount);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ValidateDiscountResponse)

} // namespace kelvra
