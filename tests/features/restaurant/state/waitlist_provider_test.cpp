// The waitlist page's holder over the restaurant client on loopback: the add dialog's texts
// becoming one request under its own key with the estimate quoted when there is a number, a
// blank name sending nothing, a failed action keeping the list, a failed reload after a good
// action, and the card's line.

#include "features/restaurant/guests/state/waitlist_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_forget.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class WaitlistProviderTest : public SessionHolderFixture {
protected:
    WaitlistProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        restaurant.onJson(
            "GET", u"/api/v1/waitlist"_s,
            Json{{"data", {{{"id", "wl-1"}, {"guest_name", "Ana"}, {"party_size", 2}}}}});
        restaurant.onJson("POST", u"/api/v1/waitlist"_s, Json{{"data", {{"id", "wl-2"}}}}, 201);
    }
    std::shared_ptr<WaitlistNotifier> holder() { return container.notifier(waitlistProvider); }
    WaitlistState now() { return container.read(waitlistProvider); }
    std::string lastAddBody() const
    {
        return restaurant.requests("POST", u"/api/v1/waitlist"_s).last().body.toStdString();
    }
};

} // namespace

TEST_F(WaitlistProviderTest, AnAddQuotesTheEstimateOnlyWhenItIsANumber)
{
    struct Case {
        FakeResponse estimate;
        const char *body;
    };
    const Case cases[] = {
        {FakeResponse::json(200, Json{{"data", {{"estimated_wait_minutes", 25}}}}),
         R"({"guest_name":"Ana","party_size":4,"phone":"+960 1","quoted_wait_minutes":25})"},
        {FakeResponse::json(200, Json{{"data", {{"estimated_wait_minutes", "25"}}}}),
         R"({"guest_name":"Ana","party_size":4,"phone":"+960 1"})"},
        {FakeResponse::json(500, Json{{"message", "No estimate"}}),
         R"({"guest_name":"Ana","party_size":4,"phone":"+960 1"})"},
    };
    for (const Case &c : cases) {
        restaurant.on("GET", u"/api/v1/waitlist/estimate"_s, c.estimate);
        EXPECT_TRUE(await(holder()->addFromDialog(u"  Ana "_s, u" 4 "_s, u"+960 1"_s, u"  "_s)));
        EXPECT_EQ(lastAddBody(), c.body);
        EXPECT_FALSE(now().error);
    }
    // Letters in the size add a party of two; every add is a write of its own.
    restaurant.onJson("GET", u"/api/v1/waitlist/estimate"_s, Json::object());
    await(holder()->addFromDialog(u"Bo"_s, u"four"_s, u" "_s, u"by the window"_s));
    EXPECT_EQ(lastAddBody(), R"({"guest_name":"Bo","party_size":2,"note":"by the window"})");
    QSet<QByteArray> keys;
    for (const RecordedRequest &add : restaurant.requests("POST", u"/api/v1/waitlist"_s)) {
        EXPECT_FALSE(add.header("idempotency-key").isEmpty());
        keys.insert(add.header("idempotency-key"));
    }
    EXPECT_EQ(keys.size(), 4);
}

TEST_F(WaitlistProviderTest, ABlankNameOrIdSendsNothing)
{
    EXPECT_FALSE(await(holder()->addFromDialog(u"   "_s, u"2"_s, QString(), QString())));
    EXPECT_FALSE(await(holder()->notify(QString())));
    EXPECT_FALSE(await(holder()->seat(QString(), u"T4"_s)));
    EXPECT_FALSE(await(holder()->removeEntry(QString())));
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(WaitlistProviderTest, AFailedActionKeepsTheListAndAFailedReloadKeepsTheSuccess)
{
    await(holder()->load());
    ASSERT_EQ(now().entries.size(), 1);
    restaurant.onJson("POST", u"/api/v1/waitlist/:id/seat"_s, Json{{"message", "Table taken"}},
                      422);
    EXPECT_FALSE(await(holder()->seat(u"wl-1"_s, u"T4"_s)));
    ASSERT_TRUE(now().error);
    EXPECT_TRUE(now().error->contains(u"Table taken"_s)) << now().error->toStdString();
    EXPECT_EQ(now().entries.size(), 1);
    holder()->clearError();
    EXPECT_FALSE(now().error);

    restaurant.onJson("POST", u"/api/v1/waitlist/:id/notify"_s, Json{{"data", Json::object()}});
    restaurant.onJson("GET", u"/api/v1/waitlist"_s, Json{{"message", "Down"}}, 503);
    EXPECT_TRUE(await(holder()->notify(u"wl-1"_s)));
    EXPECT_TRUE(now().error);
    EXPECT_EQ(now().entries.size(), 1);

    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    EXPECT_EQ(now(), WaitlistState{});
}

TEST(WaitlistCardLineTest, JoinsThePartsThatArePresent)
{
    WaitlistPageEntry entry{.id = u"1"_s, .guestName = u"Ana"_s, .partySize = u"4"_s};
    EXPECT_EQ(WaitlistNotifier::cardLine(entry), u"Party of 4"_s);
    entry.phone = u"+960 1"_s;
    entry.quotedWaitMinutes = u"15"_s;
    EXPECT_EQ(WaitlistNotifier::cardLine(entry),
              QString::fromUtf8("Party of 4 \u00b7 +960 1 \u00b7 15m quoted"));
}
