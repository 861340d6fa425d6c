// The scheduling holder over the restaurant client on loopback: the seven answers read in each
// shape the server sends, one failure applying nothing, a load overtaken by a newer one, the
// quick actions (one at a time, a reload after success only, a copy's key kept across a lost
// answer), and what a restaurant change or the clear-all leaves behind.

#include "features/restaurant/staff/state/scheduling_provider.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kSchedulingOpenShifts = u"/api/v1/restaurants/21/open-shifts"_s;
const QString kSchedulingTemplates = u"/api/v1/schedule-templates"_s;

class SchedulingProviderTest : public SessionHolderFixture {
protected:
    SchedulingProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        serveDefaults();
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    void serveDefaults()
    {
        restaurant.onJson("GET", kSchedulingOpenShifts,
                          Json{{"data", Json::array({Json{{"id", "os-1"}}})}});
        restaurant.onJson("GET", kSchedulingOpenShifts + u"/available"_s,
                          Json{{"shifts", Json::array({Json{{"id", "os-2"}}})}});
        restaurant.onJson("GET", u"/api/v1/time-off"_s,
                          Json{{"requests", Json::array({Json{{"id", "to-1"}}})}});
        restaurant.onJson("GET", u"/api/v1/time-off/pending-count"_s, Json{{"pending_count", 1}});
        restaurant.onJson("GET", u"/api/v1/shift-swaps"_s, Json{{"swaps", Json::array()}});
        restaurant.onJson("GET", kSchedulingTemplates,
                          Json{{"data", Json::array({Json{{"id", "t-1"}}})}});
        restaurant.onJson("GET", u"/api/v1/restaurants/21/compliance/violations"_s,
                          Json{{"violations", Json::array({Json{{"id", "v-1"}}})}});
    }

    std::shared_ptr<SchedulingNotifier> scheduling()
    {
        return container.notifier(schedulingProvider);
    }
    SchedulingState schedulingState() { return container.read(schedulingProvider); }
    int loadsServed() { return restaurant.count("GET", kSchedulingTemplates); }
};

template<class Record> QStringList schedulingIds(const QList<Record> &items)
{
    QStringList out;
    for (const Record &item : items) {
        if constexpr (std::is_same_v<Record, ScheduleTemplateRecord>)
            out << item.id().value_or(QString());
        else
            out << item.id();
    }
    return out;
}

} // namespace

