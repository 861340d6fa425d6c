#include "features/register/ui/payment_figures.h"

#include "data/models/sale/cart_state.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

qint64 paymentGiftCardCents(const CheckoutModel &model)
{
    return model.appliedGiftCard() ? model.appliedGiftCard()->amount.cents() : 0;
}

qint64 paymentStoreCreditCents(const CheckoutModel &model)
{
    return model.appliedStoreCredit() ? model.appliedStoreCredit()->amount.cents() : 0;
}

} // namespace

QString paymentMoney(qint64 cents, const QString &currency)
{
    return formatMoneyCents(cents, currency);
}

QString paymentDeduction(qint64 cents, const QString &currency)
{
    return u"-"_s + formatMoneyCents(cents, currency);
}

QString paymentAddition(qint64 cents, const QString &currency)
{
    return u"+"_s + formatMoneyCents(cents, currency);
}

QList<PaymentSummaryRow> paymentSummaryRows(const PaymentSummaryInput &input, bool compact)
{
    const QString &currency = input.currency;
    const CheckoutModel &model = input.model;
    QList<PaymentSummaryRow> rows;
    rows.append({u"subtotal"_s, u"Subtotal"_s, paymentMoney(input.cart.subtotalCents(), currency)});
    const qint64 discount =
        addCents(input.discounts.manualDiscountCents, input.discounts.automaticDiscountCents);
    if (discount > 0)
        rows.append({u"discount"_s, u"Discount"_s, paymentDeduction(discount, currency),
                     PaymentRowTone::discount});
    rows.append({u"tax"_s, input.tax.taxLabel, paymentMoney(input.tax.taxCents, currency)});
    if (const std::optional<SelectedShippingMethod> &shipping = input.cart.shippingMethod()) {
        const qint64 price = shipping->priceCents();
        if (price > 0)
            rows.append({u"shipping"_s, u"Shipping ("_s + shipping->title() + u")"_s,
                         paymentMoney(price, currency)});
    }
    if (const std::optional<AppliedGiftCard> &card = model.appliedGiftCard())
        rows.append({u"giftCard"_s,
                     compact ? u"Gift Card"_s : u"Gift Card ("_s + card->code + u")"_s,
                     paymentDeduction(card->amount.cents(), currency), PaymentRowTone::deduction});
    if (model.appliedStoreCredit())
        rows.append({u"storeCredit"_s, u"Store Credit"_s,
                     paymentDeduction(paymentStoreCreditCents(model), currency),
                     PaymentRowTone::deduction});
    if (model.loyaltyRedemption()) {
        QString label = u"Loyalty Reward"_s;
        if (!compact && input.loyaltyRewardName)
            label = u"Loyalty ("_s + *input.loyaltyRewardName + u")"_s;
        rows.append({u"loyalty"_s, label,
                     paymentDeduction(model.loyaltyRedemptionCents(), currency),
                     PaymentRowTone::deduction});
    }
    const qint64 tip = model.tipCents();
    if (tip > 0) {
        QString label = u"Tip"_s;
        if (!compact && model.tipPercentage())
            label = u"Tip (%1%)"_s.arg(*model.tipPercentage());
        rows.append({u"tip"_s, label, paymentAddition(tip, currency), PaymentRowTone::addition});
    }
    return rows;
}

QList<PaymentSummaryRow> paymentWideTotals(const PaymentSummaryInput &input)
{
    const CheckoutModel &model = input.model;
    const bool hasTip = model.tipCents() > 0;
    QList<PaymentSummaryRow> rows;
    rows.append({u"total"_s, hasTip ? u"Subtotal"_s : u"Total"_s,
                 paymentMoney(input.tax.totalCents, input.currency)});
    if (hasTip)
        rows.append({u"totalWithTip"_s, u"Total with Tip"_s,
                     paymentMoney(model.orderTotalWithTipCents(), input.currency)});
    if (hasTip || model.appliedGiftCard() || model.appliedStoreCredit() ||
        model.loyaltyRedemption())
        rows.append({u"amountDue"_s, u"Amount Due"_s,
                     paymentMoney(model.amountDueAfterCreditsCents(), input.currency)});
    return rows;
}

qint64 paymentCompactTotalCents(const CheckoutModel &model)
{
    return model.orderTotalWithTipCents() - paymentGiftCardCents(model) -
           paymentStoreCreditCents(model) - model.loyaltyRedemptionCents();
}

PaymentProgress paymentProgress(const CheckoutModel &model)
{
    PaymentProgress progress;
    progress.dueCents = model.amountDueAfterCreditsCents();
    progress.paidCents = model.splitPaymentState().totalSplitPaymentsCents();
    progress.remainingCents = model.remainingCents();
    progress.totalWithTipCents = model.orderTotalWithTipCents();
    progress.hasLegs = !model.splitPaymentState().payments().isEmpty();
    if (progress.dueCents > 0)
        progress.fraction =
            std::clamp(double(progress.paidCents) / double(progress.dueCents), 0.0, 1.0);
    const qint64 covered = model.insuranceCoverageCents() + paymentGiftCardCents(model) +
                           paymentStoreCreditCents(model) + model.loyaltyRedemptionCents();
    progress.ready =
        progress.remainingCents <= 0 && (progress.hasLegs || covered >= progress.totalWithTipCents);
    return progress;
}

QList<qint64> quickAmountsCents(qint64 baseCents)
{
    const qint64 base = std::max<qint64>(0, baseCents);
    QList<qint64> amounts{base};
    for (const qint64 note : {1000, 5000, 10000, 50000, 100000}) {
        const qint64 next = (base + note - 1) / note * note;
        if (next > base && !amounts.contains(next))
            amounts.append(next);
    }
    std::sort(amounts.begin(), amounts.end());
    if (amounts.size() > 5)
        amounts.resize(5);
    return amounts;
}

QString quickAmountLabel(qint64 cents, const QString &currency)
{
    const QString code = currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
    return code + u' ' + QString::number(centsToDouble(cents), 'f', 0);
}

} // namespace kelvra
