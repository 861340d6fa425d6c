// The loyalty records as the retail backend sends them: the two lenient readers, the
// programme's nested settings and its update body, and the administration's tiers, rules,
// accounts, referrals and figures.

#include "data/models/loyalty_model.h"

#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(LoyaltyModelTest, TheWholeNumberAndSwitchReadersTakeWhatTheServersSend)
{
    const struct {
        Json value;
        qint64 read;
    } numbers[] = {
        {Json(7), 7},       {Json(2.5), 3},        {Json(-2.5), -3}, {Json("12"), 12},
        {Json("12.0"), 12}, {Json(" 7.5 "), 8},    {Json("abc"), 0}, {Json(true), 0},
        {Json(nullptr), 0}, {Json::array({1}), 0}, {Json(1e300), 0}, {Json("-1e30"), 0},
    };
    for (const auto &c : numbers)
        EXPECT_EQ(loyaltyToInt(c.value), c.read) << c.value.dump();

    const struct {
        Json value;
        bool read;
        bool readWithTrueFallback;
    } switches[] = {
        {Json(true), true, true},    {Json(false), false, false},  {Json("TRUE"), true, true},
        {Json("1"), true, true},     {Json(0.5), true, true},      {Json(1), true, true},
        {Json("yes"), false, false}, {Json("0"), false, false},    {Json(""), false, false},
        {Json(0), false, false},     {Json(nullptr), false, true}, {Json::array(), false, true},
    };
    for (const auto &c : switches) {
        EXPECT_EQ(loyaltyToBool(c.value), c.read) << c.value.dump();
        EXPECT_EQ(loyaltyToBool(c.value, true), c.readWithTrueFallback) << c.value.dump();
    }
}

