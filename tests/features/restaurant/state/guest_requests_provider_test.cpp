// The pending guest requests over the real restaurant client on loopback and the fake clock:
// the polling interval with and without realtime, one fetch per interval however often it is
// asked to start, none without a restaurant store, the latest fetch alone landing, and the
// acknowledgement followed by a fetch (or refused without touching the list).

#include "features/restaurant/floor/state/guest_requests_provider.h"

#include "data/api/restaurant/table_qr_api_provider.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

Json guestRequestsTestRequest(const char *id, const char *table)
{
    return Json{{"id", id},           {"session_id", "S1"},
                {"type", "bill"},     {"table_name", table},
                {"reason", "Please"}, {"created_at", "2026-12-15T09:00:00"}};
}

class GuestRequestsProviderTest : public BackendSessionFixture {
protected:
    GuestRequestsProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.on("GET", u"/api/v1/guest-requests"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", pending}});
                      });
        restaurant.on("POST", u"/api/v1/guest-requests/:session/:request/acknowledge"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          if (acknowledgeRefused)
                              return FakeResponse::json(500, Json{{"message", "Down"}});
                          pending = Json::array();
                          return FakeResponse::json(200, Json{{"success", true}});
                      });
    }
    ~GuestRequestsProviderTest() override
    {
        if (holder)
            waitUntil([this] { return holder->tasks().isIdle(); });
        holder.reset();
    }

    GuestRequestsNotifier &make(bool active = true, std::chrono::milliseconds interval = 15s)
    {
        holder = std::make_shared<GuestRequestsNotifier>(
            [this] { return container.read(tableQrApiProvider); }, active, interval, clock);
        return *holder;
    }
    void settle()
    {
        drainEvents();
        waitUntil(
            [this] { return holder->tasks().isIdle() && restaurant.pendingResponses() == 0; });
        drainEvents();
    }
    int fetches() const { return restaurant.count("GET", u"/api/v1/guest-requests"_s); }

    Json pending = Json::array({guestRequestsTestRequest("R1", "T4")});
    bool acknowledgeRefused = false;
    std::shared_ptr<GuestRequestsNotifier> holder;
};

} // namespace

TEST_F(GuestRequestsProviderTest, TheIntervalIsFifteenSecondsOrAMinuteWithRealtime)
{
    struct Case {
        bool realtime;
        std::chrono::seconds interval;
    };
    for (const Case c : {Case{false, 15s}, Case{true, 60s}}) {
        ProviderContainer own;
        own.overrideProvider(envConfigProvider, [c](Ref &) {
            EnvConfig config;
            if (c.realtime) {
                config.reverbAppKey = u"key"_s;
                config.reverbHost = u"127.0.0.1"_s;
            }
            return config;
        });
        EXPECT_EQ(own.read(guestRequestsPollingIntervalProvider), c.interval);
    }
}

TEST_F(GuestRequestsProviderTest, PollsOncePerIntervalOfTheClockWhileAsked)
{
    GuestRequestsNotifier &requests = make(true, 15s);
    requests.startPolling();
    requests.startPolling();
    settle();
    EXPECT_EQ(fetches(), 1);
    ASSERT_EQ(requests.state().requests.size(), 1);
    EXPECT_TRUE(requests.state().loaded);

    clock.advance(14s);
    settle();
    EXPECT_EQ(fetches(), 1);
    clock.advance(1s);
    settle();
    EXPECT_EQ(fetches(), 2);
    clock.advance(30s);
    settle();
    EXPECT_EQ(fetches(), 4);

    // A refresh restarts the interval.
    clock.advance(10s);
    await(requests.refresh());
    settle();
    EXPECT_EQ(fetches(), 5);
    clock.advance(10s);
    settle();
    EXPECT_EQ(fetches(), 5);

    // Two asked (the home and the page): the first to stop leaves the other's polling on.
    requests.stopPolling();
    clock.advance(15s);
    settle();
    EXPECT_EQ(fetches(), 6);
    requests.stopPolling();
    clock.advance(60s);
    settle();
    EXPECT_EQ(fetches(), 6);
    EXPECT_FALSE(requests.isPolling());
}

TEST_F(GuestRequestsProviderTest, WithoutARestaurantStoreNothingIsAskedFor)
{
    GuestRequestsNotifier &requests = make(false);
    requests.startPolling();
    await(requests.refresh());
    clock.advance(60s);
    settle();
    EXPECT_EQ(fetches(), 0);
    EXPECT_TRUE(requests.state().loaded);
    EXPECT_TRUE(requests.state().requests.isEmpty());
}

TEST_F(GuestRequestsProviderTest, AnOlderFetchThatAnswersLastIsDropped)
{
    restaurant.onSequence(
        "GET", u"/api/v1/guest-requests"_s,
        {FakeResponse::json(200, Json{{"data", {guestRequestsTestRequest("OLD", "T1")}}})
             .withDelay(5s),
         FakeResponse::json(200, Json{{"data", {guestRequestsTestRequest("NEW", "T2")}}})});
    GuestRequestsNotifier &requests = make();
    requests.startPolling();
    drainEvents();
    await(requests.refresh());
    clock.advance(5s);
    settle();
    ASSERT_EQ(requests.state().requests.size(), 1);
    EXPECT_EQ(requests.state().requests.first().id, u"NEW"_s);
}

TEST_F(GuestRequestsProviderTest, AnAcknowledgementFetchesAgainOrLeavesTheListWhenRefused)
{
    GuestRequestsNotifier &requests = make();
    requests.startPolling();
    settle();
    ASSERT_EQ(requests.state().requests.size(), 1);

    acknowledgeRefused = true;
    EXPECT_NE(failureOf(requests.acknowledge(u"S1"_s, u"R1"_s)), nullptr);
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(requests.state().requests.size(), 1);

    acknowledgeRefused = false;
    await(requests.acknowledge(u"S1"_s, u"R1"_s));
    settle();
    EXPECT_EQ(restaurant.lastRequest().path.toStdString(), "/api/v1/guest-requests");
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/guest-requests/S1/R1/acknowledge"_s), 2);
    EXPECT_EQ(fetches(), 2);
    EXPECT_TRUE(requests.state().requests.isEmpty());
}
