#include "features/orders/state/order_payment_rules.h"

#include "features/orders/state/order_detail_model.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

using namespace Qt::StringLiterals;

namespace kelvra {
ExcessSettlementOptions excessSettlementOptions(const ExcessSettlementPreview &preview)
{
    const std::optional<PendingExcessSettlement> &pending = preview.pending();
    const bool pendingOriginal =
        pending && pending->method == QLatin1String(kSettleToOriginalPayment);
    ExcessSettlementOptions options;
    QList<ExcessSettlementAllocation> allocations;
    if (pendingOriginal) {
        options.originalPayment.available = true;
        allocations = pending->allocations;
    } else {
        options.originalPayment = {preview.originalPayment().available,
                                   preview.originalPayment().reason};
        allocations = preview.originalPayment().allocations;
    }
    options.storeCredit = {preview.storeCredit().available, preview.storeCredit().reason};
    for (const ExcessSettlementAllocation &allocation : allocations) {
        options.allocations.append(allocation);
        if (allocation.isManual)
            options.needsManualStep = true;
    }
    return options;
}

QString excessSettlementMoney(const QString &currencyCode, std::int64_t cents)
{
    return currencyCode + u' ' + formatAmountCents(cents);
}

QString excessSettlementOutcomeMessage(const ExcessSettlementRecord &record)
{
    if (record.status == u"pending"_s)
        return u"Refund submitted and pending gateway confirmation"_s;
    if (record.method == QLatin1String(kSettleAsStoreCredit))
        return u"Excess payment issued as store credit"_s;
    return u"Refund recorded to original payment methods"_s;
}

} // namespace kelvra
