#pragma once
// The loyalty programme as the checkout and the customer detail read it: the store's
// programme settings, a customer's account and its recent movements, the reward catalogue
// and a reserved redemption. Read leniently: a
// missing or odd value gives the field's default, never a failure.

#include "data/models/checkout_credit_models.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct LoyaltyProgram {
    bool enabled = false;
    QString pointsName = QStringLiteral("Points");
    double earnPointsPerCurrency = 1.0;
    // The money value of one point.
    double redeemCurrencyPerPoint = 0.01;
    std::optional<double> minimumRedeemPoints;
    // "reward_catalog", "points_currency" or "both"; trimmed, "reward_catalog" when empty.
    QString redemptionMode = QStringLiteral("reward_catalog");
    bool operator==(const LoyaltyProgram &) const = default;

    // Each key from a nested "settings" object when it holds the key, else from the top level.
    static LoyaltyProgram fromJson(const Json &data);
};

struct LoyaltyTier {
    QString name{};
    bool operator==(const LoyaltyTier &) const = default;
};

struct LoyaltyAccount {
    qint64 availablePoints = 0;
    qint64 pendingPoints = 0;
    qint64 lifetimePoints = 0;
    qint64 redeemedPoints = 0;
    // Only a "tier" object; its name as sent.
    std::optional<LoyaltyTier> tier{};
    // Absent when missing or not an ISO 8601 time.
    std::optional<QDateTime> enrolledAt{};
    std::optional<QDateTime> lastActivityAt{};
    bool operator==(const LoyaltyAccount &) const = default;
    static LoyaltyAccount fromJson(const Json &data);
};

// One movement of a customer's points: earned, redeemed, adjusted, expired and the like.
struct LoyaltyTransaction {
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
    double value = 0;
    std::optional<double> minimumOrderAmount{};
    std::optional<qint64> usageLimit{};
    qint64 usageCount = 0;
    bool active = true;
    bool operator==(const LoyaltyReward &) const = default;
    static LoyaltyReward fromJson(const Json &data);
};

LoyaltyRedemption loyaltyRedemptionFromJson(const Json &data);

} // namespace kelvra
