#pragma once
// The checkout's tip without widgets: the four presets taken of the cart subtotal (before
// discounts and tax), a typed tip, and the texts of the tip strip. Every change goes through
// CheckoutModel::setTip, which rounds to cents, so a preset of 18 % on 33.33 is stored and
// charged as 6.00. A tip never rewrites the amount field.

#include <QtCore/QString>

#include <array>
#include <optional>

namespace kelvra {

class CheckoutModel;

inline constexpr std::array<int, 4> kCheckoutTipPresets{10, 15, 18, 20};

// `subtotal` × p / 100, computed at the tap; tapping the selected preset computes it again.
void applyCheckoutTipPercentage(CheckoutModel &model, double subtotal, int percentage);

// The custom dialog's text read to the cent by the shared reader (blanks around ignored);
// anything it refuses, a third decimal among them, reads as 0, which is no tip.
double parseCheckoutCustomTip(const QString &text);
// Only a finite amount above zero replaces the tip (as a custom one); anything else keeps it.
bool applyCheckoutCustomTip(CheckoutModel &model, double amount);
void clearCheckoutTip(CheckoutModel &model);

// Which tile is selected: a preset's value, or none with `customSelected` for a typed tip.
bool checkoutTipPresetSelected(const CheckoutModel &model, int percentage);
bool checkoutTipCustomSelected(const CheckoutModel &model);
bool checkoutHasTip(const CheckoutModel &model);

// "15% tip" or "Custom tip".
QString checkoutTipSummaryLabel(const CheckoutModel &model);
// "+MVR 12.00".
QString checkoutTipAmountText(const CheckoutModel &model, const QString &currency);
// The custom dialog's start text: the tip with two decimals, empty without one.
QString checkoutCustomTipPrefill(const CheckoutModel &model);

} // namespace kelvra
