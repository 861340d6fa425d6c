#include "features/marketing/state/loyalty_forms.h"

#include "data/api/uncertain_outcome.h"
#include "data/models/money.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A rate, a multiplier or an amount of the loyalty editors: to the millionth, as the rates are
// (0.0125 points per currency unit); the fields take digits and one point only.
constexpr int kLoyaltyEntryDecimals = 6;

Json loyaltyOptionalDecimal(const QString &text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const std::optional<double> value = loyaltyDecimalEntry(text);
    return value ? Json(*value) : Json(nullptr);
}

Json loyaltyOptionalWhole(const QString &text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const std::optional<qint64> value = loyaltyWholeEntry(text);
    return value ? Json(*value) : Json(nullptr);
}

QString loyaltyOptionalText(const std::optional<double> &value)
{
    return value ? loyaltyDecimalText(*value) : QString();
}

// Hundredths without the zeros they do not need: 1250 -> "12.5", 1000 -> "10".
QString loyaltyCentsText(qint64 cents)
{
    QString text = formatAmountCents(cents);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// The same with ".0" kept on a whole number, as the editors fill a field.
QString loyaltyCentsDecimalText(qint64 cents)
{
    QString text = loyaltyCentsText(cents);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

} // namespace

QString loyaltyFormatInt(qint64 value)
{
    // The magnitude as unsigned digits: the lowest value has no positive twin.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits.at(i);
    }
    return value < 0 ? u"-"_s + grouped : grouped;
}

QString loyaltyNumText(double value)
{
    QString text = QString::number(value, 'f', 4);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == "-0"_L1)
        return u"0"_s;
    return text;
}

QString loyaltyExactText(double value)
{
    if (!std::isfinite(value))
        return u"0"_s;
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return text == "-0"_L1 ? u"0"_s : text;
}

QString loyaltyDecimalText(double value)
{
    QString text = loyaltyExactText(value);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString loyaltyLabelize(const QString &text)
{
    QStringList words = QString(text).replace(u'_', u' ').split(u' ');
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(u' ');
}

QString loyaltyCurrencyCode(const std::optional<QString> &storeCurrency)
{
    if (!storeCurrency || storeCurrency->isEmpty())
        return QString::fromLatin1(kDefaultCurrency);
    return *storeCurrency;
}

std::optional<double> loyaltyDecimalEntry(const QString &text)
{
    const std::optional<qint64> scaled =
        readTypedDecimal(text, {.decimals = kLoyaltyEntryDecimals}).scaled;
    return scaled ? std::optional<double>(typedDecimalToReal(*scaled, kLoyaltyEntryDecimals))
                  : std::nullopt;
}

std::optional<qint64> loyaltyWholeEntry(const QString &text)
{
    return readTypedDecimal(text, {.decimals = 0, .allowNegative = true}).scaled;
}

qint64 loyaltyPointsEntry(const QString &text)
{
    return loyaltyPointsReading(text).scaled.value_or(0);
}

TypedDecimalRule loyaltyAmountRule()
{
    return typedMoneyRule();
}

TypedDecimalRule loyaltyRateRule()
{
    return {.decimals = kLoyaltyEntryDecimals};
}

TypedDecimalRule loyaltyCountRule()
{
    return typedWholeRule();
}

TypedDecimal loyaltyPointsReading(const QString &text)
{
    // "+20" adds as "20" does; the sign is the field's own hint.
    QString typed = text.trimmed();
    if (typed.startsWith(u'+') && !typed.startsWith(u"+-"_s))
        typed.remove(0, 1);
    return readTypedDecimal(typed, {.decimals = 0, .allowNegative = true});
}

QString loyaltyNumberFilter(const QString &text, bool wholeNumbers)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || (!wholeNumbers && c == u'.'))
            kept += c;
    }
    return kept;
}

QString loyaltyWriteKey()
{
    return newIdempotencyKey();
}

QString loyaltyRewardValueSummary(const LoyaltyReward &reward, const QString &currency)
{
    if (reward.type == "percentage"_L1)
        return loyaltyCentsText(reward.valueCents) + u"%"_s;
    if (reward.type == "free_shipping"_L1)
        return u"Free shipping"_s;
    return formatMoneyCents(reward.valueCents, currency);
}

QString loyaltyRewardSummary(const LoyaltyReward &reward, const QString &currency)
{
    return loyaltyLabelize(reward.type) + u" • "_s + QString::number(reward.pointsCost) +
           u" points • "_s + loyaltyRewardValueSummary(reward, currency);
}

