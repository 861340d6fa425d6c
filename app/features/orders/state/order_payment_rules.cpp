#include "features/orders/state/order_payment_rules.h"

#include "features/orders/state/order_detail_model.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

ExcessSettlementOption excessSettlementOption(const Json &data)
{
    ExcessSettlementOption option;
    option.available = json::member(data, "available") == true;
    const Json &reason = json::member(data, "reason");
    if (!reason.is_null()) {
        const QString text = json::textOf(reason);
        if (!text.isEmpty())
            option.reason = text;
    }
    return option;
}

} // namespace

ExcessSettlementOptions excessSettlementOptions(const Json &preview, const Json &pending)
{
    const bool pendingOriginal =
        pending.is_object() && json::member(pending, "method") == kSettleToOriginalPayment;
    Json original = Json::object();
    if (pendingOriginal) {
        original["available"] = true;
        original["allocations"] = json::member(pending, "allocations");
    } else if (const Json &data = json::member(preview, "original_payment"); data.is_object()) {
        original = data;
    }
    ExcessSettlementOptions options;
    options.originalPayment = excessSettlementOption(original);
    options.storeCredit = excessSettlementOption(json::member(preview, "store_credit"));
    const Json &allocations = json::member(original, "allocations");
    if (allocations.is_array()) {
        for (const Json &entry : allocations) {
            if (!entry.is_object())
                continue;
            const Json &gateway = json::member(entry, "gateway");
            options.allocations.append({gateway.is_null() ? u"Payment"_s : json::textOf(gateway),
                                        json::member(entry, "amount")});
            if (gateway != "stripe")
                options.needsManualStep = true;
        }
    }
    return options;
}

QString excessSettlementMoney(const QString &currencyCode, const Json &value)
{
    return currencyCode + u' ' + formatAmount(insuranceAmount(value));
}

QString excessSettlementOutcomeMessage(const Json &record)
{
    if (json::member(record, "status") == "pending")
        return u"Refund submitted and pending gateway confirmation"_s;
    if (json::member(record, "method") == kSettleAsStoreCredit)
        return u"Excess payment issued as store credit"_s;
    return u"Refund recorded to original payment methods"_s;
}

std::optional<QString> insurerPaymentAmountError(const QString &text, double outstanding)
{
    const std::optional<qint64> cents = parseMoneyToCents(text.trimmed());
    if (!cents || *cents <= 0)
        return u"Enter a valid amount"_s;
    if (*cents > toCents(outstanding))
        return u"Amount exceeds the outstanding balance"_s;
    return std::nullopt;
}

} // namespace kelvra
