// The shifts holder over the restaurant client on loopback: the lists as the answers carry
// them, a failed half that keeps both lists, an older load answering last, one action at a
// time with its reload finished before it answers, no restaurant, a change of restaurant and
// the clear-all.

#include "features/restaurant/staff/state/shifts_provider.h"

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

const QString kShiftsTestList = u"/api/v1/shifts"_s;
const QString kShiftsTestToday = u"/api/v1/schedule/today"_s;

class ShiftsProviderTest : public SessionHolderFixture {
protected:
    ShiftsProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        restaurant.onJson("GET", kShiftsTestToday,
                          Json{{"data", {{"shifts", Json::array({Json{{"id", "t-1"}}})}}}});
        start(at(u"21"_s));
    }
    static AuthState at(const QString &restaurant)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = restaurant, .name = "Reef"}),
                          .selectedStoreBackend = StoreBackend::restaurant});
    }
    std::shared_ptr<ShiftsNotifier> shifts() { return container.notifier(shiftsProvider); }
    ShiftsState shiftsState() { return container.read(shiftsProvider); }
    static QStringList idsOf(const QList<ShiftRecord> &list)
    {
        QStringList ids;
        for (const ShiftRecord &shift : list)
            ids << shift.id();
        return ids;
    }
};

} // namespace

TEST_F(ShiftsProviderTest, ReadsTheListsWhereverTheAnswersCarryThem)
{
    EXPECT_TRUE(shiftsProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    struct Case {
        const char *name;
        Json list;
        Json today;
        QStringList shifts;
        QStringList todayIds;
    };
    const Json a{{"id", "a"}};
    const Json b{{"id", 2}};
    const Case cases[] = {
        {"under data",
         Json{{"data", {a, b}}},
         Json{{"data", {{"shifts", {b}}}}},
         {"a", "2"},
         {"2"}},
        {"under shifts, today at the top",
         Json{{"shifts", {b}}},
         Json{{"shifts", {a}}},
         {"2"},
         {"a"}},
        {"entries that are no objects dropped in order",
         Json{{"data", {a, 5, "x", b}}},
         Json{{"data", {{"shifts", {a, nullptr}}}}},
         {"a", "2"},
         {"a"}},
        {"data an object",
         Json{{"data", {{"id", "a"}}}},
         Json{{"data", {{"shifts", "none"}}}},
         {},
         {}},
    };
    for (const Case &c : cases) {
        restaurant.onJson("GET", kShiftsTestList, c.list);
        restaurant.onJson("GET", kShiftsTestToday, c.today);
        await(shifts()->load());
        const ShiftsState state = shiftsState();
        EXPECT_EQ(idsOf(state.shifts), c.shifts) << c.name;
        EXPECT_EQ(idsOf(state.today), c.todayIds) << c.name;
        EXPECT_TRUE(state.hasLoaded);
        EXPECT_FALSE(state.isLoading);
        EXPECT_FALSE(state.error) << c.name;
    }
    // The default filter asks without any parameter; a filter sends what it holds.
    const QList<RecordedRequest> sent = restaurant.requests("GET", kShiftsTestList);
    EXPECT_EQ(sent.first().rawQuery, "");
    const int todayAsked = restaurant.count("GET", kShiftsTestToday);
    await(shifts()->updateFilter(ShiftsFilter{}.copyWith({.from = u"2025-01-06"_s,
                                                          .to = u"2025-01-12"_s,
                                                          .staffId = u"s-1"_s,
                                                          .status = u"scheduled"_s})));
    // The two leave together, so either may arrive first.
    EXPECT_EQ(restaurant.count("GET", kShiftsTestToday), todayAsked + 1);
    EXPECT_EQ(restaurant.requests("GET", kShiftsTestList).last().rawQuery,
              "start_date=2025-01-06&end_date=2025-01-12&staff_id=s-1&status=scheduled");
    const ShiftsFilter cleared = shiftsState().filter.copyWith(
        {.staffId = u"s-2"_s, .clearStaff = true, .clearStatus = true});
    EXPECT_EQ(cleared, (ShiftsFilter{u"2025-01-06"_s, u"2025-01-12"_s, {}, {}}));
}

TEST_F(ShiftsProviderTest, AFailedHalfKeepsBothListsAndEndsTheLoad)
{
    restaurant.onJson("GET", kShiftsTestList, Json{{"data", {Json{{"id", "a"}}}}});
    await(shifts()->load());
    restaurant.onJson("GET", kShiftsTestToday, Json{{"message", "Schedule is closed."}}, 500);
    restaurant.onJson("GET", kShiftsTestList, Json{{"data", Json::array()}});
    await(shifts()->load());
    ShiftsState state = shiftsState();
    EXPECT_EQ(state.error, u"Schedule is closed."_s);
    EXPECT_EQ(idsOf(state.shifts), QStringList{u"a"_s});
    EXPECT_EQ(idsOf(state.today), QStringList{u"t-1"_s});
    EXPECT_FALSE(state.isLoading);
    EXPECT_TRUE(state.hasLoaded);
    shifts()->clearError();
    EXPECT_FALSE(shiftsState().error);
}

TEST_F(ShiftsProviderTest, AnEarlierLoadAnsweringLastChangesNothing)
{
    restaurant.on("GET", kShiftsTestList, [](const RecordedRequest &request, const RouteParams &) {
        if (request.queryValue(u"start_date"_s) == u"2025-01-06"_s)
            return FakeResponse::json(200, Json{{"data", {Json{{"id", "old"}}}}}).withDelay(5s);
        return FakeResponse::json(200, Json{{"data", {Json{{"id", "new"}}}}});
    });
    auto slow = shifts()->updateFilter(ShiftsFilter{.from = u"2025-01-06"_s});
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kShiftsTestList) == 1; }));
    await(shifts()->updateFilter(ShiftsFilter{.from = u"2025-01-13"_s}));
    const ShiftsState settled = shiftsState();
    EXPECT_EQ(idsOf(settled.shifts), QStringList{u"new"_s});
    clock.advance(5s);
    await(std::move(slow));
    EXPECT_EQ(shiftsState(), settled);
}

