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

TEST_F(LoyaltyRepositoryTest, ReadsTheAccountsFiguresAndItsNewestFiveTransactions)
{
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts/:id"),
                  {{"data",
                    {{"available_points", 1200},
                     {"pending_points", "40"},
                     {"lifetime_points", 5000},
                     {"redeemed_points", 3800},
                     {"tier", {{"name", "Gold"}}},
                     {"enrolled_at", "2025-01-02T08:00:00.000Z"},
                     {"last_activity_at", "not a time"}}}});
    const LoyaltyAccount account = await(repository.getAccount(QStringLiteral("c1")));
    EXPECT_EQ(account.pendingPoints, 40);
    EXPECT_EQ(account.lifetimePoints, 5000);
    EXPECT_EQ(account.redeemedPoints, 3800);
    ASSERT_TRUE(account.tier);
    EXPECT_EQ(account.tier->name, "Gold");
    ASSERT_TRUE(account.enrolledAt);
    EXPECT_EQ(account.enrolledAt->date(), QDate(2025, 1, 2));
    EXPECT_FALSE(account.lastActivityAt) << "an unreadable time is absent";
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts/:id"),
                  {{"data", {{"tier", "Gold"}}}});
    EXPECT_FALSE(await(repository.getAccount(QStringLiteral("c1"))).tier)
        << "a tier must be an object";

    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts/:id/transactions"),
                  {{"data",
                    {"junk",
                     {{"type", "earn"},
                      {"points", 120},
                      {"status", "available"},
                      {"created_at", "2025-03-04T10:30:00.000Z"}},
                     {{"type", "redeem"}, {"points", -300}, {"description", "Free coffee"}}}}});
    const QList<LoyaltyTransaction> transactions =
        await(repository.getTransactions(QStringLiteral("c/1")));
    ASSERT_EQ(transactions.size(), 2);
    EXPECT_EQ(transactions[0].type, "earn");
    EXPECT_EQ(transactions[0].points, 120);
    EXPECT_EQ(transactions[0].status, "available");
    EXPECT_FALSE(transactions[0].description);
    ASSERT_TRUE(transactions[0].createdAt);
    EXPECT_EQ(transactions[1].points, -300);
    EXPECT_EQ(transactions[1].description, QStringLiteral("Free coffee"));
    EXPECT_EQ(transactions[1].status, "");
    EXPECT_FALSE(transactions[1].createdAt);
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/accounts/c%2F1/transactions");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("page")), "1");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("per_page")), "5");
}
