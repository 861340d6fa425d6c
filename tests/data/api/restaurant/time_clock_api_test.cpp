// The time clock client over the restaurant connection on loopback: each call's method, path
// and body key order, the entries page's query, the bodies that must be "{}" or absent, ids as
// single segments (an empty one never sent), and the station staff answers it refuses.

#include "data/api/restaurant/time_clock_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class TimeClockApiTest : public test::BackendSessionFixture {
protected:
    TimeClockApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }
    TimeClockApi api() { return TimeClockApi(restaurantClient()); }
};

} // namespace

TEST_F(TimeClockApiTest, EachCallGoesToItsRestaurantPathWithItsBody)
{
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/*"_s,
                  test::FakeResponse::json(200, Json{{"ok", true}}));
    TimeClockApi clock = api();
    struct Case {
        std::function<QCoro::Task<Json>()> call;
        QByteArray path;
        QByteArray body;
    };
    const QList<Case> cases{
        {[&] { return clock.verifyPin(u"21"_s, u"1234"_s, u"s-1"_s); },
         "/api/v1/restaurants/21/time-clock/pin/verify", R"({"staff_id":"s-1","pin":"1234"})"},
        {[&] { return clock.clockIn(u"21"_s, u"1234"_s, u"s-1"_s); },
         "/api/v1/restaurants/21/time-clock/clock-in", R"({"pin":"1234","staff_id":"s-1"})"},
        {[&] { return clock.clockOut(u"21"_s, u"1234"_s, u"s-1"_s); },
         "/api/v1/restaurants/21/time-clock/clock-out", R"({"pin":"1234","staff_id":"s-1"})"},
        {[&] { return clock.startBreak(u"21"_s, u"1234"_s, u"s-1"_s); },
         "/api/v1/restaurants/21/time-clock/break/start", R"({"staff_id":"s-1","pin":"1234"})"},
        {[&] { return clock.endBreak(u"21"_s, u"1234"_s, u"s-1"_s); },
         "/api/v1/restaurants/21/time-clock/break/end", R"({"staff_id":"s-1","pin":"1234"})"},
        {[&] { return clock.setPin(u"21"_s, u"1234"_s, u"1234"_s, u"s-1"_s); },
         "/api/v1/restaurants/21/time-clock/pin/set",
         R"({"staff_id":"s-1","pin":"1234","pin_confirmation":"1234"})"},
        {[&] { return clock.clearEntryFlag(u"21"_s, u"e 1/.."_s); },
         "/api/v1/restaurants/21/time-clock/entries/e%201%2F../clear-flag", "{}"},
        {[&] { return clock.resetPin(u"21"_s, u"s/2"_s); },
         "/api/v1/restaurants/21/time-clock/pin/reset/s%2F2", ""},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        EXPECT_EQ(test::await(c.call()), (Json{{"ok", true}})) << c.path.constData();
        const test::RecordedRequest sent = restaurant.lastRequest();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.rawPath, c.path);
        EXPECT_EQ(sent.body, c.body) << c.path.constData();
        EXPECT_EQ(sent.header("X-Restaurant-Id"), "21");
    }
}

TEST_F(TimeClockApiTest, EntriesSendOnlyTheGivenFiltersAndFlaggedOnlyWhenAsked)
{
    restaurant.on("GET", u"/api/v1/restaurants/21/time-clock/entries"_s,
                  test::FakeResponse::empty(204));
    TimeClockApi clock = api();
    TimeClockEntriesQuery second;
    second.page = 2;
    // An answer without a body is an empty map, not a failure.
    EXPECT_EQ(test::await(clock.listEntries(u"21"_s, second)), Json::object());
    TimeClockEntriesQuery all;
    all.flaggedOnly = true;
    all.startDate = u"2026-12-01"_s;
    all.endDate = u"2026-12-07"_s;
    all.staffId = u"s-1"_s;
    test::await(clock.listEntries(u"21"_s, all));

    const QList<test::RecordedRequest> sent =
        restaurant.requests("GET", u"/api/v1/restaurants/21/time-clock/entries"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].rawQuery, "page=2");
    EXPECT_EQ(sent[1].rawQuery,
              "start_date=2026-12-01&end_date=2026-12-07&staff_id=s-1&page=1&flagged=1");
}

TEST_F(TimeClockApiTest, StationStaffNeedsAListOfObjects)
{
    TimeClockApi clock = api();
    const QString path = u"/api/v1/restaurants/21/time-clock/staff"_s;
    restaurant.onJson("GET", path, Json{{"data", Json::array()}});
    EXPECT_TRUE(test::await(clock.stationStaff(u"21"_s)).isEmpty());

    for (const test::FakeResponse &answer :
         {test::FakeResponse::json(200, Json{{"data", Json{{"id", "s-1"}}}}),
          test::FakeResponse::json(200, Json{{"staff", Json::array()}}),
          test::FakeResponse::empty(204)}) {
        restaurant.on("GET", path, answer);
        try {
            test::await(clock.stationStaff(u"21"_s));
            ADD_FAILURE() << "an answer without a staff list was taken";
        } catch (const FormatException &error) {
            EXPECT_EQ(error.message(), u"Invalid clock staff response"_s);
        }
    }
    restaurant.onJson("GET", path, Json{{"data", Json::array({Json{{"id", "s-1"}}, 7})}});
    EXPECT_THROW(test::await(clock.stationStaff(u"21"_s)), std::invalid_argument);
}

TEST_F(TimeClockApiTest, AnEmptyIdIsRefusedBeforeSending)
{
    TimeClockApi clock = api();
    EXPECT_THROW(test::await(clock.clearEntryFlag(u"21"_s, QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(clock.resetPin(u"21"_s, QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(clock.teamStatus(QString())), InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