TEST_F(ShiftsProviderTest, OneActionAtATimeAnsweringAfterItsReload)
{
    restaurant.onJson("POST", u"/api/v1/shifts/sh-1/clock-in"_s, Json{{"success", true}});
    restaurant.on("GET", kShiftsTestList,
                  FakeResponse::json(200, Json{{"data", {Json{{"id", "sh-1"}}}}}).withDelay(5s));
    bool answered = false;
    bool result = false;
    // Parameters, not captures: the closure is gone once the first suspension returns.
    auto acting = [](std::shared_ptr<ShiftsNotifier> notifier, bool &result,
                     bool &answered) -> QCoro::Task<> {
        result = co_await notifier->clockIn(u"sh-1"_s);
        answered = true;
    }(shifts(), result, answered);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kShiftsTestList) == 1; }));
    // The call is done and the reload under way: saving is over, the answer still waits.
    EXPECT_FALSE(shiftsState().isSaving);
    EXPECT_TRUE(shiftsState().isLoading);
    EXPECT_FALSE(answered);
    clock.advance(5s);
    await(std::move(acting));
    EXPECT_TRUE(result);
    EXPECT_EQ(idsOf(shiftsState().shifts), QStringList{u"sh-1"_s});

    restaurant.on("POST", u"/api/v1/shifts/sh-1/cancel"_s,
                  FakeResponse::json(200, Json::object()).withDelay(5s));
    restaurant.clearRequests();
    auto cancelling = shifts()->cancel(u"sh-1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.requests().size() == 1; }));
    EXPECT_TRUE(shiftsState().isSaving);
    EXPECT_FALSE(await(shifts()->clockOut(u"sh-1"_s)));
    EXPECT_FALSE(await(shifts()->markNoShow(u"sh-1"_s, std::nullopt)));
    EXPECT_EQ(restaurant.requests().size(), 1);
    clock.advance(5s);
    restaurant.onJson("GET", kShiftsTestList, Json{{"data", Json::array()}});
    EXPECT_TRUE(await(std::move(cancelling)));

    // A refused action keeps the lists and tells why; nothing is retried.
    restaurant.onJson("POST", u"/api/v1/shifts/sh-1/clock-out"_s,
                      Json{{"errors", {{"status", {"Clock in first."}}}}}, 422);
    restaurant.clearRequests();
    EXPECT_FALSE(await(shifts()->clockOut(u"sh-1"_s)));
    EXPECT_EQ(shiftsState().error, u"Clock in first."_s);
    EXPECT_FALSE(shiftsState().isSaving);
    EXPECT_EQ(restaurant.requests().size(), 1);
}

TEST_F(ShiftsProviderTest, WithoutARestaurantNothingIsAskedAndTheRosterIsForgotten)
{
    restaurant.onJson("GET", kShiftsTestList, Json{{"data", {Json{{"id", "a"}}}}});
    await(shifts()->load());
    ASSERT_EQ(shiftsState().shifts.size(), 1);
    // The clear-all empties the holder.
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    EXPECT_EQ(shiftsState(), ShiftsState{});

    // A slow load of the old restaurant lands nowhere after a switch.
    restaurant.on("GET", kShiftsTestList,
                  FakeResponse::json(200, Json{{"data", {Json{{"id", "late"}}}}}).withDelay(5s));
    auto late = shifts()->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() >= 1; }));
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = QString(), .name = "None"});
    });
    clock.advance(5s);
    await(std::move(late));
    EXPECT_TRUE(shiftsState().shifts.isEmpty());

    restaurant.clearRequests();
    await(shifts()->load());
    EXPECT_EQ(shiftsState().error, u"Select a restaurant to continue."_s);
    EXPECT_FALSE(await(shifts()->clockIn(u"sh-1"_s)));
    EXPECT_TRUE(restaurant.requests().isEmpty());
}
