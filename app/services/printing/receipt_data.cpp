#include "services/printing/receipt_data.h"

#include <cmath>

namespace kelvra {

QString ReceiptItem::displayName() const
{
    const std::optional<QString> &variant = m_fields.variantTitle;
    if (!variant || variant->isEmpty() || *variant == u"Default Title")
        return m_fields.title;
    return m_fields.title + QStringLiteral(" - ") + *variant;
}

QString ReceiptItem::quantityDisplay() const
{
    const double quantity = m_fields.quantity;
    const bool fractional = std::isfinite(quantity) && quantity != std::trunc(quantity);
    return QString::number(quantity, 'f', fractional ? 3 : 0);
}

KELVRA_DEFINE_RECORD_COPY(ReceiptItem, KELVRA_RECEIPT_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_COPY(ReceiptData, KELVRA_RECEIPT_DATA_FIELDS)

} // namespace kelvra
