// Loyalty against a loopback backend: the programme's nested settings and defaults, lenient
// points, the rewards page and its skipped entries, and the reservation requests.

#include "data/api/endpoints/loyalty_api.h"
#include "data/repositories/loyalty_repository.h"
#include "foundation/errors/exceptions.h"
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
    EXPECT_EQ(redemption, (LoyaltyRedemption{"9", "reserved", 300, 450, QStringLiteral("LY-9")}));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/rewards/w%201/redeem");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"customer_id", "c1"}}));
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "key-1");

    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/redemptions/:id/cancel"),
                  {{"data", {{"id", "9"}, {"status", "cancelled"}}}});
    EXPECT_EQ(await(repository.cancelRedemption(QStringLiteral("9"))).status, "cancelled");
    EXPECT_TRUE(retail.lastRequest().body.isEmpty());
    await(repository.cancelRedemption(QStringLiteral("r 1/2")));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/redemptions/r%201%2F2/cancel");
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

TEST_F(LoyaltyRepositoryTest, ASettingsSaveKeepsTheModeSentAndReadsAgainWithoutAnObject)
{
    LoyaltyProgram program;
    program.enabled = true;
    program.redemptionMode = QStringLiteral("both");
    const struct {
        const char *name;
        Json answer;
        QString mode;
    } saves[] = {
        {"a nested object without the mode", {{"data", {{"settings", Json::object()}}}}, "both"},
        {"no nested object and no mode", {{"data", {{"enabled", true}}}}, "both"},
        {"the server's own mode",
         {{"data", {{"redemption_mode", "points_currency"}}}},
         "points_currency"},
        {"the server's nested mode",
         {{"data", {{"settings", {{"redemption_mode", "reward_catalog"}}}}}},
         "reward_catalog"},
    };
    for (const auto &c : saves) {
        SCOPED_TRACE(c.name);
        retail.onJson("PUT", QStringLiteral("/api/v1/loyalty/settings"), c.answer);
        EXPECT_EQ(await(repository.updateSettings(program)).redemptionMode, c.mode);
        EXPECT_EQ(retail.lastRequest().json(), program.toUpdateJson());
    }

    retail.clearRequests();
    retail.onJson("PUT", QStringLiteral("/api/v1/loyalty/settings"), {{"data", nullptr}});
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/settings"),
                  {{"data", {{"points_name", "Stars"}}}});
    EXPECT_EQ(await(repository.updateSettings(program)).pointsName, "Stars")
        << "no object answered: the settings are read again";
    ASSERT_EQ(retail.requests().size(), 2);
    EXPECT_EQ(retail.requests().last().method, "GET");
}

TEST_F(LoyaltyRepositoryTest, ListsSavesAndDeletesOfTiersRulesAndRewardsGoToTheirPaths)
{
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/tiers"),
                  {{"data", Json::array({Json{{"name", "Gold"}}, 5, Json{{"name", "Silver"}}})}});
    const LoyaltyPage<LoyaltyTier> tiers = await(repository.getTiers());
    ASSERT_EQ(tiers.items.size(), 2) << "a number in the list is skipped";
    EXPECT_EQ(tiers.items.last().name, "Silver");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("per_page")), "100");
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/accounts"), {{"data", "none"}});
    EXPECT_TRUE(await(repository.getAccounts()).items.isEmpty());
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("per_page")), "50");

    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/tiers"), {{"data", {{"id", "t9"}}}});
    EXPECT_EQ(await(repository.saveTier(Json{{"name", "Gold"}}, std::nullopt)).id, "t9");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"name", "Gold"}}));
    retail.onJson("PUT", QStringLiteral("/api/v1/loyalty/rules/:id"),
                  {{"data", {{"id", "r 1"}, {"fixed_points", 50}}}});
    EXPECT_EQ(
        await(repository.saveRule(Json{{"name", "First"}}, QStringLiteral("r 1"))).fixedPoints,
        std::optional<qint64>(50));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/rules/r%201");
    retail.onJson("PUT", QStringLiteral("/api/v1/loyalty/rewards/:id"), {{"data", "saved"}});
    EXPECT_THROW(await(repository.saveReward(Json::object(), QStringLiteral("w1"))),
                 FormatException)
        << "a save answered without the record";

    retail.onJson("DELETE", QStringLiteral("/api/v1/loyalty/tiers/:id"), Json(nullptr), 204);
    await(repository.deleteTier(QStringLiteral("t/9")));
    EXPECT_EQ(retail.lastRequest().method, "DELETE");
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/tiers/t%2F9");
    EXPECT_ANY_THROW(await(repository.deleteRule(QString()))) << "an empty id sends nothing";
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/tiers/t%2F9");
}

TEST_F(LoyaltyRepositoryTest, AccountWritesSendTheirBodiesUnderTheirKeys)
{
    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/accounts/:id/adjust"),
                  {{"data", {{"id", "m1"}, {"points", -50}}}});
    EXPECT_EQ(await(repository.adjust(QStringLiteral("c1"), QString(), -50, "k-1")).points, -50);
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/loyalty/accounts/c1/adjust");
    EXPECT_EQ(json::dump(retail.lastRequest().json()), R"({"points":-50,"description":""})");
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "k-1");

    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/accounts/:id/enroll"),
                  {{"data", {{"customer_id", "c1"}, {"available_points", 0}}}});
    EXPECT_EQ(await(repository.enroll(QStringLiteral("c1"), "k-2")).customerId, "c1");
    EXPECT_TRUE(retail.lastRequest().body.isEmpty());

    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/accounts/:id/referrals"),
                  {{"data", {{"id", 4}, {"code", "REF-4"}}}});
    const struct {
        std::optional<qint64> referrer;
        std::optional<qint64> referred;
        const char *body;
    } referrals[] = {
        {100, std::nullopt, R"({"referrer_points":100})"},
        {std::nullopt, 25, R"({"referred_points":25})"},
        {100, 25, R"({"referrer_points":100,"referred_points":25})"},
        {std::nullopt, std::nullopt, "{}"},
    };
    for (const auto &c : referrals) {
        EXPECT_EQ(
            await(repository.createReferral(QStringLiteral("c1"), c.referrer, c.referred)).code,
            "REF-4");
        EXPECT_EQ(json::dump(retail.lastRequest().json()), c.body);
    }
}

TEST_F(LoyaltyRepositoryTest, FiguresAndJobsReadZeroWithoutTheirObject)
{
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/analytics"), {{"data", nullptr}});
    EXPECT_EQ(await(repository.getAnalytics()), LoyaltyAnalytics());
    retail.onJson("GET", QStringLiteral("/api/v1/loyalty/analytics"),
                  {{"data", {{"members", 50}, {"estimated_liability", 12.5}}}});
    EXPECT_EQ(await(repository.getAnalytics()).estimatedLiabilityCents, 1250);

    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/maintenance/expire"),
                  {{"data", {{"expired", "30"}}}});
    EXPECT_EQ(await(repository.expirePoints()), 30);
    EXPECT_TRUE(retail.lastRequest().body.isEmpty());
    retail.onJson("POST", QStringLiteral("/api/v1/loyalty/maintenance/promote-pending"),
                  {{"message", "done"}});
    EXPECT_EQ(await(repository.promotePending()), 0);
}
