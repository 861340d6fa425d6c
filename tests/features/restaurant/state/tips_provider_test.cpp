// The tips holder over the restaurant client on loopback: the default week counted by date,
// the three answers read in each shape the server sends, a failed or superseded load, the
// range check, and a pool's distribution (refused locally, sent under one encoded path
// segment with its saved allocations, and resent under the same key after a lost answer).

#include "features/restaurant/payments/state/tips_provider.h"

#include "features/restaurant/payments/state/tips_screen_model.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Json tipsPool(const char *id, const char *status, Json distribution)
{
    return Json{{"id", id},
                {"date", "2026-12-15T00:00:00Z"},
                {"shift_type", "Dinner"},
                {"status", status},
                {"total_amount", 90},
                {"distribution", std::move(distribution)}};
}

Json tipsAllocations()
{
    return Json::array(
        {Json{{"staff_id", "s1"}, {"amount", 50}}, Json{{"staff_id", "s2"}, {"amount", 40.5}}});
}

class TipsProviderTest : public SessionHolderFixture {
protected:
    TipsProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
        restaurant.onJson("GET", u"/api/v1/tips"_s, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/tips/summary"_s, Json{{"data", Json::object()}});
        restaurant.on("GET", u"/api/v1/tips/pools"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", {{"pools", pools}}}});
                      });
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    std::shared_ptr<TipsNotifier> holder() { return container.notifier(tipsProvider); }
    TipsState tipsState() { return container.read(tipsProvider); }

    Json pools = Json::array();
};

} // namespace

TEST_F(TipsProviderTest, TheDefaultRangeIsTodayAndTheSixDaysBeforeByDate)
{
    EXPECT_TRUE(tipsProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    struct Case {
        QDateTime now;
        TipsRange range;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime), {"2026-03-04", "2026-03-10"}},
        // Just after midnight, and across a month and a year.
        {QDateTime(QDate(2026, 1, 3), QTime(0, 5), Qt::LocalTime), {"2025-12-28", "2026-01-03"}},
        // A week that holds the spring clock change in many zones.
        {QDateTime(QDate(2026, 3, 30), QTime(0, 30), Qt::LocalTime), {"2026-03-24", "2026-03-30"}},
    };
    for (const Case &c : cases) {
        clock.setNow(c.now);
        container.invalidate(tipsProvider);
        EXPECT_EQ(tipsState().range, c.range) << c.now.toString(Qt::ISODate).toStdString();
    }
    await(holder()->load());
    const RecordedRequest asked = restaurant.requests("GET", u"/api/v1/tips"_s).last();
    EXPECT_EQ(asked.queryValue(u"start_date"_s), u"2026-03-24"_s);
    EXPECT_EQ(asked.queryValue(u"end_date"_s), u"2026-03-30"_s);
    EXPECT_EQ(asked.header("X-Restaurant-Id"), "21");
    EXPECT_EQ(
        restaurant.requests("GET", u"/api/v1/tips/pools"_s).last().queryValue(u"start_date"_s),
        u"2026-03-24"_s);
}

TEST_F(TipsProviderTest, ALoadReadsEveryShapeTheServerSends)
{
    struct Case {
        const char *name;
        Json tips;
        Json summary;
        Json pools;
        int tipCount;
        TipsSummaryFigures figures;
        int poolCount;
    };
    const Json tip{{"amount", "7.5"}, {"staff_name", "Aisha"}};
    const Case cases[] = {
        {"under data",
         Json{{"data", Json::array({tip, tip})}},
         Json{{"data", {{"total_tips", 15}, {"count", 2}, {"average", 7.5}}}},
         Json{{"data", {{"pools", Json::array({tipsPool("p1", "pending", tipsAllocations())})}}}},
         2,
         {"15.00", "2", "7.50"},
         1},
        {"under their own names",
         Json{{"tips", Json::array({tip})}},
         Json{{"total_tips", "12.5"}, {"tip_count", 3}, {"avg", 4.1666}},
         Json{{"pools", Json::array({tipsPool("p1", "pending", tipsAllocations()),
                                     tipsPool("p2", "distributed", Json::array())})}},
         1,
         {"12.50", "3", "4.17"},
         2},
        {"not lists",
         Json{{"data", Json::array({tip, 3, "x", nullptr})}},
         Json{{"data", Json::array()}},
         Json{{"data", {{"pools", "none"}}}},
         1,
         {"0.00", "0", "0.00"},
         0},
    };
    for (const Case &c : cases) {
        restaurant.onJson("GET", u"/api/v1/tips"_s, c.tips);
        restaurant.onJson("GET", u"/api/v1/tips/summary"_s, c.summary);
        restaurant.onJson("GET", u"/api/v1/tips/pools"_s, c.pools);
        await(holder()->load());
        const TipsState state = tipsState();
        EXPECT_TRUE(state.hasLoaded) << c.name;
        EXPECT_FALSE(state.isLoading) << c.name;
        EXPECT_EQ(state.error, std::nullopt) << c.name;
        EXPECT_EQ(state.tips.size(), c.tipCount) << c.name;
        EXPECT_EQ(tipsSummaryFigures(state.summary), c.figures) << c.name;
        EXPECT_EQ(state.pools.size(), c.poolCount) << c.name;
    }
}