TEST(LoyaltyModelTest, TheProgrammeReadsItsMinimumExpiryAndFlagsWhereTheServerPutsThem)
{
    struct Case {
        const char *name;
        Json data;
        std::function<void(const LoyaltyProgram &)> check;
    };
    const Case cases[] = {
        {"the minimum is the whole number the answers carry",
         {{"minimum_points_to_redeem", "100"}, {"minimum_redeem_points", 5}},
         [](const auto &p) { EXPECT_EQ(p.minimumPointsToRedeem, 100); }},
        {"the nested mode wins, trimmed",
         {{"redemption_mode", "both"}, {"settings", {{"redemption_mode", "  points_currency "}}}},
         [](const auto &p) { EXPECT_EQ(p.redemptionMode, u"points_currency"_s); }},
        {"blank modes read as the catalogue",
         {{"redemption_mode", "  "}},
         [](const auto &p) { EXPECT_EQ(p.redemptionMode, u"reward_catalog"_s); }},
        {"a nested guest flag wins over the top level",
         {{"allow_guest_identity_for_earning", true},
          {"allow_guest_identity_for_burning", true},
          {"settings", {{"allow_guest_identity_for_earning", false}}}},
         [](const auto &p) {
             EXPECT_FALSE(p.allowGuestIdentityForEarning);
             EXPECT_TRUE(p.allowGuestIdentityForBurning) << "only at the top level";
         }},
        {"no expiry means points keep",
         {{"points_expire_after_days", nullptr}},
         [](const auto &p) { EXPECT_FALSE(p.pointsExpireAfterDays); }},
        {"an expiry that is no number is 0",
         {{"points_expire_after_days", "soon"}, {"pending_days", 3.4}},
         [](const auto &p) {
             EXPECT_EQ(p.pointsExpireAfterDays, std::optional<qint64>(0));
             EXPECT_EQ(p.pendingDays, 3);
         }},
        {"earning flags and their fallbacks",
         {{"id", 9}, {"earn_on_tax", "true"}, {"earn_on_shipping", "yes"}},
         [](const auto &p) {
             EXPECT_EQ(p.id, u"9"_s);
             EXPECT_TRUE(p.earnOnTax);
             EXPECT_FALSE(p.earnOnShipping);
             EXPECT_TRUE(p.earnOnDiscountedAmount) << "missing reads true";
         }},
        {"an object without rates reads them as 0",
         {{"enabled", "1"}},
         [](const auto &p) {
             EXPECT_TRUE(p.enabled);
             EXPECT_EQ(p.earnPointsPerCurrency, 0.0);
             EXPECT_EQ(p.redeemCurrencyPerPoint, 0.0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(LoyaltyProgram::fromJson(c.data));
    }
    EXPECT_EQ(LoyaltyProgram::fromJson(nullptr), LoyaltyProgram())
        << "no object is the default programme";
}

TEST(LoyaltyModelTest, TheSettingsUpdateSendsElevenKeysInOrderWithTheGuestFlagsInside)
{
    LoyaltyProgram program = LoyaltyProgram::fromJson(
        {{"id", "p1"}, {"earn_points_per_currency", 0.00001}, {"redemption_mode", "both"}});
    program.allowGuestIdentityForBurning = true;
    const Json body = program.toUpdateJson();
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys,
              (QStringList{u"enabled"_s, u"points_name"_s, u"earn_points_per_currency"_s,
                           u"redeem_currency_per_point"_s, u"minimum_points_to_redeem"_s,
                           u"points_expire_after_days"_s, u"pending_days"_s, u"earn_on_tax"_s,
                           u"earn_on_shipping"_s, u"earn_on_discounted_amount"_s, u"settings"_s}));
    EXPECT_EQ(fieldOf(body, "points_expire_after_days"), Json(nullptr));
    EXPECT_EQ(json::dump(fieldOf(body, "earn_points_per_currency")), "1e-05")
        << "a small rate is sent as it is, never as 0";
    EXPECT_EQ(json::dump(fieldOf(body, "settings")),
              R"({"allow_guest_identity_for_earning":false,"allow_guest_identity_for_burning":)"
              R"(true,"redemption_mode":"both"})");
}

TEST(LoyaltyModelTest, TiersRulesAccountsReferralsAndFiguresReadWithTheirFallbacks)
{
    const LoyaltyTier tier = LoyaltyTier::fromJson({{"id", "t1"},
                                                    {"name", "Gold"},
                                                    {"position", "2"},
                                                    {"minimum_spend", "500.006"},
                                                    {"minimum_points", 1000},
                                                    {"earn_multiplier", 1.5}});
    EXPECT_EQ(tier.minimumSpend(), Money::fromCents(50001));
    EXPECT_EQ(tier.position, 2);
    EXPECT_EQ(tier.earnMultiplier, 1.5);
    EXPECT_TRUE(tier.active);

    const LoyaltyRule rule =
        LoyaltyRule::fromJson({{"points_per_currency", "lots"}, {"minimum_amount", 12.345}});
    EXPECT_EQ(rule.type, u"spend"_s);
    EXPECT_EQ(rule.pointsPerCurrency, std::optional<double>(0.0)) << "there but unreadable";
    EXPECT_FALSE(rule.multiplier) << "left out";
    EXPECT_FALSE(rule.fixedPoints);
    EXPECT_EQ(rule.minimumAmount(), std::optional<Money>(Money::fromCents(1235)));

    const LoyaltyAccount account = LoyaltyAccount::fromJson({{"id", "a1"},
                                                             {"customer_id", 42},
                                                             {"tier", "Gold"},
                                                             {"customer", nullptr},
                                                             {"available_points", "120"}});
    EXPECT_EQ(account.customerId, u"42"_s);
    EXPECT_FALSE(account.tier) << "a tier that is no object";
    EXPECT_FALSE(account.customer);
    EXPECT_EQ(account.availablePoints, 120);
    const LoyaltyAccount member =
        LoyaltyAccount::fromJson({{"tier", {{"name", "Silver"}, {"active", false}}},
                                  {"customer", {{"id", "c1"}, {"first_name", "Aishath"}}}});
    ASSERT_TRUE(member.tier);
    EXPECT_EQ(member.tier->name, u"Silver"_s);
    EXPECT_FALSE(member.tier->active);
    ASSERT_TRUE(member.customer);
    EXPECT_EQ(member.customer->id(), u"c1"_s);

    EXPECT_FALSE(LoyaltyReward::fromJson(Json::object()).usageLimit) << "no limit";
    EXPECT_EQ(LoyaltyReward::fromJson({{"usage_limit", 0}}).usageLimit, std::optional<qint64>(0));
    EXPECT_EQ(LoyaltyReferral::fromJson({{"id", 3}, {"code", "REF-9"}}),
              (LoyaltyReferral{u"3"_s, u"REF-9"_s}));

    EXPECT_EQ(LoyaltyAnalytics::fromJson(nullptr), LoyaltyAnalytics()) << "all zero";
    const LoyaltyAnalytics figures = LoyaltyAnalytics::fromJson(
        {{"members", 50}, {"points_available", "1234567"}, {"estimated_liability", "12345.67"}});
    EXPECT_EQ(figures.members, 50);
    EXPECT_EQ(figures.pointsAvailable, 1'234'567);
    EXPECT_EQ(figures.estimatedLiability(), Money::fromCents(1'234'567));
}

TEST(LoyaltyModelTest, AnAmountBeyondTheShopsRangeFailsItsRecord)
{
    EXPECT_THROW(LoyaltyTier::fromJson({{"minimum_spend", 2e9}}), RecordFormatException);
    EXPECT_THROW(LoyaltyRule::fromJson({{"minimum_amount", "-1000000000.01"}}),
                 RecordFormatException);
    EXPECT_THROW(LoyaltyAnalytics::fromJson({{"estimated_liability", 1e300}}),
                 RecordFormatException);
}

// A reward's value and minimum order and a redemption's amount are whole cents: a percentage
// in hundredths, an odd value 0, beyond the shop's range a failed record.
TEST(LoyaltyModelTest, RewardValuesAndRedemptionAmountsReadAsCents)
{
    const LoyaltyReward percent = LoyaltyReward::fromJson(
        {{"type", "percentage"}, {"value", "12.345"}, {"minimum_order_amount", 50}});
    EXPECT_EQ(percent.valueCents, 1235);
    EXPECT_EQ(percent.minimumOrderAmount(u"MVR"_s),
              std::optional<Money>(Money::fromCents(5000, u"MVR"_s)));
    const LoyaltyReward odd =
        LoyaltyReward::fromJson({{"value", "lots"}, {"minimum_order_amount", nullptr}});
    EXPECT_EQ(odd.valueCents, 0);
    EXPECT_EQ(odd.minimumOrderAmountCents, std::nullopt);
    EXPECT_EQ(loyaltyRedemptionFromJson({{"amount", 4.5}}).amountCents, 450);
    EXPECT_THROW(LoyaltyReward::fromJson({{"value", 2e9}}), RecordFormatException);
    EXPECT_THROW(loyaltyRedemptionFromJson({{"amount", "-2e9"}}), RecordFormatException);
}
