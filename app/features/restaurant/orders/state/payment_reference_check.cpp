#include "features/restaurant/orders/state/payment_reference_check.h"

#include "foundation/utils/card_number.h"

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> paymentReferenceRefusal(const QString &reference)
{
    if (!looksLikeCardNumber(reference))
        return std::nullopt;
    return u"The reference looks like a card number. Enter the terminal's approval or "
           "transaction reference instead, never the card number."_s;
}

} // namespace kelvra
