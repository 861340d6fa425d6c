// The unread-count poller on a fake clock against a loopback backend: what it publishes,
// when it polls, and that answers from before a start or stop are dropped.

#include "features/notifications/state/notification_provider.h"
#include "services/notification_poller.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kUnread = QStringLiteral("/api/v1/notifications/unread-count");

FakeResponse unread(int count)
{
    return FakeResponse::json(200, {{"data", {{"unread", count}}}});
}

class NotificationPollerTest : public NotificationSessionFixture {
protected:
    NotificationPollerTest()
        : poller(container.read(notificationPollerProvider))
    {
        QObject::connect(poller.get(), &NotificationPoller::counts,
                         [this](int c) { counts.push_back(c); });
        QObject::connect(poller.get(), &NotificationPoller::arrivals,
                         [this](int a) { arrivals.push_back(a); });
    }

    int polls() const { return retail.count("GET", kUnread); }
    // Lets the poll that is due now reach the backend and come back.
    void settle(int expectedPolls)
    {
        ASSERT_TRUE(waitUntil([&] { return polls() >= expectedPolls; }));
        ASSERT_TRUE(waitUntil([&] { return poller->tasks().isIdle(); }));
    }
    void nextPeriod(int expectedPolls)
    {
        clock.advance(NotificationPoller::kInterval);
        settle(expectedPolls);
    }

    std::shared_ptr<NotificationPoller> poller;
    std::vector<int> counts;
    std::vector<int> arrivals;
};

} // namespace

TEST_F(NotificationPollerTest, PublishesEveryCountAndEveryRise)
{
    retail.onSequence("GET", kUnread, {unread(3), unread(5), unread(5), unread(2), unread(4)});
    poller->start();
    settle(1);
    for (int poll = 2; poll <= 5; ++poll)
        nextPeriod(poll);
    EXPECT_EQ(counts, (std::vector<int>{3, 5, 5, 2, 4}));
    EXPECT_EQ(arrivals, (std::vector<int>{2, 2}));
}

TEST_F(NotificationPollerTest, RestartTakesANewBaseline)
{
    retail.onSequence("GET", kUnread, {unread(1), unread(6)});
    poller->start();
    settle(1);
    poller->stop();
    EXPECT_FALSE(poller->isRunning());
    poller->start();
    settle(2);
    EXPECT_EQ(counts, (std::vector<int>{1, 6}));
    EXPECT_TRUE(arrivals.empty());
}

TEST_F(NotificationPollerTest, SecondStartNeitherPollsNorRestartsTheTimer)
{
    answerUnread(2);
    poller->start();
    settle(1);
    clock.advance(20s);
    poller->start();
    drainEvents();
    EXPECT_EQ(polls(), 1);
    clock.advance(10s); // 30 s after the first start
    settle(2);
    EXPECT_EQ(polls(), 2);
}

TEST_F(NotificationPollerTest, WithoutARetailStoreItStaysOrBecomesStopped)
{
    answerUnread(2);
    selectStore(StoreBackend::restaurant);
    poller->start();
    EXPECT_FALSE(poller->isRunning());

    selectStore(StoreBackend::retail);
    poller->start();
    settle(1);
    clearStore();
    clock.advance(NotificationPoller::kInterval);
    drainEvents();
    EXPECT_FALSE(poller->isRunning()) << "the poll itself stops polling";
    EXPECT_EQ(polls(), 1);
    EXPECT_EQ(counts, (std::vector<int>{2}));
}

TEST_F(NotificationPollerTest, AnAnswerFromBeforeAStopIsDropped)
{
    retail.onSequence("GET", kUnread, {unread(9).withDelay(5s), unread(1)});
    poller->start();
    ASSERT_TRUE(waitUntil([&] { return polls() == 1; }));
    poller->stop();
    poller->start(); // its first poll finds the old one in flight and returns
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return poller->tasks().isIdle(); }));
    EXPECT_TRUE(counts.empty());

    clock.advance(25s);
    settle(2);
    EXPECT_EQ(counts, (std::vector<int>{1}));
}

TEST_F(NotificationPollerTest, AFailedPollPublishesNothingAndKeepsTheLastCount)
{
    retail.onSequence("GET", kUnread,
                      {unread(3), FakeResponse::json(500, {{"message", "down"}}), unread(5)});
    poller->start();
    settle(1);
    nextPeriod(2);
    nextPeriod(3);
    EXPECT_EQ(counts, (std::vector<int>{3, 5}));
    EXPECT_EQ(arrivals, (std::vector<int>{2}));
}

TEST_F(NotificationPollerTest, PollNowRunsWithoutTheTimerAndDisposeClosesTheStreams)
{
    answerUnread(4);
    await(poller->pollNow());
    EXPECT_EQ(counts, (std::vector<int>{4}));
    EXPECT_FALSE(poller->isRunning());

    poller->dispose();
    await(poller->pollNow());
    poller->start();
    drainEvents();
    EXPECT_EQ(counts, (std::vector<int>{4}));
    EXPECT_FALSE(poller->isRunning());
}
