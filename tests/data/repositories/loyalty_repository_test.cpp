// Loyalty against a loopback backend: the programme's nested settings and defaults, lenient
// points, the rewards page and its skipped entries, and the reservation requests.

#include "data/api/endpoints/loyalty_api.h"
#include "data/repositories/loyalty_repository.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class LoyaltyRepositoryTest : public BackendSessionFixture {
protected:
    LoyaltyRepository repository{std::make_shared<LoyaltyApi>(retailClient())};
};

} // namespace

TEST_F(LoyaltyRepositoryTest, ReadsTheProgrammeAccountAndRewardsLeniently)
{
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/settings"), {{"data", "off"}});
    const LoyaltyProgram fallback = await(repository.getSettings());
    EXPECT_FALSE(fallback.enabled);
    EXPECT_EQ(fallback.pointsName, "Points");
    EXPECT_DOUBLE_EQ(fallback.earnPointsPerCurrency, 1.0);
    EXPECT_DOUBLE_EQ(fallback.redeemCurrencyPerPoint, 0.01);
    EXPECT_EQ(fallback.redemptionMode, "reward_catalog");

    retail.onJson(
        "GET", QStringLiteral("/api/v1/loyalty/settings"),
        {{"data",
          {{"enabled", true},
           {"points_name", "Stars"},
           {"redemption_mode", "both"},
           {"settings", {{"redemption_mode", "  "}, {"redeem_currency_per_point", "0.05"}}}}}});
    const LoyaltyProgram program = await(repository.getSettings());
    EXPECT_TRUE(program.enabled);
    EXPECT_EQ(program.pointsName, "Stars");
    EXPECT_DOUBLE_EQ(program.redeemCurrencyPerPoint, 0.05);
    // The nested key wins even when blank, which reads as the catalogue.
    EXPECT_EQ(program.redemptionMode, "reward_catalog");

    struct Case {
        Json points;
        qint64 expected;
    };
    for (const Case &c :
         {Case{2500, 2500}, Case{99.6, 100}, Case{"42", 42}, Case{"x", 0}, Case{nullptr, 0}}) {
        retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts/:id"),
                      {{"data", {{"available_points", c.points}}}});
        EXPECT_EQ(await(repository.getAccount(QStringLiteral("c/1"))).availablePoints, c.expected)
            << c.points.dump();
    }
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/accounts/c%2F1");
    EXPECT_THROW(await(repository.getAccount(QString())), std::exception);

    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/rewards"),
                  {{"data", {"junk", {{"id", 5}, {"name", "Tea"}, {"points_cost", "200"}}}}});
    const QList<LoyaltyReward> rewards = await(repository.getRewards(true));
    ASSERT_EQ(rewards.size(), 1);
    EXPECT_EQ(rewards.first().id, "5");
    EXPECT_EQ(rewards.first().type, "fixed_amount");
    EXPECT_EQ(rewards.first().pointsCost, 200);
    EXPECT_TRUE(rewards.first().active);
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("page")), "1");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("per_page")), "100");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("active")), "true");
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/rewards"), {{"data", {{"id", 1}}}});
    EXPECT_TRUE(await(repository.getRewards()).isEmpty());
    EXPECT_FALSE(retail.lastRequest().hasQueryItem(QStringLiteral("active")));
}

TEST_F(LoyaltyRepositoryTest, ReservesWithItsKeyAndCancelsWithoutABody)
{
    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/rewards/:id/redeem"),
                  {{"data",
                    {{"id", 9},
                     {"status", "reserved"},
                     {"points", "300"},
                     {"amount", "4.50"},
                     {"code", "LY-9"}}}});
    const LoyaltyRedemption redemption =
        await(repository.redeemReward(QStringLiteral("c1"), QStringLiteral("w 1"), "key-1"));
    EXPECT_EQ(redemption, (LoyaltyRedemption{"9", "reserved", 300, 4.5, QStringLiteral("LY-9")}));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/rewards/w%201/redeem");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"customer_id", "c1"}}));
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "key-1");

    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/redemptions/:id/cancel"),
                  {{"data", {{"id", "9"}, {"status", "cancelled"}}}});
    EXPECT_EQ(await(repository.cancelRedemption(QStringLiteral("9"))).status, "cancelled");
    EXPECT_TRUE(retail.lastRequest().body.isEmpty());
}
