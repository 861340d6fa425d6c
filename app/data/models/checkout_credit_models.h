#pragma once
// Credits a sale holds until its order exists: an applied gift card, applied store credit, a
// loyalty redemption the server reserved, and a captured bank transfer chosen for the sale.
// Plain immutable values; the checkout only replaces them.

#include "data/models/incoming_transfer_model.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct GiftCardValidation;
struct StoreCreditValidation;

// What the gift card dialog hands to payment.
struct AppliedGiftCard {
    // As the server returned it; shown only masked.
    QString code{};
    double balance = 0;
    // The part of the card used for this sale.
    double amount = 0;
    QString currency = QStringLiteral("MVR");
    bool operator==(const AppliedGiftCard &) const = default;

    // Code, balance and currency as the validation answered them.
    static AppliedGiftCard fromValidation(const GiftCardValidation &validation, double amount);
};

// What the store credit dialog hands to payment.
struct AppliedStoreCredit {
    QString customerId{};
    // The customer's display name.
    QString customerLabel{};
    double balance = 0;
    double amount = 0;
    QString currency = QStringLiteral("MVR");
    bool operator==(const AppliedStoreCredit &) const = default;

    static AppliedStoreCredit fromValidation(const StoreCreditValidation &validation,
                                             QString customerName, double amount);
};

struct LoyaltyRedemption {
    QString id{};
    QString status{};
    qint64 points = 0;
    // The money value the server fixed.
    qint64 amountCents = 0;
    std::optional<QString> code{};
    bool operator==(const LoyaltyRedemption &) const = default;
};

} // namespace kelvra
