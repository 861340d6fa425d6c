#include "features/register/state/checkout_tender_credits.h"

#include "features/register/state/checkout_model.h"
#include "foundation/utils/format/formatting.h"

namespace kelvra {

double checkoutGiftCardLimit(const CheckoutModel &model)
{
    return centsToDouble(model.checkoutTotalCents());
}

double checkoutStoreCreditLimit(const CheckoutModel &model)
{
    return model.amountDueAfterCredits();
}

void removeCheckoutGiftCard(CheckoutModel &model)
{
    if (!model.appliedGiftCard())
        return;
    model.setAppliedGiftCard(std::nullopt);
    model.updateAmountController();
}

void removeCheckoutStoreCredit(CheckoutModel &model)
{
    if (!model.appliedStoreCredit())
        return;
    model.setAppliedStoreCredit(std::nullopt);
    model.updateAmountController();
}

bool applyCheckoutGiftCardAnswer(CheckoutModel &model, const GiftCardDialogResult &answer)
{
    switch (answer.answer) {
    case TenderDialogAnswer::applied:
        if (!answer.record)
            return false;
        model.setAppliedGiftCard(answer.record);
        model.updateAmountController();
        return true;
    case TenderDialogAnswer::removed: {
        const bool held = model.appliedGiftCard().has_value();
        removeCheckoutGiftCard(model);
        return held;
    }
    case TenderDialogAnswer::cancelled:
        break;
    }
    return false;
}

bool applyCheckoutStoreCreditAnswer(CheckoutModel &model, const StoreCreditDialogResult &answer)
{
    switch (answer.answer) {
    case TenderDialogAnswer::applied:
        if (!answer.record)
            return false;
        model.setAppliedStoreCredit(answer.record);
        model.updateAmountController();
        return true;
    case TenderDialogAnswer::removed: {
        const bool held = model.appliedStoreCredit().has_value();
        removeCheckoutStoreCredit(model);
        return held;
    }
    case TenderDialogAnswer::cancelled:
        break;
    }
    return false;
}

QString checkoutAppliedCreditText(const Money &amount, const QString &currency)
{
    return QStringLiteral("-") + formatMoneyCents(amount.cents(), currency);
}

} // namespace kelvra
