// The time clock holder over the restaurant client on loopback: the verification answer's
// checks, what a punch leaves as its last action, one write at a time, pages that supersede
// each other, the two lists that empty each other, a malformed page number, a change of
// restaurant during a write, and the clear-all.

#include "features/restaurant/staff/state/time_clock_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kTimeClockTestUnreadable =
    u"The restaurant response could not be read. Refresh and try again."_s;

class TimeClockProviderTest : public SessionHolderFixture {
protected:
    TimeClockProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        restaurant.onJson(
            "GET", u"/api/v1/restaurants/:rid/time-clock/status"_s,
            Json{{"data", Json::array({Json{{"id", "s-1"}, {"status", "working"}}})}});
        start(at(u"21"_s));
    }
    static AuthState at(const QString &restaurant)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = restaurant, .name = "Reef"}),
                          .selectedStoreBackend = StoreBackend::restaurant});
    }
    std::shared_ptr<TimeClockNotifier> clockHolder()
    {
        return container.notifier(timeClockProvider);
    }
    TimeClockState clockState() { return container.read(timeClockProvider); }
    void answerVerify(Json body)
    {
        restaurant.onJson("POST", u"/api/v1/restaurants/21/time-clock/pin/verify"_s,
                          std::move(body));
    }
    static Json page(const char *key, Json entries, Json current = 1, Json last = 1)
    {
        return Json{{key, std::move(entries)}, {"current_page", current}, {"last_page", last}};
    }
};

} // namespace

