#include "features/register/state/checkout_tip.h"

#include "features/register/state/checkout_model.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

namespace kelvra {

void applyCheckoutTipPercentage(CheckoutModel &model, double subtotal, int percentage)
{
    model.setTip(subtotal * percentage / 100.0, percentage);
}

double parseCheckoutCustomTip(const QString &text)
{
    // To the cent as typed; a figure the reader refuses is no tip.
    TypedDecimalRule rule = typedMoneyRule();
    rule.allowNegative = true;
    return typedDecimalToReal(readTypedDecimal(text, rule).scaled.value_or(0), 2);
}

bool applyCheckoutCustomTip(CheckoutModel &model, double amount)
{
    // Whole cents decide: a typed 0.001 would be stored as no tip at all.
    if (!std::isfinite(amount) || amount <= 0 || toCents(amount) <= 0)
        return false;
    model.setTip(amount, std::nullopt);
    return true;
}

void clearCheckoutTip(CheckoutModel &model)
{
    model.setTip(0, std::nullopt);
}

bool checkoutHasTip(const CheckoutModel &model)
{
    return model.tipCents() > 0;
}

bool checkoutTipPresetSelected(const CheckoutModel &model, int percentage)
{
    return model.tipPercentage() == percentage;
}

bool checkoutTipCustomSelected(const CheckoutModel &model)
{
    return !model.tipPercentage() && checkoutHasTip(model);
}

QString checkoutTipSummaryLabel(const CheckoutModel &model)
{
    if (model.tipPercentage())
        return QString::number(*model.tipPercentage()) + QStringLiteral("% tip");
    return QStringLiteral("Custom tip");
}

QString checkoutTipAmountText(const CheckoutModel &model, const QString &currency)
{
    return QStringLiteral("+") + formatMoneyCents(model.tipCents(), currency);
}

QString checkoutCustomTipPrefill(const CheckoutModel &model)
{
    return checkoutHasTip(model) ? formatAmountCents(model.tipCents()) : QString();
}

} // namespace kelvra
