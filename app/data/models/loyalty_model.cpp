#include "data/models/loyalty_model.h"

#include "data/models/record_fields.h"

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

// Present: read by the real rule, so unreadable is 0; null or missing: none.
std::optional<double> loyaltyOptionalReal(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return DoubleConverter::fromJson(value);
}

std::optional<qint64> loyaltyOptionalInt(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return loyaltyToInt(value);
}

// Money in cents: unreadable is 0, beyond the shop's range fails the record.
qint64 loyaltyCents(const Json &value, const char *where)
{
    return field::LenientAmount::read(value, QString::fromLatin1(where));
}

std::optional<qint64> loyaltyOptionalCents(const Json &value, const char *where)
{
    if (value.is_null())
        return std::nullopt;
    return loyaltyCents(value, where);
}

} // namespace

qint64 loyaltyToInt(const Json &value)
{
    // Beyond this a real has no whole number of the integers.
    constexpr double kLargestWhole = 9.2e18;
    const auto rounded = [](double number) -> qint64 {
        if (!std::isfinite(number) || std::fabs(number) >= kLargestWhole)
            return 0;
        return qint64(std::llround(number));
    };
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number())
        return rounded(value.get<double>());
    if (value.is_string()) {
        const QString text = json::toQString(value).trimmed();
        if (const auto whole = json::parseIntegerText(text))
            return *whole;
        if (const auto real = json::parseRealText(text))
            return rounded(*real);
    }
    return 0;
}

bool loyaltyToBool(const Json &value, bool fallback)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        const QString text = json::toQString(value).trimmed().toLower();
        return text == "1"_L1 || text == "true"_L1;
    }
    return fallback;
}

LoyaltyProgram LoyaltyProgram::fromJson(const Json &data)
{
    LoyaltyProgram program;
    if (!data.is_object())
        return program;
    const Json &enabled = loyaltyProgramValue(data, "enabled");
    program.enabled = loyaltyToBool(enabled);
    const QString name = loyaltyText(loyaltyProgramValue(data, "points_name")).trimmed();
    if (!name.isEmpty())
        program.pointsName = name;
    program.earnPointsPerCurrency =
        DoubleConverter::fromJson(loyaltyProgramValue(data, "earn_points_per_currency"));
    program.redeemCurrencyPerPoint =
        DoubleConverter::fromJson(loyaltyProgramValue(data, "redeem_currency_per_point"));
    program.id = loyaltyText(json::member(data, "id"));
    program.minimumPointsToRedeem = loyaltyToInt(json::member(data, "minimum_points_to_redeem"));
    program.pointsExpireAfterDays =
        loyaltyOptionalInt(json::member(data, "points_expire_after_days"));
    program.pendingDays = loyaltyToInt(json::member(data, "pending_days"));
    program.earnOnTax = loyaltyToBool(json::member(data, "earn_on_tax"));
    program.earnOnShipping = loyaltyToBool(json::member(data, "earn_on_shipping"));
    program.earnOnDiscountedAmount =
        loyaltyToBool(json::member(data, "earn_on_discounted_amount"), true);
    program.allowGuestIdentityForEarning =
        loyaltyToBool(loyaltyProgramValue(data, "allow_guest_identity_for_earning"));
    program.allowGuestIdentityForBurning =
        loyaltyToBool(loyaltyProgramValue(data, "allow_guest_identity_for_burning"));
    const QString mode = loyaltyText(loyaltyProgramValue(data, "redemption_mode")).trimmed();
    program.redemptionMode = mode.isEmpty() ? u"reward_catalog"_s : mode;
    return program;
}

Json LoyaltyProgram::toUpdateJson() const
{
    Json body = Json::object();
    body["enabled"] = enabled;
    body["points_name"] = pointsName.toStdString();
    body["earn_points_per_currency"] = earnPointsPerCurrency;
    body["redeem_currency_per_point"] = redeemCurrencyPerPoint;
    body["minimum_points_to_redeem"] = minimumPointsToRedeem;
    body["points_expire_after_days"] =
        pointsExpireAfterDays ? Json(*pointsExpireAfterDays) : Json(nullptr);
    body["pending_days"] = pendingDays;
    body["earn_on_tax"] = earnOnTax;
    body["earn_on_shipping"] = earnOnShipping;
    body["earn_on_discounted_amount"] = earnOnDiscountedAmount;
    Json settings = Json::object();
    settings["allow_guest_identity_for_earning"] = allowGuestIdentityForEarning;
    settings["allow_guest_identity_for_burning"] = allowGuestIdentityForBurning;
    settings["redemption_mode"] = redemptionMode.toStdString();
    body["settings"] = std::move(settings);
    return body;
}

