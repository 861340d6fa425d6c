#pragma once
// What the checkout's order card, progress card and quick amounts say, worked out from the
// cart, the checkout total and the CheckoutModel without a widget, so the rules are testable
// on their own. Every figure is in cents; the texts are the screen's money texts.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class CartState;
class CheckoutModel;
struct EffectiveDiscountSummary;
struct TaxSummary;

// "MVR 12.00"; with a sign in front of the code for deductions and additions.
QString paymentMoney(qint64 cents, const QString &currency);
QString paymentDeduction(qint64 cents, const QString &currency); // "-MVR 12.00"
QString paymentAddition(qint64 cents, const QString &currency);  // "+MVR 12.00"

enum class PaymentRowTone { plain, discount, deduction, addition };

struct PaymentSummaryRow {
    QString key; // "subtotal", "discount", "tax", "shipping", "giftCard", ...
    QString label;
    QString value;
    PaymentRowTone tone = PaymentRowTone::plain;
    bool operator==(const PaymentSummaryRow &) const = default;
};

struct PaymentSummaryInput {
    const CartState &cart;
    const TaxSummary &tax;
    const EffectiveDiscountSummary &discounts;
    const CheckoutModel &model;
    QString currency;
    // The reward a loyalty redemption was made for; none for a points redemption.
    std::optional<QString> loyaltyRewardName;
};

// The rows above the totals, in the order card's order; `compact` picks the short labels.
QList<PaymentSummaryRow> paymentSummaryRows(const PaymentSummaryInput &input, bool compact);
// The tinted totals box of the wide card: "Total" (or "Subtotal" with a tip), "Total with
// Tip", "Amount Due".
QList<PaymentSummaryRow> paymentWideTotals(const PaymentSummaryInput &input);
// The compact card's one "Total": total + tip − gift card − store credit − loyalty, no
// insurance deducted and not clamped.
qint64 paymentCompactTotalCents(const CheckoutModel &model);

struct PaymentProgress {
    qint64 dueCents = 0;
    qint64 paidCents = 0;
    qint64 remainingCents = 0;
    qint64 totalWithTipCents = 0;
    double fraction = 0; // 0..1
    bool ready = false;
    bool hasLegs = false;
};
PaymentProgress paymentProgress(const CheckoutModel &model);

// The quick amounts for a base amount: the base, then the next multiple of 10, 50, 100, 500
// and 1000 above it, ascending, at most five.
QList<qint64> quickAmountsCents(qint64 baseCents);
// "MVR 123": no decimals.
QString quickAmountLabel(qint64 cents, const QString &currency);

} // namespace kelvra