QString loyaltyRuleSummary(const LoyaltyRule &rule)
{
    QStringList parts{loyaltyLabelize(rule.type)};
    if (rule.pointsPerCurrency)
        parts << loyaltyNumText(*rule.pointsPerCurrency) + u" per currency"_s;
    if (rule.multiplier)
        parts << loyaltyNumText(*rule.multiplier) + u"x"_s;
    if (rule.fixedPoints)
        parts << QString::number(*rule.fixedPoints) + u" fixed"_s;
    if (rule.minimumAmountCents)
        parts << u"min "_s + loyaltyCentsText(*rule.minimumAmountCents);
    parts << u"priority "_s + QString::number(rule.priority);
    return parts.join(u" • "_s);
}

QString loyaltyTierSummary(const LoyaltyTier &tier, const QString &currency)
{
    return formatMoneyCents(tier.minimumSpendCents, currency) + u" spend • "_s +
           QString::number(tier.minimumPoints) + u" points • "_s +
           QString::number(tier.earnMultiplier, 'f', 2) + u"x earn"_s;
}

QString loyaltyAccountName(const LoyaltyAccount &account)
{
    return account.customer ? account.customer->displayName() : account.customerId;
}

QString loyaltyAccountBalances(const LoyaltyAccount &account)
{
    return QString::number(account.availablePoints) + u" available • "_s +
           QString::number(account.pendingPoints) + u" pending • "_s +
           QString::number(account.lifetimePoints) + u" lifetime"_s;
}

const QList<LoyaltyChoice> &loyaltyRuleTypes()
{
    static const QList<LoyaltyChoice> types{{u"spend"_s, u"Spend"_s},
                                            {u"multiplier"_s, u"Multiplier"_s},
                                            {u"first_order"_s, u"First order"_s},
                                            {u"birthday"_s, u"Birthday"_s}};
    return types;
}

const QList<LoyaltyChoice> &loyaltyRewardTypes()
{
    static const QList<LoyaltyChoice> types{{u"fixed_amount"_s, u"Fixed amount"_s},
                                            {u"percentage"_s, u"Percentage"_s},
                                            {u"free_shipping"_s, u"Free shipping"_s},
                                            {u"free_product"_s, u"Free product"_s}};
    return types;
}

const QList<LoyaltyChoice> &loyaltyRedemptionModes()
{
    static const QList<LoyaltyChoice> modes{
        {u"reward_catalog"_s, u"Reward catalog only"_s},
        {u"points_currency"_s, u"Points as currency only"_s},
        {u"both"_s, u"Both reward catalog and points as currency"_s}};
    return modes;
}

LoyaltyRewardEntries LoyaltyRewardEntries::of(const std::optional<LoyaltyReward> &reward)
{
    LoyaltyRewardEntries entries;
    if (!reward)
        return entries;
    entries.name = reward->name;
    entries.type = reward->type;
    entries.pointsCost = QString::number(reward->pointsCost);
    entries.value = loyaltyCentsText(reward->valueCents);
    entries.minimumOrderAmount = reward->minimumOrderAmountCents
                                     ? loyaltyCentsDecimalText(*reward->minimumOrderAmountCents)
                                     : QString();
    entries.usageLimit = reward->usageLimit ? QString::number(*reward->usageLimit) : QString();
    entries.active = reward->active;
    return entries;
}

Json LoyaltyRewardEntries::body() const
{
    const std::optional<qint64> cost = loyaltyWholeEntry(pointsCost);
    Json body = Json::object();
    body["name"] = name.trimmed().toStdString();
    body["type"] = type.toStdString();
    body["points_cost"] = cost.value_or(1);
    body["value"] = loyaltyDecimalEntry(value).value_or(0);
    body["minimum_order_amount"] = loyaltyOptionalDecimal(minimumOrderAmount);
    body["usage_limit"] = loyaltyOptionalWhole(usageLimit);
    body["active"] = active;
    return body;
}

LoyaltyRuleEntries LoyaltyRuleEntries::of(const std::optional<LoyaltyRule> &rule)
{
    LoyaltyRuleEntries entries;
    if (!rule)
        return entries;
    entries.name = rule->name;
    entries.type = rule->type;
    entries.pointsPerCurrency = loyaltyOptionalText(rule->pointsPerCurrency);
    entries.multiplier = loyaltyOptionalText(rule->multiplier);
    entries.fixedPoints = rule->fixedPoints ? QString::number(*rule->fixedPoints) : QString();
    entries.minimumAmount =
        rule->minimumAmountCents ? loyaltyCentsDecimalText(*rule->minimumAmountCents) : QString();
    entries.priority = QString::number(rule->priority);
    entries.active = rule->active;
    return entries;
}

