#include "data/models/loyalty_model.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The programme's nested settings win over the top level, key by key.
const Json &loyaltyProgramValue(const Json &data, const char *key)
{
    const Json &settings = json::member(data, "settings");
    if (settings.is_object() && settings.contains(key))
        return settings[key];
    return json::member(data, key);
}

// Whole points: integers as they are, other numbers rounded, numeric text parsed.
qint64 loyaltyWholeNumber(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? qint64(std::llround(number)) : 0;
    }
    if (value.is_string()) {
        const QString text = json::toQString(value).trimmed();
        if (const auto whole = json::parseIntegerText(text))
            return *whole;
        if (const auto real = json::parseRealText(text))
            return qint64(std::llround(*real));
    }
    return 0;
}

bool loyaltyActiveFlag(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        const QString text = json::toQString(value).trimmed().toLower();
        return text == "1"_L1 || text == "true"_L1;
    }
    return true;
}

QString loyaltyText(const Json &value, const QString &fallback = {})
{
    if (value.is_null())
        return fallback;
    return json::textOf(value);
}

std::optional<QDateTime> loyaltyTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(json::toQString(value), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

} // namespace

LoyaltyProgram LoyaltyProgram::fromJson(const Json &data)
{
    LoyaltyProgram program;
    if (!data.is_object())
        return program;
    const Json &enabled = loyaltyProgramValue(data, "enabled");
    program.enabled = !enabled.is_null() && loyaltyActiveFlag(enabled);
    const QString name = loyaltyText(loyaltyProgramValue(data, "points_name")).trimmed();
    if (!name.isEmpty())
        program.pointsName = name;
    program.earnPointsPerCurrency =
        DoubleConverter::fromJson(loyaltyProgramValue(data, "earn_points_per_currency"));
    program.redeemCurrencyPerPoint =
        DoubleConverter::fromJson(loyaltyProgramValue(data, "redeem_currency_per_point"));
    program.minimumRedeemPoints =
        NullableDoubleConverter::fromJson(loyaltyProgramValue(data, "minimum_redeem_points"));
    const QString mode = loyaltyText(loyaltyProgramValue(data, "redemption_mode")).trimmed();
    program.redemptionMode = mode.isEmpty() ? u"reward_catalog"_s : mode;
    return program;
}

LoyaltyAccount LoyaltyAccount::fromJson(const Json &data)
{
    LoyaltyAccount account;
    account.availablePoints = loyaltyWholeNumber(json::member(data, "available_points"));
    account.pendingPoints = loyaltyWholeNumber(json::member(data, "pending_points"));
    account.lifetimePoints = loyaltyWholeNumber(json::member(data, "lifetime_points"));
    account.redeemedPoints = loyaltyWholeNumber(json::member(data, "redeemed_points"));
    const Json &tier = json::member(data, "tier");
    if (tier.is_object())
        account.tier = LoyaltyTier{loyaltyText(json::member(tier, "name"))};
    account.enrolledAt = loyaltyTime(json::member(data, "enrolled_at"));
    account.lastActivityAt = loyaltyTime(json::member(data, "last_activity_at"));
    return account;
}

LoyaltyTransaction LoyaltyTransaction::fromJson(const Json &data)
{
    LoyaltyTransaction transaction;
    transaction.type = loyaltyText(json::member(data, "type")).trimmed();
    transaction.points = loyaltyWholeNumber(json::member(data, "points"));
    transaction.status = loyaltyText(json::member(data, "status")).trimmed();
    const Json &description = json::member(data, "description");
    if (!description.is_null())
        transaction.description = loyaltyText(description);
    transaction.createdAt = loyaltyTime(json::member(data, "created_at"));
    return transaction;
}

LoyaltyReward LoyaltyReward::fromJson(const Json &data)
{
    LoyaltyReward reward;
    reward.id = IdConverter::fromJson(json::member(data, "id"));
    reward.name = loyaltyText(json::member(data, "name"));
    const QString type = loyaltyText(json::member(data, "type")).trimmed();
    if (!type.isEmpty())
        reward.type = type;
    reward.pointsCost = loyaltyWholeNumber(json::member(data, "points_cost"));
    reward.value = DoubleConverter::fromJson(json::member(data, "value"));
    reward.minimumOrderAmount =
        NullableDoubleConverter::fromJson(json::member(data, "minimum_order_amount"));
    const Json &limit = json::member(data, "usage_limit");
    if (!limit.is_null())
        reward.usageLimit = loyaltyWholeNumber(limit);
    reward.usageCount = loyaltyWholeNumber(json::member(data, "usage_count"));
    reward.active = loyaltyActiveFlag(json::member(data, "active"));
    return reward;
}

LoyaltyRedemption loyaltyRedemptionFromJson(const Json &data)
{
    LoyaltyRedemption redemption;
    redemption.id = IdConverter::fromJson(json::member(data, "id"));
    redemption.status = loyaltyText(json::member(data, "status"));
    redemption.points = loyaltyWholeNumber(json::member(data, "points"));
    redemption.amount = DoubleConverter::fromJson(json::member(data, "amount"));
    const Json &code = json::member(data, "code");
    if (!code.is_null())
        redemption.code = json::textOf(code);
    return redemption;
}

} // namespace kelvra
