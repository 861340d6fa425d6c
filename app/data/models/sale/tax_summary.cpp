#include "data/models/sale/tax_summary.h"

#include "foundation/utils/format/formatting.h"

namespace kelvra {

double TaxSummary::subtotal() const
{
    return centsToDouble(subtotalCents);
}

double TaxSummary::taxAmount() const
{
    return centsToDouble(taxCents);
}

double TaxSummary::total() const
{
    return centsToDouble(totalCents);
}

} // namespace kelvra
