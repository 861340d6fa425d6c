// Loyalty at checkout on the loopback fake: points as money, rewards, replacing and
// removing a redemption, the guards before any request, and the cancel on leaving.

#include "features/register/state/checkout_loyalty.h"

#include "features/register/state/checkout_options_fixture.h"
#include "foundation/utils/async/background_task.h"

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kLoyaltyTestSettings = u"/api/v1/loyalty/settings"_s;
const QString kLoyaltyTestAccount = u"/api/v1/loyalty/accounts/c1"_s;
const QString kLoyaltyTestRewards = u"/api/v1/loyalty/rewards"_s;
const QString kLoyaltyTestPoints = u"/api/v1/loyalty/points/redeem"_s;
const QString kLoyaltyTestRewardRedeem = u"/api/v1/loyalty/rewards/W2/redeem"_s;
const QString kLoyaltyTestCancelR1 = u"/api/v1/loyalty/redemptions/R1/cancel"_s;

Json loyaltyTestRedemption(const char *id, double amount, int points)
{
    return {{"data", {{"id", id}, {"status", "reserved"}, {"points", points}, {"amount", amount}}}};
}

class CheckoutLoyaltyTest : public CheckoutOptionsFixture {
protected:
    CheckoutLoyaltyTest()
    {
        auth->set(signedIn({u"loyalty:redeem"_s}));
        model.setCheckoutTotalCents(1800);
        backend.onJson("GET", kLoyaltyTestAccount, {{"data", {{"available_points", 2500}}}});
    }
    void programme(const char *mode)
    {
        backend.onJson(
            "GET", kLoyaltyTestSettings,
            {{"data",
              {{"points_name", "Stars"},
               {"settings", {{"redeem_currency_per_point", 0.01}, {"redemption_mode", mode}}}}}});
    }
    LoyaltyCheckoutUi ui()
    {
        LoyaltyCheckoutUi ui;
        ui.isShown = [this] { return shown; };
        ui.pickMode = [this]() -> QCoro::Task<std::optional<LoyaltyRedemptionMode>> {
            ++modeAsked;
            co_return modeAnswer;
        };
        ui.pickReward =
            [this](
                LoyaltyRewardPickerRequest request) -> QCoro::Task<std::optional<LoyaltyReward>> {
            pickerRequests << request;
            co_return std::optional<LoyaltyReward>(rewardAnswer); // a copy: co_return moves members
        };
        ui.askPoints = [this](LoyaltyPointsRequest request) -> QCoro::Task<std::optional<qint64>> {
            pointsRequests << request;
            co_return pointsAnswer;
        };
        ui.notice = [this](QString text, LoyaltyNoticeTone) { notices << text; };
        return ui;
    }

    bool shown = true;
    int modeAsked = 0;
    std::optional<LoyaltyRedemptionMode> modeAnswer;
    std::optional<LoyaltyReward> rewardAnswer;
    std::optional<qint64> pointsAnswer;
    QList<LoyaltyRewardPickerRequest> pickerRequests;
    QList<LoyaltyPointsRequest> pointsRequests;
    QStringList notices;
};

