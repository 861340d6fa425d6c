#pragma once
// The loyalty programme as the checkout, the customer detail and the loyalty administration
// read it: the store's programme settings, tiers, earning rules, the reward catalogue, a
// customer's account and its movements, a reserved redemption, a created referral and the
// programme's figures. Read leniently: a missing or odd value gives the field's default, never
// a failure; only an amount of money beyond the shop's range fails its record.

#include "data/models/checkout_credit_models.h"
#include "data/models/customer_model.h"
#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// A whole number: an integer as it is, another number rounded half away from zero, a numeric
// text parsed and rounded the same way ("12.0" is 12, "7.5" is 8); anything else, and a number
// beyond the integers, is 0.
qint64 loyaltyToInt(const Json &value);
// A boolean as it is; a number is true unless it is 0; a text is true for "1" or "true" in any
// case (trimmed) and false for any other; anything else is `fallback`.
bool loyaltyToBool(const Json &value, bool fallback = false);

// The store's programme. Default-constructed it is the programme shown and used while none is
// loaded: disabled, "Points", 1.0 and 0.01.
struct LoyaltyProgram {
    QString id{};
    bool enabled = false;
    QString pointsName = QStringLiteral("Points");
    double earnPointsPerCurrency = 1.0;
    // The money value of one point.
    double redeemCurrencyPerPoint = 0.01;
    qint64 minimumPointsToRedeem = 0;
    // None: points do not expire.
    std::optional<qint64> pointsExpireAfterDays{};
    qint64 pendingDays = 0;
    bool earnOnTax = false;
    bool earnOnShipping = false;
    bool earnOnDiscountedAmount = true;
    bool allowGuestIdentityForEarning = false;
    bool allowGuestIdentityForBurning = false;
    // "reward_catalog", "points_currency" or "both"; trimmed, "reward_catalog" when empty.
    QString redemptionMode = QStringLiteral("reward_catalog");
    bool operator==(const LoyaltyProgram &) const = default;

    // The name, rates, switch and mode from a nested "settings" object when it holds the key,
    // else from the top level; so are the two guest flags. The id, the minimum, the expiry, the
    // pending days and the earning flags are read from the top level only.
    static LoyaltyProgram fromJson(const Json &data);
    // The settings update: eleven keys in order, the guest flags and the mode only inside
    // "settings", the expiry null when points do not expire; the id is not sent.
    Json toUpdateJson() const;
};

// A membership level.
struct LoyaltyTier {
    QString id{};
    QString name{};
    qint64 position = 0;
    qint64 minimumSpendCents = 0;
    qint64 minimumPoints = 0;
    double earnMultiplier = 0;
    bool active = true;
    bool operator==(const LoyaltyTier &) const = default;

    Money minimumSpend() const { return Money::fromCents(minimumSpendCents); }
    static LoyaltyTier fromJson(const Json &data);
};

// An earning rule.
struct LoyaltyRule {
    QString id{};
    QString name{};
    QString type = QStringLiteral("spend");
    // Each none when the server leaves it out; present but unreadable reads 0.
    std::optional<double> pointsPerCurrency{};
    std::optional<double> multiplier{};
    std::optional<qint64> fixedPoints{};
    std::optional<qint64> minimumAmountCents{};
    bool active = true;
    qint64 priority = 0;
    bool operator==(const LoyaltyRule &) const = default;

    std::optional<Money> minimumAmount() const
    {
        return minimumAmountCents ? std::optional<Money>(Money::fromCents(*minimumAmountCents))
                                  : std::nullopt;
    }
    static LoyaltyRule fromJson(const Json &data);
};

struct LoyaltyAccount {
    qint64 availablePoints = 0;
    qint64 pendingPoints = 0;
    qint64 lifetimePoints = 0;
    qint64 redeemedPoints = 0;
    QString id{};
    QString customerId{};
    // Only a "customer" object, read by the customer record.
    std::optional<CustomerModel> customer{};
    // Only a "tier" object.
    std::optional<LoyaltyTier> tier{};
    // Absent when missing or not an ISO 8601 time.
    std::optional<QDateTime> enrolledAt{};
    std::optional<QDateTime> lastActivityAt{};
    bool operator==(const LoyaltyAccount &) const = default;
    static LoyaltyAccount fromJson(const Json &data);
};

// One movement of a customer's points: earned, redeemed, adjusted, expired and the like.
struct LoyaltyTransaction {
    QString id{};
    QString type{};
    // Negative for a deduction.
    qint64 points = 0;
    // Empty when the server sends none.
    QString status{};
    std::optional<QString> description{};
    std::optional<QDateTime> createdAt{};
    bool operator==(const LoyaltyTransaction &) const = default;
    static LoyaltyTransaction fromJson(const Json &data);
};

struct LoyaltyReward {
    QString id{};
    QString name{};
    QString type = QStringLiteral("fixed_amount");
    qint64 pointsCost = 0;
    // In hundredths, as money is: the amount off for a fixed amount, the percentage
    // (12.5% is 1250) for a "percentage" reward.
    qint64 valueCents = 0;
    std::optional<qint64> minimumOrderAmountCents{};
    std::optional<qint64> usageLimit{};
    qint64 usageCount = 0;
    bool active = true;
    bool operator==(const LoyaltyReward &) const = default;

    Money value(const QString &currency = QString()) const
    {
        return Money::fromCents(valueCents, currency);
    }
    std::optional<Money> minimumOrderAmount(const QString &currency = QString()) const
    {
        return minimumOrderAmountCents
                   ? std::optional<Money>(Money::fromCents(*minimumOrderAmountCents, currency))
                   : std::nullopt;
    }
    static LoyaltyReward fromJson(const Json &data);
};

LoyaltyRedemption loyaltyRedemptionFromJson(const Json &data);

// A created referral.
struct LoyaltyReferral {
    QString id{};
    QString code{};
    bool operator==(const LoyaltyReferral &) const = default;
    static LoyaltyReferral fromJson(const Json &data);
};

// The programme's figures. Default-constructed they are all zero, as shown before a load.
struct LoyaltyAnalytics {
    qint64 members = 0;
    qint64 pointsAvailable = 0;
    qint64 pointsPending = 0;
    qint64 pointsEarned = 0;
    qint64 pointsRedeemed = 0;
    qint64 pointsExpired = 0;
    qint64 redemptions = 0;
    // What the points outstanding are worth.
    qint64 estimatedLiabilityCents = 0;
    bool operator==(const LoyaltyAnalytics &) const = default;

    Money estimatedLiability() const { return Money::fromCents(estimatedLiabilityCents); }
    static LoyaltyAnalytics fromJson(const Json &data);
};

// One page of a list, the records in the server's order.
template<typename Record> struct LoyaltyPage {
    QList<Record> items;
    bool operator==(const LoyaltyPage &) const = default;
};

} // namespace kelvra
