#pragma once
// Credits a sale holds until its order exists: an applied gift card, applied store credit, a
// loyalty redemption the server reserved, and a captured bank transfer chosen for the sale.
// Plain immutable values; the checkout only replaces them. Balances and amounts are Money in
// the credit's currency.

#include "data/models/incoming_transfer_model.h"
#include "data/models/money.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct GiftCardValidation;
struct StoreCreditValidation;

// What the gift card dialog hands to payment.
struct AppliedGiftCard {
    // As the server returned it; shown only masked.
    QString code{};
    Money balance{};
    // The part of the card used for this sale.
    Money amount{};
    QString currency = QStringLiteral("MVR");
    bool operator==(const AppliedGiftCard &) const = default;

    // Code, balance and currency as the validation answered them; the amount's cents are
    // taken in the card's currency.
    static AppliedGiftCard fromValidation(const GiftCardValidation &validation,
                                          const Money &amount);
};

// What the store credit dialog hands to payment.
struct AppliedStoreCredit {
    QString customerId{};
    // The customer's display name.
    QString customerLabel{};
    Money balance{};
    Money amount{};
    QString currency = QStringLiteral("MVR");
    bool operator==(const AppliedStoreCredit &) const = default;

    static AppliedStoreCredit fromValidation(const StoreCreditValidation &validation,
                                             QString customerName, const Money &amount);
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
