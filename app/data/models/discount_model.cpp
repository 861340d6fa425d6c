#include "data/models/discount_model.h"

namespace kelvra {

bool DiscountModel::isPercentage() const
{
    return m_fields.type == QStringLiteral("percentage");
}

QString DiscountModel::displayValue() const
{
    return isPercentage() ? m_fields.value + QLatin1Char('%') : QLatin1Char('$') + m_fields.value;
}

ValidateDiscountResponse ValidateDiscountResponse::invalid(QString reason)
{
    return ValidateDiscountResponse(Fields{.valid = false, .reason = std::move(reason)});
}

ValidateDiscountResponse ValidateDiscountResponse::validWith(DiscountModel discount,
                                                             std::optional<QString> discountAmount)
{
    return ValidateDiscountResponse(Fields{.valid = true,
                                           .discount = std::move(discount),
                                           .discountAmount = std::move(discountAmount)});
}

KELVRA_DEFINE_RECORD_COPY(DiscountModel, KELVRA_DISCOUNT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(DiscountModel, KELVRA_DISCOUNT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(DiscountModel, KELVRA_DISCOUNT_MODEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ValidateDiscountResponse, KELVRA_VALIDATE_DISCOUNT_RESPONSE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ValidateDiscountResponse, KELVRA_VALIDATE_DISCOUNT_RESPONSE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ValidateDiscountResponse, KELVRA_VALIDATE_DISCOUNT_RESPONSE_FIELDS)

} // namespace kelvra
