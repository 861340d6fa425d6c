#include "data/models/insurer_payment_amount.h"

#include "foundation/utils/format/parsing.h"

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<qint64> insurerPaymentCents(const QString &text)
{
    return readTypedDecimal(text, typedMoneyRule()).scaled;
}

std::optional<QString> insurerPaymentAmountError(const QString &text, const Money &outstanding)
{
    const std::optional<qint64> cents = insurerPaymentCents(text);
    if (!cents || *cents <= 0)
        return u"Enter a valid amount"_s;
    if (*cents > outstanding.cents())
        return u"Amount exceeds the outstanding balance"_s;
    return std::nullopt;
}

} // namespace kelvra