TEST_F(TipsProviderTest, AFailedLoadKeepsTheListsAndOnlyTheLatestLoadIsApplied)
{
    restaurant.onJson("GET", u"/api/v1/tips"_s,
                      Json{{"data", Json::array({Json{{"amount", 5}, {"staff_name", "A"}}})}});
    await(holder()->load());
    ASSERT_EQ(tipsState().tips.size(), 1);

    restaurant.onJson("GET", u"/api/v1/tips/summary"_s,
                      Json{{"message", "Tip totals are being rebuilt."}}, 503);
    await(holder()->load());
    TipsState state = tipsState();
    EXPECT_EQ(state.error, u"Tip totals are being rebuilt."_s);
    EXPECT_EQ(state.tips.size(), 1) << "the lists as last loaded";
    EXPECT_TRUE(state.hasLoaded) << "a refresh of the same range keeps the lists shown";
    EXPECT_FALSE(state.isLoading);

    // An older load that answers last changes nothing.
    restaurant.onJson("GET", u"/api/v1/tips/summary"_s, Json{{"data", Json::object()}});
    restaurant.on("GET", u"/api/v1/tips"_s,
                  FakeResponse::json(200, Json{{"data", Json::array()}}).withDelay(5s));
    auto older = holder()->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    restaurant.onJson("GET", u"/api/v1/tips"_s,
                      Json{{"data", Json::array({Json{{"amount", 1}}, Json{{"amount", 2}}})}});
    await(holder()->load());
    EXPECT_EQ(tipsState().tips.size(), 2);
    clock.advance(5s);
    await(std::move(older));
    EXPECT_EQ(tipsState().tips.size(), 2);
    EXPECT_EQ(tipsState().error, std::nullopt);
}

TEST_F(TipsProviderTest, ARangeEndingBeforeItStartsIsRefusedAndLoadsNothing)
{
    await(holder()->load());
    const int asked = restaurant.count("GET", u"/api/v1/tips"_s);

    await(holder()->setRange({"2026-03-09", "2026-03-08"}));
    TipsState state = tipsState();
    EXPECT_EQ(state.error, TipsNotifier::rangeOrderMessage());
    EXPECT_EQ(state.range, (TipsRange{"2026-03-04", "2026-03-10"}));
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/tips"_s), asked);

    restaurant.on("GET", u"/api/v1/tips"_s,
                  FakeResponse::json(200, Json{{"data", Json::array()}}).withDelay(1s));
    auto changing = holder()->setRange({"2026-03-08", "2026-03-08"});
    state = tipsState();
    EXPECT_FALSE(state.hasLoaded) << "the old range's lists are not shown for the new one";
    EXPECT_TRUE(state.isLoading);
    EXPECT_EQ(state.error, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    clock.advance(1s);
    await(std::move(changing));
    EXPECT_TRUE(tipsState().hasLoaded);
    const RecordedRequest last = restaurant.requests("GET", u"/api/v1/tips"_s).last();
    EXPECT_EQ(last.queryValue(u"start_date"_s), u"2026-03-08"_s);
    EXPECT_EQ(last.queryValue(u"end_date"_s), u"2026-03-08"_s);
}

TEST_F(TipsProviderTest, APoolThatCannotBeDistributedIsRefusedWithoutARequest)
{
    pools = Json::array({tipsPool("p-done", "distributed", tipsAllocations()),
                         tipsPool("p-empty", "pending", Json::array()),
                         tipsPool("p-odd", "pending", Json::array({1, "x"}))});
    restaurant.onJson("POST", u"/api/v1/tips/pools/:id/distribute"_s, Json{{"data", {}}});
    await(holder()->load());
    for (const char *id : {"p-done", "p-empty", "p-odd", "p-missing"}) {
        holder()->clearError();
        EXPECT_FALSE(await(holder()->distributePool(QString::fromLatin1(id)))) << id;
        EXPECT_EQ(tipsState().error, TipsNotifier::needsAllocationsMessage()) << id;
    }
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/tips/pools/:id/distribute"_s), 0);
    EXPECT_FALSE(tipPoolCardFacts(TipPoolRecord::fromJson(pools[0])).distributable);
    EXPECT_EQ(tipPoolCardFacts(TipPoolRecord::fromJson(pools[1])).subtitle,
              u"2026-12-15 · 90.00 · pending · Staff allocations required"_s);
}

TEST_F(TipsProviderTest, ADistributionSendsTheSavedAllocationsOnceAndReloads)
{
    pools = Json::array({tipsPool("night/1", "pending", tipsAllocations())});
    restaurant.onSequence("POST", u"/api/v1/tips/pools/:id/distribute"_s,
                          {FakeResponse::json(503, Json{{"message", "Try again shortly."}}),
                           FakeResponse::json(200, Json{{"data", {{"status", "distributed"}}}})});
    await(holder()->load());
    const int loads = restaurant.count("GET", u"/api/v1/tips/pools"_s);

    EXPECT_FALSE(await(holder()->distributePool(u"night/1"_s)));
    EXPECT_EQ(tipsState().error, u"Try again shortly."_s);
    EXPECT_FALSE(tipsState().isSaving);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/tips/pools"_s), loads);

    pools[0]["status"] = "distributed";
    EXPECT_TRUE(await(holder()->distributePool(u"night/1"_s)));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/tips/pools/:id/distribute"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].rawPath, "/api/v1/tips/pools/night%2F1/distribute");
    EXPECT_EQ(sent[1].json(), (Json{{"distributions", tipsAllocations()}}));
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"))
        << "the same distribution sent again is the same write";
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/tips/pools"_s), loads + 1);
    const TipsState state = tipsState();
    EXPECT_EQ(state.error, std::nullopt);
    ASSERT_EQ(state.pools.size(), 1);
    EXPECT_EQ(state.pools[0].status, u"distributed"_s);
}
