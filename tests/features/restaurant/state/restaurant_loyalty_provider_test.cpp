// The restaurant loyalty set-up over the demo bistro on loopback: the dialogs' texts as sent,
// the three reads of a load (a figures answer without "data" read whole, odd elements left
// out), a create that reloads, and a failure that keeps what is shown.

#include "features/restaurant/guests/state/restaurant_loyalty_provider.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class RestaurantLoyaltyProviderTest : public test::BackendSessionFixture {
protected:
    RestaurantLoyaltyProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantLoyaltyRoutes(restaurant);
    }
    RestaurantLoyaltyNotifier &programme()
    {
        return *container.notifier(restaurantLoyaltyProvider);
    }
    RestaurantLoyaltyState state() { return container.read(restaurantLoyaltyProvider); }
};

} // namespace

TEST(RestaurantLoyaltyFields, TheDialogsTextsAreSentAsTheirNumbers)
{
    const struct {
        QString threshold;
        QString multiplier;
        Json sent;
    } tiers[] = {
        {u" 500 "_s, u"1.5"_s, Json{{"name", "Silver"}, {"threshold", 500}, {"multiplier", 1.5}}},
        {u"2.5"_s, u""_s, Json{{"name", "Silver"}, {"threshold", 0}, {"multiplier", 1}}},
        {u"x"_s, u"2"_s, Json{{"name", "Silver"}, {"threshold", 0}, {"multiplier", 2}}},
    };
    for (const auto &c : tiers) {
        const Json sent =
            RestaurantLoyaltyNotifier::tierFields(u" Silver "_s, c.threshold, c.multiplier);
        EXPECT_EQ(sent.dump(), c.sent.dump()) << c.threshold.toStdString();
    }
    // A blank multiplier is the whole number 1, never 1.0.
    const Json blank = RestaurantLoyaltyNotifier::tierFields(u"A"_s, u"0"_s, u""_s);
    EXPECT_TRUE(fieldOf(blank, "multiplier").is_number_integer());
    for (const QString &cost : {u""_s, u"2.5"_s, u"abc"_s})
        EXPECT_EQ(RestaurantLoyaltyNotifier::rewardFields(u"Cake"_s, u""_s, cost).dump(),
                  R"({"name":"Cake","description":"","points_cost":100})")
            << cost.toStdString();
}

TEST_F(RestaurantLoyaltyProviderTest, ALoadReadsThreeAnswersAndACreateReloadsThem)
{
    test::await(programme().load());
    ASSERT_EQ(state().tiers.size(), 3);
    EXPECT_EQ(state().tiers.at(1).multiplier, u"1.5"_s);
    EXPECT_EQ(state().rewards.at(0).cost, u"150"_s);
    EXPECT_EQ(state().stats.members, u"12"_s);

    ASSERT_TRUE(test::await(programme().createTier(
        RestaurantLoyaltyNotifier::tierFields(u"Platinum"_s, u"5000"_s, u"3"_s))));
    EXPECT_EQ(state().tiers.size(), 4) << "the create reloads the lists";
    EXPECT_EQ(state().tiers.last().name, u"Platinum"_s);
    EXPECT_FALSE(test::await(
        programme().createReward(RestaurantLoyaltyNotifier::rewardFields(u" "_s, u""_s, u"10"_s))));
    EXPECT_EQ(state().error, u"The name field is required."_s);
}

TEST_F(RestaurantLoyaltyProviderTest, OddAnswersReadAsThePageShowsThem)
{
    restaurant.onJson(
        "GET", u"/api/v1/loyalty/tiers"_s,
        Json{{"tiers", Json::array({Json{{"name", "A"}}, "odd", Json{{"min_points", 7}}})}});
    restaurant.onJson("GET", u"/api/v1/loyalty/stats"_s, Json{{"members", 3}, {"active", "2"}});
    test::await(programme().load());
    ASSERT_EQ(state().tiers.size(), 2) << "the text element is left out";
    EXPECT_EQ(state().tiers.at(1).threshold, u"7"_s);
    EXPECT_EQ(state().tiers.at(0).multiplier, u"1"_s);
    EXPECT_EQ(state().stats.members, u"3"_s) << "figures without \"data\" are read whole";
    EXPECT_EQ(state().stats.redeemed, u"0"_s);

    restaurant.onJson("GET", u"/api/v1/loyalty/stats"_s, Json{{"data", "none"}});
    test::await(programme().load());
    EXPECT_EQ(state().stats, RestaurantLoyaltyStats()) << "a \"data\" that is no map counts 0";

    restaurant.on("GET", u"/api/v1/loyalty/rewards"_s, test::FakeResponse::empty(500));
    test::await(programme().load());
    EXPECT_TRUE(state().error);
    EXPECT_EQ(state().tiers.size(), 2) << "a failed load keeps what is shown";
}

} // namespace kelvra