LoyaltyTier LoyaltyTier::fromJson(const Json &data)
{
    LoyaltyTier tier;
    tier.id = loyaltyText(json::member(data, "id"));
    tier.name = loyaltyText(json::member(data, "name"));
    tier.position = loyaltyToInt(json::member(data, "position"));
    tier.minimumSpendCents = loyaltyCents(json::member(data, "minimum_spend"), "minimum_spend");
    tier.minimumPoints = loyaltyToInt(json::member(data, "minimum_points"));
    tier.earnMultiplier = DoubleConverter::fromJson(json::member(data, "earn_multiplier"));
    tier.active = loyaltyToBool(json::member(data, "active"), true);
    return tier;
}

LoyaltyRule LoyaltyRule::fromJson(const Json &data)
{
    LoyaltyRule rule;
    rule.id = loyaltyText(json::member(data, "id"));
    rule.name = loyaltyText(json::member(data, "name"));
    rule.type = loyaltyText(json::member(data, "type"), u"spend"_s);
    rule.pointsPerCurrency = loyaltyOptionalReal(json::member(data, "points_per_currency"));
    rule.multiplier = loyaltyOptionalReal(json::member(data, "multiplier"));
    rule.fixedPoints = loyaltyOptionalInt(json::member(data, "fixed_points"));
    rule.minimumAmountCents =
        loyaltyOptionalCents(json::member(data, "minimum_amount"), "minimum_amount");
    rule.active = loyaltyToBool(json::member(data, "active"), true);
    rule.priority = loyaltyToInt(json::member(data, "priority"));
    return rule;
}

LoyaltyAccount LoyaltyAccount::fromJson(const Json &data)
{
    LoyaltyAccount account;
    account.id = loyaltyText(json::member(data, "id"));
    account.customerId = loyaltyText(json::member(data, "customer_id"));
    account.availablePoints = loyaltyToInt(json::member(data, "available_points"));
    account.pendingPoints = loyaltyToInt(json::member(data, "pending_points"));
    account.lifetimePoints = loyaltyToInt(json::member(data, "lifetime_points"));
    account.redeemedPoints = loyaltyToInt(json::member(data, "redeemed_points"));
    const Json &customer = json::member(data, "customer");
    if (customer.is_object())
        account.customer = CustomerModel::fromJson(customer);
    const Json &tier = json::member(data, "tier");
    if (tier.is_object())
        account.tier = LoyaltyTier::fromJson(tier);
    account.enrolledAt = loyaltyTime(json::member(data, "enrolled_at"));
    account.lastActivityAt = loyaltyTime(json::member(data, "last_activity_at"));
    return account;
}

LoyaltyTransaction LoyaltyTransaction::fromJson(const Json &data)
{
    LoyaltyTransaction transaction;
    transaction.id = loyaltyText(json::member(data, "id"));
    transaction.type = loyaltyText(json::member(data, "type")).trimmed();
    transaction.points = loyaltyToInt(json::member(data, "points"));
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
    reward.pointsCost = loyaltyToInt(json::member(data, "points_cost"));
    reward.valueCents = loyaltyCents(json::member(data, "value"), "value");
    reward.minimumOrderAmountCents =
        loyaltyOptionalCents(json::member(data, "minimum_order_amount"), "minimum_order_amount");
    const Json &limit = json::member(data, "usage_limit");
    if (!limit.is_null())
        reward.usageLimit = loyaltyToInt(limit);
    reward.usageCount = loyaltyToInt(json::member(data, "usage_count"));
    reward.active = loyaltyToBool(json::member(data, "active"), true);
    return reward;
}

LoyaltyRedemption loyaltyRedemptionFromJson(const Json &data)
{
    LoyaltyRedemption redemption;
    redemption.id = IdConverter::fromJson(json::member(data, "id"));
    redemption.status = loyaltyText(json::member(data, "status"));
    redemption.points = loyaltyToInt(json::member(data, "points"));
    redemption.amountCents = loyaltyCents(json::member(data, "amount"), "amount");
    const Json &code = json::member(data, "code");
    if (!code.is_null())
        redemption.code = json::textOf(code);
    return redemption;
}

LoyaltyReferral LoyaltyReferral::fromJson(const Json &data)
{
    return {loyaltyText(json::member(data, "id")), loyaltyText(json::member(data, "code"))};
}

LoyaltyAnalytics LoyaltyAnalytics::fromJson(const Json &data)
{
    LoyaltyAnalytics figures;
    figures.members = loyaltyToInt(json::member(data, "members"));
    figures.pointsAvailable = loyaltyToInt(json::member(data, "points_available"));
    figures.pointsPending = loyaltyToInt(json::member(data, "points_pending"));
    figures.pointsEarned = loyaltyToInt(json::member(data, "points_earned"));
    figures.pointsRedeemed = loyaltyToInt(json::member(data, "points_redeemed"));
    figures.pointsExpired = loyaltyToInt(json::member(data, "points_expired"));
    figures.redemptions = loyaltyToInt(json::member(data, "redemptions"));
    figures.estimatedLiabilityCents =
        loyaltyCents(json::member(data, "estimated_liability"), "estimated_liability");
    return figures;
}

} // namespace kelvra
