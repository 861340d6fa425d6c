// What the loyalty administration shows and sends: number texts, the one-line summaries, the
// editors' bodies and the programme the settings card saves.

#include "features/marketing/state/loyalty_forms.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(LoyaltyFormsTest, NumbersShowGroupedTrimmedOrExact)
{
    const std::pair<qint64, const char *> grouped[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const auto &[value, text] : grouped)
        EXPECT_EQ(loyaltyFormatInt(value), QString::fromLatin1(text)) << value;
    const struct {
        double value;
        const char *num;
        const char *exact;
        const char *decimal;
    } reals[] = {
        {1, "1", "1", "1.0"},
        {100, "100", "100", "100.0"},
        {0.01, "0.01", "0.01", "0.01"},
        {1.5, "1.5", "1.5", "1.5"},
        {0.0125, "0.0125", "0.0125", "0.0125"},
        {0.00001, "0", "0.00001", "0.00001"},
    };
    for (const auto &c : reals) {
        EXPECT_EQ(loyaltyNumText(c.value), QString::fromLatin1(c.num)) << c.value;
        EXPECT_EQ(loyaltyExactText(c.value), QString::fromLatin1(c.exact)) << c.value;
        EXPECT_EQ(loyaltyDecimalText(c.value), QString::fromLatin1(c.decimal)) << c.value;
    }
    EXPECT_EQ(loyaltyLabelize(u"first_order"_s), u"First Order"_s);
    EXPECT_EQ(loyaltyLabelize(QString()), QString());
    EXPECT_EQ(loyaltyCurrencyCode(std::nullopt), u"MVR"_s);
    EXPECT_EQ(loyaltyCurrencyCode(u""_s), u"MVR"_s);
    EXPECT_EQ(loyaltyNumberFilter(u"1a2.3-"_s, true), u"123"_s);
    EXPECT_EQ(loyaltyNumberFilter(u"1a2.3-"_s, false), u"12.3"_s);
    const std::pair<const char *, qint64> points[] = {
        {"-50", -50}, {" +20 ", 20}, {"7.5", 0}, {"", 0}, {"abc", 0}};
    for (const auto &[text, value] : points)
        EXPECT_EQ(loyaltyPointsEntry(QString::fromLatin1(text)), value) << text;
}

TEST(LoyaltyFormsTest, SummariesOfRewardsRulesAndTiers)
{
    LoyaltyReward percentage;
    percentage.type = u"percentage"_s;
    percentage.pointsCost = 200;
    percentage.valueCents = 1250;
    EXPECT_EQ(loyaltyRewardSummary(percentage, u"USD"_s), u"Percentage • 200 points • 12.5%"_s);
    LoyaltyReward shipping;
    shipping.type = u"free_shipping"_s;
    EXPECT_EQ(loyaltyRewardValueSummary(shipping, u"USD"_s), u"Free shipping"_s);
    LoyaltyReward product;
    product.type = u"free_product"_s;
    EXPECT_EQ(loyaltyRewardValueSummary(product, u"USD"_s), u"USD 0.00"_s);
    LoyaltyReward upper;
    upper.type = u"Percentage"_s;
    upper.valueCents = 500;
    EXPECT_EQ(loyaltyRewardValueSummary(upper, u"MVR"_s), u"MVR 5.00"_s) << "the type is exact";

    LoyaltyRule first;
    first.type = u"first_order"_s;
    first.fixedPoints = 50;
    first.priority = 3;
    EXPECT_EQ(loyaltyRuleSummary(first), u"First Order • 50 fixed • priority 3"_s);
    LoyaltyRule every;
    every.pointsPerCurrency = 1.5;
    every.multiplier = 2;
    every.minimumAmountCents = 10000;
    EXPECT_EQ(loyaltyRuleSummary(every), u"Spend • 1.5 per currency • 2x • min 100 • priority 0"_s);

    LoyaltyTier gold;
    gold.minimumSpendCents = 50000;
    gold.minimumPoints = 1000;
    gold.earnMultiplier = 1.5;
    EXPECT_EQ(loyaltyTierSummary(gold, u"USD"_s), u"USD 500.00 spend • 1000 points • 1.50x earn"_s);
    const LoyaltyTierEntries shown = LoyaltyTierEntries::of(gold);
    EXPECT_EQ(shown.minimumSpend, u"500.0"_s);
    EXPECT_EQ(shown.minimumPoints, u"1000"_s);
    EXPECT_EQ(shown.earnMultiplier, u"1.5"_s);
}

