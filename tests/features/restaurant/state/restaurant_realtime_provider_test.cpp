// The realtime entry of a restaurant and channel: off with blank settings, the service's
// application events as its values, and the service gone with the entry.

#include "features/restaurant/common/state/restaurant_realtime_provider.h"

#include "foundation/state/store_scoped_tag.h"
#include "support/restaurant_realtime_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

using namespace std::chrono_literals;

namespace {

class RestaurantRealtimeProviderTest : public RestaurantRealtimeFixture {
protected:
    Subscription listenTo(RestaurantRealtimeChannel channel)
    {
        return container.listen(
            restaurantRealtimeMessagesProvider(RestaurantRealtimeKey(u"42"_s, channel)),
            [this](const AsyncValue<RestaurantRealtimeMessage> *,
                   const AsyncValue<RestaurantRealtimeMessage> &next) {
                ++values;
                if (const RestaurantRealtimeMessage *message = next.valueOrNull())
                    received.push_back(*message);
            });
    }

    int values = 0;
    std::vector<RestaurantRealtimeMessage> received;
};

struct RealtimeBlankSetting {
    const char *key;
    const char *host;
};

class RestaurantRealtimeOffTest : public RestaurantRealtimeProviderTest,
                                  public ::testing::WithParamInterface<RealtimeBlankSetting> {};

} // namespace

TEST_P(RestaurantRealtimeOffTest, BlankKeyOrHostMakesNoConnectionAndStaysSilent)
{
    config.reverbAppKey = QString::fromLatin1(GetParam().key);
    config.reverbHost = QString::fromLatin1(GetParam().host);
    const Subscription subscription = listenTo(RestaurantRealtimeChannel::staff);
    drainEvents();
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(values, 0);
    EXPECT_EQ(restaurant.count("POST", authPath()), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, RestaurantRealtimeOffTest,
                         ::testing::Values(RealtimeBlankSetting{"", "127.0.0.1"},
                                           RealtimeBlankSetting{"  ", "127.0.0.1"},
                                           RealtimeBlankSetting{"test-app-key", ""},
                                           RealtimeBlankSetting{"test-app-key", " \t"}));

TEST_F(RestaurantRealtimeProviderTest, YieldsApplicationEventsAndAnswersPings)
{
    const Subscription subscription = listenTo(RestaurantRealtimeChannel::kitchen);
    ASSERT_TRUE(waitForConnections(1));
    const Json event{{"event", "order.ready"}, {"data", R"({"order_id":7,"station":"grill"})"}};
    server.sendJson(0, {{"event", "pusher:ping"}, {"data", Json::object()}});
    server.sendJson(0, {{"event", "pusher_internal:subscription_succeeded"}, {"data", "{}"}});
    server.sendJson(0, event);
    server.sendJson(0, event); // a repeat is a second event

    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    drainEvents();
    EXPECT_EQ(values, 2);
    for (const RestaurantRealtimeMessage &message : received) {
        EXPECT_EQ(message.event(), u"order.ready"_s);
        EXPECT_EQ(message.data(), Json({{"order_id", 7}, {"station", "grill"}}));
    }
    const Json pong{{"event", "pusher:pong"}, {"data", Json::object()}};
    EXPECT_EQ(server.framesJson(0), QList<Json>{pong});
}

TEST_F(RestaurantRealtimeProviderTest, TheServiceGoesWithTheEntry)
{
    Subscription subscription = listenTo(RestaurantRealtimeChannel::staff);
    ASSERT_TRUE(waitForConnections(1));

    // The clear-all discards the store's entries; a listened one is made again at once.
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    ASSERT_TRUE(waitUntil([&] { return !server.isOpen(0); }));
    ASSERT_TRUE(waitForConnections(2));

    subscription.close();
    ASSERT_TRUE(waitUntil([&] { return !server.isOpen(1); }));
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(server.connectionCount(), 2);
}

} // namespace kelvra::test
