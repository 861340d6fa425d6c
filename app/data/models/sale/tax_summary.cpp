#include "data/models/sale/tax_summary.h"

namespace kelvra {

Money TaxSummary::subtotal(const QString &currency) const
{
    return Money::fromCents(subtotalCents, currency);
}

Money TaxSummary::taxAmount(const QString &currency) const
{
    return Money::fromCents(taxCents, currency);
}

Money TaxSummary::total(const QString &currency) const
{
    return Money::fromCents(totalCents, currency);
}

} // namespace kelvra