TEST(LoyaltyFormsTest, EditorBodiesSendTheirDefaults)
{
    LoyaltyRewardEntries reward = LoyaltyRewardEntries::of(std::nullopt);
    reward.name = u"  Coffee "_s;
    EXPECT_EQ(json::dump(reward.body()),
              R"({"name":"Coffee","type":"fixed_amount","points_cost":1,"value":0.0,)"
              R"("minimum_order_amount":null,"usage_limit":null,"active":true})");
    reward.pointsCost = u"x"_s;
    reward.value = u"1.2.3"_s;
    reward.minimumOrderAmount = u"50"_s;
    reward.usageLimit = u"10"_s;
    const Json sent = reward.body();
    EXPECT_EQ(sent["points_cost"], Json(1));
    EXPECT_EQ(sent["value"], Json(0.0));
    EXPECT_EQ(sent["minimum_order_amount"], Json(50.0));
    EXPECT_EQ(sent["usage_limit"], Json(10));

    const LoyaltyRuleEntries rule = LoyaltyRuleEntries::of(std::nullopt);
    EXPECT_EQ(json::dump(rule.body(true)),
              R"({"name":"","type":"spend","points_per_currency":null,"multiplier":null,)"
              R"("fixed_points":null,"minimum_amount":null,"target_type":"all","priority":0,)"
              R"("active":true})");
    LoyaltyRule kept;
    kept.id = u"r1"_s;
    kept.type = u"anniversary"_s;
    const LoyaltyRuleEntries edited = LoyaltyRuleEntries::of(kept);
    EXPECT_FALSE(edited.body(false).contains("target_type"))
        << "an edit keeps the server's targeting";
    EXPECT_EQ(edited.body(false)["type"], Json("anniversary")) << "an unknown type goes back";

    LoyaltyTierEntries tier = LoyaltyTierEntries::of(std::nullopt);
    tier.earnMultiplier = u""_s;
    tier.minimumSpend = u"1.2.3"_s;
    EXPECT_EQ(json::dump(tier.body()),
              R"({"name":"","position":0,"minimum_spend":0.0,"minimum_points":0,)"
              R"("earn_multiplier":1.0,"active":true})");
}

TEST(LoyaltyFormsTest, TheSettingsCardSavesExactRatesAndItsDefaults)
{
    LoyaltyProgram read;
    read.id = u"lp"_s;
    read.earnPointsPerCurrency = 0.00001;
    read.redeemCurrencyPerPoint = 0.0125;
    read.pointsExpireAfterDays = 365;
    read.redemptionMode = u"gift_wrap"_s;
    const LoyaltySettingsEntries entries = LoyaltySettingsEntries::of(read);
    EXPECT_EQ(entries.earnRate, u"0.00001"_s);
    EXPECT_EQ(entries.redemptionMode, u"reward_catalog"_s) << "a mode not offered";
    LoyaltyProgram unchanged = read;
    unchanged.redemptionMode = u"reward_catalog"_s;
    EXPECT_EQ(entries.program(), unchanged) << "saving unchanged sends what was read";

    LoyaltySettingsEntries emptied = entries;
    emptied.pointsName = u"   "_s;
    emptied.earnRate = QString();
    emptied.redeemRate = u"1.2.3"_s;
    emptied.expireDays = QString();
    emptied.pendingDays = u"x"_s;
    const LoyaltyProgram saved = emptied.program();
    EXPECT_EQ(saved.pointsName, u"Points"_s);
    EXPECT_DOUBLE_EQ(saved.earnPointsPerCurrency, 1.0);
    EXPECT_DOUBLE_EQ(saved.redeemCurrencyPerPoint, 0.01);
    EXPECT_EQ(saved.pointsExpireAfterDays, std::nullopt);
    EXPECT_EQ(saved.pendingDays, 0);
    EXPECT_TRUE(saved.toUpdateJson()["points_expire_after_days"].is_null());
    emptied.expireDays = u"0"_s;
    EXPECT_EQ(emptied.program().pointsExpireAfterDays, std::optional<qint64>(0));
}
