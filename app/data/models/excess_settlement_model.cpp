#include "data/models/excess_settlement_model.h"

#include "data/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> excessSettlementText(const Json &data, const char *key)
{
    const Json &value = json::member(data, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

QList<ExcessSettlementAllocation> excessSettlementAllocations(const Json &list)
{
    QList<ExcessSettlementAllocation> out;
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (!entry.is_object())
            continue;
        const Json &gateway = json::member(entry, "gateway");
        const Json &amount = json::member(entry, "amount");
        out.append({gateway.is_null() ? u"Payment"_s : json::textOf(gateway),
                    amount.is_number()
                        ? field::LenientAmount::read(amount, u"excess settlement allocation"_s)
                        : 0,
                    gateway != "stripe"});
    }
    return out;
}

ExcessSettlementChoice excessSettlementChoice(const Json &data)
{
    ExcessSettlementChoice choice;
    choice.available = json::member(data, "available") == true;
    if (std::optional<QString> reason = excessSettlementText(data, "reason");
        reason && !reason->isEmpty())
        choice.reason = std::move(reason);
    choice.allocations = excessSettlementAllocations(json::member(data, "allocations"));
    return choice;
}

} // namespace

ExcessSettlementPreview ExcessSettlementPreview::fromJson(const Json &data)
{
    ExcessSettlementPreview preview;
    preview.m_amountCents =
        field::LenientAmount::read(json::member(data, "amount"), u"excess settlement amount"_s);
    if (const Json &original = json::member(data, "original_payment"); original.is_object())
        preview.m_originalPayment = excessSettlementChoice(original);
    if (const Json &credit = json::member(data, "store_credit"); credit.is_object())
        preview.m_storeCredit = excessSettlementChoice(credit);
    if (const Json &pending = json::member(data, "pending_settlement"); pending.is_object()) {
        PendingExcessSettlement attempt;
        attempt.idempotencyKey = json::toQString(json::member(pending, "idempotency_key"));
        if (const Json &method = json::member(pending, "method"); method.is_string())
            attempt.method = json::toQString(method);
        attempt.allocations = excessSettlementAllocations(json::member(pending, "allocations"));
        preview.m_pending = std::move(attempt);
    }
    return preview;
}

ExcessSettlementRecord ExcessSettlementRecord::fromJson(const Json &data)
{
    return {excessSettlementText(data, "status"), excessSettlementText(data, "method")};
}

} // namespace kelvra
