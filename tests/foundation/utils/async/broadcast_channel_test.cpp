// Events reach the listeners present when they are added, after the adding call returns;
// a listener closed (or a channel gone) before delivery hears nothing.

#include "foundation/utils/async/broadcast_channel.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvra;

TEST(BroadcastChannel, DeliversLaterToThoseListeningAtTheTime)
{
    BroadcastChannel<int> channel;
    std::vector<int> early;
    std::vector<int> late;
    BroadcastListening first = channel.listen([&early](const int &v) { early.push_back(v); });

    channel.add(1);
    EXPECT_TRUE(early.empty()) << "not inside the adding call";
    BroadcastListening second = channel.listen([&late](const int &v) { late.push_back(v); });
    test::drainEvents();
    EXPECT_EQ(early, std::vector{1});
    EXPECT_TRUE(late.empty());

    channel.add(2);
    first.close();
    test::drainEvents();
    EXPECT_EQ(early, std::vector{1}) << "closed before its delivery";
    EXPECT_EQ(late, std::vector{2});
    EXPECT_EQ(channel.listenerCount(), 1);
}

TEST(BroadcastChannel, AChannelGoneBeforeDeliveryCallsNoOne)
{
    int calls = 0;
    BroadcastListening listening;
    {
        auto channel = std::make_unique<BroadcastChannel<int>>();
        listening = channel->listen([&calls](const int &) { ++calls; });
        channel->add(1);
    }
    test::drainEvents();
    EXPECT_EQ(calls, 0);
    listening.close(); // outliving the channel is harmless
}