TEST_F(SchedulingProviderTest, ALoadReadsEveryShapeTheServerSends)
{
    EXPECT_TRUE(schedulingProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    // Creating the holder asks for nothing.
    EXPECT_EQ(schedulingState(), SchedulingState{});
    EXPECT_TRUE(restaurant.requests().isEmpty());

    struct Case {
        const char *name;
        Json templates;
        Json pending;
        QStringList templateIds;
        int pendingCount;
    };
    const Json two = Json::array({Json{{"id", "t-1"}}, 7, "x", Json{{"id", 2}}});
    const QList<Case> cases{
        {"under data",
         Json{{"data", two}},
         Json{{"data", {{"pending_count", 4}}}},
         {u"t-1"_s, u"2"_s},
         4},
        {"under their names",
         Json{{"templates", two}},
         Json{{"pending_count", 4.9}},
         {u"t-1"_s, u"2"_s},
         4},
        // A "data" that is no list is empty, whatever "templates" holds.
        {"data not a list",
         Json{{"data", Json::object()}, {"templates", two}},
         Json::object(),
         {},
         0},
        {"null data falls back",
         Json{{"data", nullptr}, {"templates", two}},
         Json{{"data", nullptr}, {"pending_count", 2}},
         {u"t-1"_s, u"2"_s},
         2},
    };
    for (const Case &c : cases) {
        restaurant.onJson("GET", kSchedulingTemplates, c.templates);
        restaurant.onJson("GET", u"/api/v1/time-off/pending-count"_s, c.pending);
        await(scheduling()->load());
        const SchedulingState state = schedulingState();
        EXPECT_EQ(schedulingIds(state.templates), c.templateIds) << c.name;
        EXPECT_EQ(state.pendingTimeOff, c.pendingCount) << c.name;
        EXPECT_EQ(schedulingIds(state.openShifts), QStringList{u"os-1"_s}) << c.name;
        EXPECT_EQ(schedulingIds(state.availableForMe), QStringList{u"os-2"_s}) << c.name;
        EXPECT_EQ(schedulingIds(state.timeOff), QStringList{u"to-1"_s}) << c.name;
        EXPECT_EQ(schedulingIds(state.violations), QStringList{u"v-1"_s}) << c.name;
        EXPECT_TRUE(state.hasLoaded && !state.isLoading && !state.error) << c.name;
    }
    // Time off and templates name the restaurant only in the header.
    const RecordedRequest timeOff = restaurant.requests("GET", u"/api/v1/time-off"_s).last();
    EXPECT_EQ(timeOff.header("X-Restaurant-Id"), "21");
    EXPECT_EQ(restaurant.requests("GET", kSchedulingOpenShifts).last().rawQuery, "page=1");
}

TEST_F(SchedulingProviderTest, OneFailureOfTheSevenAppliesNothing)
{
    await(scheduling()->load());
    ASSERT_TRUE(schedulingState().hasLoaded);
    const SchedulingState loaded = schedulingState();

    struct Case {
        const char *name;
        std::function<void()> breakIt;
        QString error;
    };
    const QList<Case> cases{
        {"a refused violations list",
         [&] {
             restaurant.onJson("GET", u"/api/v1/restaurants/21/compliance/violations"_s,
                               Json{{"message", "Compliance is off."}}, 403);
         },
         u"Compliance is off."_s},
        {"a pending count as text",
         [&] {
             restaurant.onJson("GET", u"/api/v1/time-off/pending-count"_s,
                               Json{{"pending_count", "3"}});
         },
         u"The restaurant response could not be read. Refresh and try again."_s},
        {"a malformed open shift list",
         [&] {
             restaurant.onJson("GET", kSchedulingOpenShifts, Json{{"data", "none"}});
         },
         u"The restaurant response could not be read. Refresh and try again."_s},
    };
    for (const Case &c : cases) {
        serveDefaults();
        // Every other answer changed: none of them may land.
        restaurant.onJson("GET", kSchedulingTemplates, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/time-off"_s, Json{{"data", Json::array()}});
        c.breakIt();
        await(scheduling()->load());
        const SchedulingState state = schedulingState();
        EXPECT_EQ(state.error, c.error) << c.name;
        EXPECT_FALSE(state.isLoading) << c.name;
        EXPECT_TRUE(state.hasLoaded) << c.name;
        EXPECT_EQ(state.templates, loaded.templates) << c.name;
        EXPECT_EQ(state.timeOff, loaded.timeOff) << c.name;
        EXPECT_EQ(state.pendingTimeOff, loaded.pendingTimeOff) << c.name;
        scheduling()->clearError();
        EXPECT_FALSE(schedulingState().error);
    }
}

TEST_F(SchedulingProviderTest, ALoadThatEndsAfterANewerOneChangesNothing)
{
    restaurant.onSequence(
        "GET", kSchedulingTemplates,
        {FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", "old"}}})}}).withDelay(5s),
         FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", "new"}}})}})});
    auto older = scheduling()->load();
    ASSERT_TRUE(waitUntil([&] { return loadsServed() == 1; }));
    await(scheduling()->load());
    EXPECT_EQ(schedulingIds(schedulingState().templates), QStringList{u"new"_s});
    clock.advance(5s);
    await(std::move(older));
    EXPECT_EQ(schedulingIds(schedulingState().templates), QStringList{u"new"_s});
    EXPECT_FALSE(schedulingState().isLoading);
}

TEST_F(SchedulingProviderTest, EachActionSendsItsRequestThenReloadsOnce)
{
    restaurant.on("POST", u"/api/v1/*"_s, FakeResponse::json(200, Json{{"ok", true}}));
    await(scheduling()->load());
    struct Case {
        std::function<QCoro::Task<bool>(SchedulingNotifier &)> act;
        QByteArray path;
        QByteArray body;
    };
    const QByteArray shifts = "/api/v1/restaurants/21/open-shifts/os-1";
    const QList<Case> cases{
        {[](SchedulingNotifier &h) { return h.claimShift(u"os-1"_s); }, shifts + "/claim", "{}"},
        {[](SchedulingNotifier &h) { return h.withdrawClaim(u"os-1"_s, u"c-1"_s); },
         shifts + "/claims/c-1/withdraw", ""},
        {[](SchedulingNotifier &h) { return h.reviewClaim(u"os-1"_s, u"c-1"_s, true); },
         shifts + "/claims/c-1/approve", ""},
        {[](SchedulingNotifier &h) { return h.reviewClaim(u"os-1"_s, u"c-1"_s, false); },
         shifts + "/claims/c-1/reject", R"({"reason":"Declined by manager"})"},
        {[](SchedulingNotifier &h) { return h.cancelOpenShift(u"os-1"_s); }, shifts + "/cancel",
         "{}"},
        {[](SchedulingNotifier &h) { return h.approveTimeOff(u"to-1"_s); },
         "/api/v1/time-off/to-1/approve", "{}"},
        {[](SchedulingNotifier &h) { return h.denyTimeOff(u"to-1"_s); },
         "/api/v1/time-off/to-1/deny", "{}"},
        {[](SchedulingNotifier &h) { return h.duplicateTemplate(u"t-1"_s, u"Brunch (Copy)"_s); },
         "/api/v1/schedule-templates/t-1/duplicate", R"j({"name":"Brunch (Copy)"})j"},
        {[](SchedulingNotifier &h) { return h.acknowledgeViolation(u"v-1"_s); },
         "/api/v1/restaurants/21/compliance/violations/v-1/acknowledge", "{}"},
        {[](SchedulingNotifier &h) { return h.resolveViolation(u"v-1"_s, u"Swapped"_s); },
         "/api/v1/restaurants/21/compliance/violations/v-1/resolve", R"({"resolution":"Swapped"})"},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        EXPECT_TRUE(await(c.act(*scheduling()))) << c.path.constData();
        const QList<RecordedRequest> posts = restaurant.requests("POST", u"/api/v1/*"_s);
        ASSERT_EQ(posts.size(), 1) << c.path.constData();
        EXPECT_EQ(posts.first().rawPath, c.path);
        EXPECT_EQ(posts.first().body, c.body) << c.path.constData();
        EXPECT_EQ(restaurant.count("GET", kSchedulingTemplates), 1) << c.path.constData();
        EXPECT_FALSE(schedulingState().isSaving);
    }
}

TEST_F(SchedulingProviderTest, ActionsRunOneAtATimeAndAFailureIsNotReloaded)
{
    await(scheduling()->load());
    const QString claim = kSchedulingOpenShifts + u"/os-1/claim"_s;
    restaurant.on("POST", claim, FakeResponse::json(200, Json::object()).withDelay(5s));
    auto first = scheduling()->claimShift(u"os-1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", claim) == 1; }));
    EXPECT_TRUE(schedulingState().isSaving);
    // A second action while the first runs sends nothing.
    EXPECT_FALSE(await(scheduling()->approveTimeOff(u"to-1"_s)));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/time-off/*"_s), 0);
    clock.advance(5s);
    EXPECT_TRUE(await(std::move(first)));

    restaurant.onJson("POST", claim, Json{{"message", "This shift is already taken."}}, 409);
    const int loads = loadsServed();
    const SchedulingState before = schedulingState();
    EXPECT_FALSE(await(scheduling()->claimShift(u"os-1"_s)));
    EXPECT_EQ(schedulingState().error, u"This shift is already taken."_s);
    EXPECT_EQ(schedulingState().openShifts, before.openShifts);
    EXPECT_FALSE(schedulingState().isSaving);
    EXPECT_EQ(loadsServed(), loads);
}

TEST_F(SchedulingProviderTest, ACopyWhoseAnswerWasLostIsResentUnderTheSameKey)
{
    const QString duplicate = u"/api/v1/schedule-templates/t-1/duplicate"_s;
    restaurant.onSequence("POST", duplicate,
                          {FakeResponse::json(503, Json{{"message", "Try again."}}),
                           FakeResponse::json(201, Json{{"id", "t-2"}})});
    EXPECT_FALSE(await(scheduling()->duplicateTemplate(u"t-1"_s, u"Brunch (Copy)"_s)));
    EXPECT_TRUE(await(scheduling()->duplicateTemplate(u"t-1"_s, u"Brunch (Copy)"_s)));
    EXPECT_TRUE(await(scheduling()->duplicateTemplate(u"t-1"_s, u"Brunch (Copy)"_s)));
    const QList<RecordedRequest> sent = restaurant.requests("POST", duplicate);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // Once made, another copy is another write.
    EXPECT_NE(sent[2].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST_F(SchedulingProviderTest, ARestaurantChangeOrTheClearAllDropsWhatWasUnderWay)
{
    const QString claim = kSchedulingOpenShifts + u"/os-1/claim"_s;
    restaurant.on("POST", claim, FakeResponse::json(200, Json::object()).withDelay(5s));
    const std::shared_ptr<SchedulingNotifier> old = scheduling();
    auto claiming = old->claimShift(u"os-1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", claim) == 1; }));
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"22"_s, .name = "Lagoon"});
    });
    EXPECT_EQ(schedulingState(), SchedulingState{});
    clock.advance(5s);
    EXPECT_FALSE(await(std::move(claiming)));
    EXPECT_EQ(schedulingState(), SchedulingState{});
    EXPECT_EQ(loadsServed(), 0);

    // The clear-all: a load under way lands nowhere.
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"});
    });
    restaurant.on("GET", kSchedulingTemplates,
                  FakeResponse::json(200, Json{{"data", Json::array()}}).withDelay(5s));
    auto loading = scheduling()->load();
    ASSERT_TRUE(waitUntil([&] { return loadsServed() == 1; }));
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    EXPECT_EQ(schedulingState(), SchedulingState{});
    clock.advance(5s);
    await(std::move(loading));
    EXPECT_EQ(schedulingState(), SchedulingState{});

    // Without a restaurant a load says so and empties everything.
    holder->update([](AuthState::Fields &fields) { fields.selectedStore.reset(); });
    await(scheduling()->load());
    EXPECT_EQ(schedulingState(), SchedulingState::noRestaurant());
    EXPECT_EQ(schedulingState().error, u"Select a restaurant to continue."_s);
}
