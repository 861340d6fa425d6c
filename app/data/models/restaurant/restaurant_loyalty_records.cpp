#include "data/models/restaurant/restaurant_loyalty_records.h"

namespace kelvra {
namespace {

std::optional<QString> shown(const Json &map, const char *key, const char *fallback = nullptr)
{
    const Json *value = &json::member(map, key);
    if (value->is_null() && fallback)
        value = &json::member(map, fallback);
    if (value->is_null())
        return std::nullopt;
    return value->is_string() ? json::toQString(*value) : json::textOf(*value);
}

} // namespace

QList<Json> restaurantLoyaltyList(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    for (const Json &element : value)
        if (element.is_object())
            out.append(element);
    return out;
}

RestaurantLoyaltyTier RestaurantLoyaltyTier::fromJson(const Json &tier)
{
    RestaurantLoyaltyTier out;
    out.name = shown(tier, "name");
    out.threshold = shown(tier, "threshold", "min_points");
    out.multiplier = shown(tier, "multiplier").value_or(QStringLiteral("1"));
    return out;
}

RestaurantLoyaltyReward RestaurantLoyaltyReward::fromJson(const Json &reward)
{
    RestaurantLoyaltyReward out;
    out.name = shown(reward, "name");
    out.description = shown(reward, "description").value_or(QString());
    out.cost = shown(reward, "points_cost", "cost");
    return out;
}

RestaurantLoyaltyStats RestaurantLoyaltyStats::fromJson(const Json &stats)
{
    RestaurantLoyaltyStats out;
    const QString zero = QStringLiteral("0");
    out.members = shown(stats, "total_members", "members").value_or(zero);
    out.issued = shown(stats, "points_issued", "total_issued").value_or(zero);
    out.redeemed = shown(stats, "points_redeemed", "total_redeemed").value_or(zero);
    out.active = shown(stats, "active_members", "active").value_or(zero);
    return out;
}

} // namespace kelvra
