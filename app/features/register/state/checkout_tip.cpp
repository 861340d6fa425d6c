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
    const std::optional<double> value =
        parseDecimal(text.trimmed(), ParseOptions{.maxDecimals = -1, .allowNegative = true});
    return value.value_or(0);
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
