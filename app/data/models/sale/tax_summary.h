#pragma once
// The checkout's figures in cents, below the holders that compute them: the total the cart
// panel, the customer display, held carts and the payment screen show and charge, and the
// discounts it subtracted.

#include "data/models/money.h"

#include <QtCore/QString>

#include <cstdint>

namespace kelvra {

// The sale's discounts as the checkout total subtracts them, in cents: what the till entered
// (line discounts, a manual order discount) and what the server's preview grants.
struct CheckoutDiscounts {
    std::int64_t manualCents = 0;
    std::int64_t automaticCents = 0;
    bool isLoading = false;
    bool hasDiscount() const { return manualCents + automaticCents > 0; }
    bool operator==(const CheckoutDiscounts &) const = default;
};

// The checkout total: the one figure the cart panel, the customer display, held carts and the
// payment screen show and charge. Amounts are cents; the tax is taken from the rates in reals
// and rounded once, so what is shown is what is charged.
struct TaxSummary {
    // The discounted subtotal; net of the tax when prices include it.
    std::int64_t subtotalCents = 0;
    std::int64_t taxCents = 0;
    // Discounted subtotal, plus the tax when it is added, plus shipping (never taxed).
    std::int64_t totalCents = 0;
    bool taxesIncluded = false;
    QString taxLabel = QStringLiteral("Tax");
    bool isLoading = false;
    bool isTaxExempt = false;

    // The figures as Money in the sale's currency.
    Money subtotal(const QString &currency) const;
    Money taxAmount(const QString &currency) const;
    Money total(const QString &currency) const;
    bool operator==(const TaxSummary &) const = default;
};

} // namespace kelvra