TEST_F(CheckoutLoyaltyTest, PointsAsMoneySendsTheUsablePointsAndLeavingCancelsTheReservation)
{
    programme("points_currency");
    chooseCustomer();
    backend.onJson("POST", kLoyaltyTestPoints, loyaltyTestRedemption("R1", 18, 1800));
    backend.onJson("POST", kLoyaltyTestCancelR1, loyaltyTestRedemption("R1", 18, 1800));
    pointsAnswer = 2000;
    CheckoutLoyalty loyalty(container, model, ui());
    await(loyalty.showRedemptionSheet());

    ASSERT_EQ(pointsRequests.size(), 1);
    const LoyaltyPointsRequest &asked = pointsRequests.first();
    EXPECT_EQ(asked.plan.usablePoints, 1800);
    EXPECT_DOUBLE_EQ(asked.plan.usableAmount, 18.0);
    const LoyaltyPointsDialogText text =
        loyaltyPointsDialogText(asked.plan, asked.pointsName, "MVR");
    EXPECT_EQ(text.eligibleLine, "Eligible amount: MVR 18.00");
    EXPECT_EQ(text.availableLine, "Available: 2500 stars");
    EXPECT_EQ(text.usableLine, "Usable now: MVR 18.00 (1800 stars)");
    EXPECT_EQ(text.initialText, "1800");
    EXPECT_EQ(loyaltyPointsPreview("2000", asked.plan, "Stars", "MVR"),
              "2000 stars = MVR 18.00 (limited by available points or eligible amount)");
    EXPECT_EQ(loyaltyPointsPreview("abc", asked.plan, "Stars", "MVR"), "1 stars = MVR 0.01");

    const RecordedRequest sent = lastRequest("POST", kLoyaltyTestPoints);
    EXPECT_EQ(json::member(sent.json(), "customer_id"), Json("c1"));
    EXPECT_EQ(json::member(sent.json(), "points"), Json(1800));
    EXPECT_DOUBLE_EQ(json::member(sent.json(), "eligible_amount").get<double>(), 18.0);
    EXPECT_FALSE(sent.header("Idempotency-Key").isEmpty());
    ASSERT_TRUE(model.loyaltyRedemption().has_value());
    EXPECT_EQ(model.loyaltyRedemption()->id, "R1");
    EXPECT_EQ(model.amountText(), "0.00");
    EXPECT_EQ(loyalty.view().rewardName, "Reserved reward");
    EXPECT_EQ(loyalty.view().amountLine, "-MVR 18.00 (1800 points)");

    // A running sale holds on to it; leaving afterwards lets it go without waiting.
    // Earlier lookups may still be winding down: start from no background work.
    ASSERT_TRUE(waitUntil([] { return runningBackgroundTasks() == 0; }));
    model.setProcessing(true);
    cancelPendingRedemption(container, model);
    model.setProcessing(false);
    EXPECT_EQ(runningBackgroundTasks(), 0);
    cancelPendingRedemption(container, model);
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", kLoyaltyTestCancelR1) == 1; }));
    EXPECT_TRUE(lastRequest("POST", kLoyaltyTestCancelR1).body.isEmpty());

    // A recorded sale has let go of it: nothing more is cancelled.
    model.setLoyaltyRedemption(std::nullopt);
    cancelPendingRedemption(container, model);
    waitUntil([] { return runningBackgroundTasks() == 0; });
    EXPECT_EQ(backend.count("POST", kLoyaltyTestCancelR1), 1);
}

TEST_F(CheckoutLoyaltyTest, ChangingARewardCancelsFirstAndAFailedRedeemLeavesNoRedemption)
{
    programme("reward_catalog");
    chooseCustomer();
    model.setLoyaltyRedemption(LoyaltyRedemption{"R1", "reserved", 500, 500, std::nullopt});
    model.updateAmountController();
    EXPECT_EQ(model.amountText(), "13.00");
    rewardAnswer = LoyaltyReward::fromJson(
        Json{{"id", "W2"}, {"name", "Free coffee"}, {"points_cost", 300}, {"value", 4}});
    CheckoutLoyalty loyalty(container, model, ui());

    // The cancel fails: the old redemption stays and the banner says why.
    backend.onJson("POST", kLoyaltyTestCancelR1, {{"message", "Redemption locked"}}, 422);
    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(backend.count("POST", kLoyaltyTestRewardRedeem), 0);
    EXPECT_EQ(model.loyaltyRedemption()->id, "R1");
    EXPECT_TRUE(model.errorMessage().has_value());
    EXPECT_FALSE(model.sections().isRedeemingLoyalty);

    // The cancel works, the new request fails: no redemption, the due grows back.
    backend.onJson("POST", kLoyaltyTestCancelR1, loyaltyTestRedemption("R1", 5, 500));
    backend.onJson("POST", kLoyaltyTestRewardRedeem, {{"message", "Out of stock"}}, 422);
    await(loyalty.showRedemptionSheet());
    ASSERT_EQ(pickerRequests.size(), 2);
    EXPECT_EQ(pickerRequests.last().customerName, "Ann");
    EXPECT_EQ(pickerRequests.last().orderTotalWithTipCents, 1800);
    EXPECT_FALSE(model.loyaltyRedemption().has_value());
    EXPECT_EQ(model.amountText(), "18.00");
    EXPECT_TRUE(model.errorMessage().has_value());

    // A working redeem keeps the reward's name and sends the customer.
    std::optional<QString> shownName;
    loyalty.setOnRewardChanged([&](std::optional<QString> name) { shownName = name; });
    backend.onJson("POST", kLoyaltyTestRewardRedeem, loyaltyTestRedemption("R2", 4, 300));
    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(json::member(lastRequest("POST", kLoyaltyTestRewardRedeem).json(), "customer_id"),
              Json("c1"));
    EXPECT_EQ(model.loyaltyRedemption()->id, "R2");
    EXPECT_FALSE(model.errorMessage().has_value());
    EXPECT_EQ(loyalty.view().rewardName, "Free coffee");
    EXPECT_EQ(shownName, "Free coffee");
    EXPECT_EQ(model.amountText(), "14.00");

    // Removing it: cancelled, the notice only when asked for.
    backend.onJson("POST", u"/api/v1/loyalty/redemptions/R2/cancel"_s,
                   loyaltyTestRedemption("R2", 4, 300));
    await(loyalty.cancelApplied(false));
    EXPECT_FALSE(model.loyaltyRedemption().has_value());
    EXPECT_FALSE(notices.contains("Loyalty reward removed"));
    EXPECT_EQ(shownName, std::nullopt);
}