Json LoyaltyRuleEntries::body(bool creating) const
{
    Json body = Json::object();
    body["name"] = name.trimmed().toStdString();
    body["type"] = type.toStdString();
    body["points_per_currency"] = loyaltyOptionalDecimal(pointsPerCurrency);
    body["multiplier"] = loyaltyOptionalDecimal(multiplier);
    body["fixed_points"] = loyaltyOptionalWhole(fixedPoints);
    body["minimum_amount"] = loyaltyOptionalDecimal(minimumAmount);
    if (creating)
        body["target_type"] = "all";
    body["priority"] = loyaltyWholeEntry(priority).value_or(0);
    body["active"] = active;
    return body;
}

LoyaltyTierEntries LoyaltyTierEntries::of(const std::optional<LoyaltyTier> &tier)
{
    LoyaltyTierEntries entries;
    if (!tier)
        return entries;
    entries.name = tier->name;
    entries.position = QString::number(tier->position);
    entries.minimumSpend = loyaltyCentsDecimalText(tier->minimumSpendCents);
    entries.minimumPoints = QString::number(tier->minimumPoints);
    entries.earnMultiplier = loyaltyDecimalText(tier->earnMultiplier);
    entries.active = tier->active;
    return entries;
}

Json LoyaltyTierEntries::body() const
{
    Json body = Json::object();
    body["name"] = name.trimmed().toStdString();
    body["position"] = loyaltyWholeEntry(position).value_or(0);
    body["minimum_spend"] = loyaltyDecimalEntry(minimumSpend).value_or(0);
    body["minimum_points"] = loyaltyWholeEntry(minimumPoints).value_or(0);
    body["earn_multiplier"] = loyaltyDecimalEntry(earnMultiplier).value_or(1);
    body["active"] = active;
    return body;
}

LoyaltySettingsEntries LoyaltySettingsEntries::of(const LoyaltyProgram &program)
{
    LoyaltySettingsEntries entries;
    entries.id = program.id;
    entries.enabled = program.enabled;
    entries.pointsName = program.pointsName;
    entries.earnRate = loyaltyExactText(program.earnPointsPerCurrency);
    entries.redeemRate = loyaltyExactText(program.redeemCurrencyPerPoint);
    entries.minimumRedeem = QString::number(program.minimumPointsToRedeem);
    entries.expireDays =
        program.pointsExpireAfterDays ? QString::number(*program.pointsExpireAfterDays) : QString();
    entries.pendingDays = QString::number(program.pendingDays);
    entries.earnOnTax = program.earnOnTax;
    entries.earnOnShipping = program.earnOnShipping;
    entries.earnOnDiscountedAmount = program.earnOnDiscountedAmount;
    entries.allowGuestIdentityForEarning = program.allowGuestIdentityForEarning;
    entries.allowGuestIdentityForBurning = program.allowGuestIdentityForBurning;
    entries.redemptionMode = u"reward_catalog"_s;
    for (const LoyaltyChoice &mode : loyaltyRedemptionModes()) {
        if (mode.value == program.redemptionMode)
            entries.redemptionMode = mode.value;
    }
    return entries;
}

LoyaltyProgram LoyaltySettingsEntries::program() const
{
    LoyaltyProgram program;
    program.id = id;
    program.enabled = enabled;
    const QString name = pointsName.trimmed();
    program.pointsName = name.isEmpty() ? u"Points"_s : name;
    program.earnPointsPerCurrency = loyaltyDecimalEntry(earnRate).value_or(1.0);
    program.redeemCurrencyPerPoint = loyaltyDecimalEntry(redeemRate).value_or(0.01);
    program.minimumPointsToRedeem = loyaltyWholeEntry(minimumRedeem).value_or(0);
    program.pointsExpireAfterDays =
        expireDays.trimmed().isEmpty() ? std::nullopt : loyaltyWholeEntry(expireDays);
    program.pendingDays = loyaltyWholeEntry(pendingDays).value_or(0);
    program.earnOnTax = earnOnTax;
    program.earnOnShipping = earnOnShipping;
    program.earnOnDiscountedAmount = earnOnDiscountedAmount;
    program.allowGuestIdentityForEarning = allowGuestIdentityForEarning;
    program.allowGuestIdentityForBurning = allowGuestIdentityForBurning;
    program.redemptionMode = redemptionMode;
    return program;
}

} // namespace kelvra
