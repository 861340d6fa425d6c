#pragma once
// The restaurant loyalty programme's set-up as its page shows it: tiers, rewards and four
// programme figures. Values keep the text form of what the server sent (an integer without
// decimals, a decimal with its own digits, a text unchanged): the page shows them, the server
// does everything that follows from them.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct RestaurantLoyaltyTier {
    std::optional<QString> name;
    // "threshold", else "min_points"; none when neither is there.
    std::optional<QString> threshold;
    // "multiplier", else "1".
    QString multiplier = QStringLiteral("1");
    static RestaurantLoyaltyTier fromJson(const Json &tier);
    bool operator==(const RestaurantLoyaltyTier &) const = default;
};

struct RestaurantLoyaltyReward {
    std::optional<QString> name;
    QString description;
    // "points_cost", else "cost"; none when neither is there.
    std::optional<QString> cost;
    static RestaurantLoyaltyReward fromJson(const Json &reward);
    bool operator==(const RestaurantLoyaltyReward &) const = default;
};

// "total_members", "points_issued", "points_redeemed", "active_members" (each with its older
// name as a fallback); "0" when missing.
struct RestaurantLoyaltyStats {
    QString members = QStringLiteral("0");
    QString issued = QStringLiteral("0");
    QString redeemed = QStringLiteral("0");
    QString active = QStringLiteral("0");
    static RestaurantLoyaltyStats fromJson(const Json &stats);
    bool operator==(const RestaurantLoyaltyStats &) const = default;
};

// The map elements of a list, in order; anything else none.
QList<Json> restaurantLoyaltyList(const Json &value);

} // namespace kelvra