TEST_F(CheckoutLoyaltyTest, GuardsStopBeforeAnyRequest)
{
    programme("both");
    CheckoutLoyalty loyalty(container, model, ui());

    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(notices.value(0), "Select a customer to use loyalty rewards");
    EXPECT_TRUE(loyalty.view().buttonAddsCustomer);
    EXPECT_EQ(loyalty.view().hint, "Select a customer to use loyalty points.");

    chooseCustomer();
    online = false;
    container.invalidate(isOnlineProvider);
    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(notices.value(1), "Loyalty rewards require an online connection");
    EXPECT_FALSE(loyalty.view().buttonEnabled);
    online = true;
    container.invalidate(isOnlineProvider);

    // "both": dismissing the mode picker leaves everything as it was.
    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(modeAsked, 1);
    EXPECT_TRUE(pickerRequests.isEmpty());
    EXPECT_TRUE(pointsRequests.isEmpty());

    // A gift card over the whole total leaves nothing eligible for points.
    modeAnswer = LoyaltyRedemptionMode::pointsCurrency;
    model.setAppliedGiftCard(
        AppliedGiftCard{"GC-1", Money::fromCents(5000), Money::fromCents(1800), "MVR"});
    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(notices.last(), "No eligible amount left for loyalty redemption");
    EXPECT_EQ(backend.count("GET", kLoyaltyTestAccount), 0);

    auth->set(signedIn({u"loyalty:read"_s}));
    await(loyalty.showRedemptionSheet());
    EXPECT_EQ(model.errorMessage(), "You do not have permission to redeem loyalty points.");
    EXPECT_EQ(loyalty.view().hint,
              "Ask the store owner to enable Can Redeem Loyalty Points for your staff account.");
    EXPECT_EQ(backend.count("POST", kLoyaltyTestPoints), 0);
}

TEST(CheckoutLoyaltyRules, RewardLabelsEligibilityAndPointsRounding)
{
    const auto reward = [](Json extra) {
        Json base{{"id", "W"}, {"name", "R"}, {"points_cost", 1000}, {"value", 10}};
        base.update(extra);
        return LoyaltyReward::fromJson(base);
    };
    const LoyaltyAccount account{750};
    struct Case {
        Json reward;
        std::optional<QString> reason;
    };
    const std::vector<Case> cases{
        {Json::object(), u"250 more points needed"_s},
        {{{"points_cost", 500}, {"active", 0}}, u"Inactive"_s},
        {{{"points_cost", 500}, {"active", "1"}}, std::nullopt},
        {{{"points_cost", 500}, {"minimum_order_amount", "50"}}, u"Minimum MVR 50.00"_s},
        {{{"points_cost", 500}, {"usage_limit", 3}, {"usage_count", 3}}, u"Usage limit reached"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(loyaltyIneligibleReason(account, reward(c.reward), 4999, "MVR"), c.reason)
            << c.reward.dump();

    EXPECT_EQ(loyaltyRewardValueLabel(reward({{"type", "percentage"}, {"value", 15}}), "MVR"),
              "15% off");
    EXPECT_EQ(loyaltyRewardValueLabel(reward({{"type", "free_shipping"}}), "MVR"), "Free shipping");
    EXPECT_EQ(loyaltyRewardValueLabel(reward(Json::object()), "MVR"), "MVR 10.00 off");

    // 10.00 at 0.03 a point: 333.33 rounds up to 334 points.
    const LoyaltyPointsPlan plan = loyaltyPointsPlan(10.0, 0.03, 5000);
    EXPECT_EQ(plan.usablePoints, 334);
    EXPECT_EQ(loyaltyPointsPlan(18.0, 0.01, 1000).usablePoints, 1000);
    EXPECT_EQ(loyaltyPointsAnswer(" 12 "), 12);
    EXPECT_EQ(loyaltyPointsAnswer("1.5"), std::nullopt);

    EXPECT_EQ(
        loyaltyRedemptionModeOf(LoyaltyProgram::fromJson(Json{{"redemption_mode", " both "}})),
        LoyaltyRedemptionMode::both);
    const LoyaltyProgram fallback = LoyaltyProgram::fromJson(nullptr);
    EXPECT_EQ(fallback.redemptionMode, "reward_catalog");
    EXPECT_DOUBLE_EQ(fallback.redeemCurrencyPerPoint, 0.01);
}

} // namespace
} // namespace kelvra::test