TEST_F(TimeClockProviderTest, AVerificationCountsOnlyWithAKnownStatusAndKnownActions)
{
    EXPECT_TRUE(timeClockProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    struct Case {
        const char *name;
        Json answer;
        bool verified;
    };
    const Json good{
        {"attendance", {{"status", "working"}, {"allowed_actions", {"clock_out", "break_start"}}}}};
    const Case cases[] = {
        {"working, two punches", good, true},
        {"no actions",
         Json{{"attendance", {{"status", "working"}, {"allowed_actions", Json::array()}}}}, false},
        {"an unknown action",
         Json{{"attendance", {{"status", "off_duty"}, {"allowed_actions", {"clock_in", "nap"}}}}},
         false},
        {"an unknown status",
         Json{{"attendance", {{"status", "clocked_in"}, {"allowed_actions", {"clock_out"}}}}},
         false},
        {"no attendance", Json{{"verified", true}}, false},
        {"actions not a list",
         Json{{"attendance", {{"status", "on_break"}, {"allowed_actions", "break_end"}}}}, false},
    };
    for (const Case &c : cases) {
        answerVerify(c.answer);
        EXPECT_EQ(await(clockHolder()->verifyPin(u"1234"_s, u"s-1"_s)), c.verified) << c.name;
        const TimeClockState state = clockState();
        EXPECT_FALSE(state.isSaving);
        if (c.verified) {
            ASSERT_TRUE(state.lastAction) << c.name;
            EXPECT_EQ(*state.lastAction, TimeClockPunch::fromJson(c.answer));
            ASSERT_TRUE(state.lastAction->attendance());
            EXPECT_EQ(state.lastAction->attendance()->allowedActions(),
                      (QStringList{u"clock_out"_s, u"break_start"_s}));
            EXPECT_FALSE(state.error);
        } else {
            EXPECT_FALSE(state.lastAction) << c.name;
            EXPECT_EQ(state.error, kTimeClockTestUnreadable) << c.name;
        }
    }
}

TEST_F(TimeClockProviderTest, APunchLeavesItsInnerAnswerOrAnEmptyMap)
{
    restaurant.onJson("POST", u"/api/v1/restaurants/21/time-clock/clock-in"_s,
                      Json{{"data", {{"action", "clock_in"}, {"staff_name", "Ana"}}}});
    ASSERT_TRUE(await(clockHolder()->clockIn(u"1234"_s, u"s-1"_s)));
    ASSERT_TRUE(clockState().lastAction);
    EXPECT_EQ(clockState().lastAction->action(), u"clock_in"_s);
    EXPECT_EQ(clockState().lastAction->staffName(), u"Ana"_s);

    restaurant.on("POST", u"/api/v1/restaurants/21/time-clock/break/start"_s,
                  FakeResponse::empty(204));
    ASSERT_TRUE(await(clockHolder()->startBreak(u"1234"_s, u"s-1"_s)));
    EXPECT_EQ(clockState().lastAction, TimeClockPunch());

    restaurant.onJson("POST", u"/api/v1/restaurants/21/time-clock/clock-out"_s,
                      Json{{"message", "The time-clock PIN is not correct."}}, 422);
    EXPECT_FALSE(await(clockHolder()->clockOut(u"0000"_s, u"s-1"_s)));
    EXPECT_FALSE(clockState().lastAction);
    EXPECT_EQ(clockState().error, u"The time-clock PIN is not correct."_s);
}

TEST_F(TimeClockProviderTest, ASecondWriteWhileOneRunsSendsNothing)
{
    restaurant.on("POST", u"/api/v1/restaurants/21/time-clock/clock-in"_s,
                  FakeResponse::json(200, Json{{"action", "clock_in"}}).withDelay(5s));
    auto first = clockHolder()->clockIn(u"1234"_s, u"s-1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.requests().size() == 1; }));
    EXPECT_TRUE(clockState().isSaving);
    EXPECT_FALSE(await(clockHolder()->clockIn(u"1234"_s, u"s-1"_s)));
    EXPECT_FALSE(await(clockHolder()->clearFlag(u"e-1"_s)));
    clock.advance(5s);
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_EQ(restaurant.requests().size(), 1);
}

TEST_F(TimeClockProviderTest, TheLatestPageWinsAndEachListEmptiesTheOther)
{
    const QString entries = u"/api/v1/restaurants/21/time-clock/entries"_s;
    restaurant.on("GET", entries, [&](const RecordedRequest &request, const RouteParams &) {
        if (request.queryValue(u"flagged"_s) == u"1"_s)
            return FakeResponse::json(200, page("entries", Json::array({Json{{"id", "f"}}})));
        if (request.queryValue(u"page"_s) == u"1"_s)
            return FakeResponse::json(200, page("data", Json::array({Json{{"id", "p1"}}})))
                .withDelay(5s);
        return FakeResponse::json(200, page("data", Json::array({Json{{"id", "p2"}}, 5}), 2, 3));
    });
    TimeClockEntriesQuery first;
    TimeClockEntriesQuery second;
    second.page = 2;
    auto slow = clockHolder()->load(first);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", entries) == 1; }));
    await(clockHolder()->load(second));
    clock.advance(5s);
    await(std::move(slow));
    TimeClockState state = clockState();
    ASSERT_EQ(state.entries.size(), 1); // the 5 is no map
    EXPECT_EQ(state.entries.at(0).id(), u"p2"_s);
    EXPECT_EQ(state.page, 2);
    EXPECT_EQ(state.lastPage, 3);
    EXPECT_EQ(state.teamStatus.size(), 1);
    EXPECT_TRUE(state.hasLoaded);

    TimeClockEntriesQuery flagged;
    flagged.flaggedOnly = true;
    await(clockHolder()->load(flagged));
    state = clockState();
    EXPECT_TRUE(state.entries.isEmpty());
    ASSERT_EQ(state.flagged.size(), 1);
    EXPECT_EQ(state.page, 1);
}

TEST_F(TimeClockProviderTest, APageNumberAsTextFailsTheLoadAndKeepsTheLists)
{
    const QString entries = u"/api/v1/restaurants/21/time-clock/entries"_s;
    restaurant.onJson("GET", entries, page("data", Json::array({Json{{"id", "e-1"}}})));
    await(clockHolder()->load({}));
    restaurant.onJson("GET", entries, page("data", Json::array(), "2"));
    await(clockHolder()->load({}));
    const TimeClockState state = clockState();
    EXPECT_EQ(state.error, kTimeClockTestUnreadable);
    ASSERT_EQ(state.entries.size(), 1);
    EXPECT_FALSE(state.isLoading);
}

TEST_F(TimeClockProviderTest, AnAnswerAfterTheRestaurantChangedLandsNowhere)
{
    restaurant.on("POST", u"/api/v1/restaurants/21/time-clock/clock-in"_s,
                  FakeResponse::json(200, Json{{"action", "clock_in"}}).withDelay(5s));
    const std::shared_ptr<TimeClockNotifier> old = clockHolder();
    auto punching = old->clockIn(u"1234"_s, u"s-1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.requests().size() == 1; }));
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"22"_s, .name = "Lagoon"});
    });
    EXPECT_EQ(clockState(), TimeClockState{});
    clock.advance(5s);
    EXPECT_FALSE(await(std::move(punching)));
    EXPECT_EQ(clockState(), TimeClockState{});
}

TEST_F(TimeClockProviderTest, TheClearAllForgetsTheAttendance)
{
    restaurant.onJson("POST", u"/api/v1/restaurants/21/time-clock/clock-in"_s,
                      Json{{"action", "clock_in"}});
    ASSERT_TRUE(await(clockHolder()->clockIn(u"1234"_s, u"s-1"_s)));
    ASSERT_TRUE(clockState().lastAction);
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    EXPECT_EQ(clockState(), TimeClockState{});
}
