#include "services/connectivity/head_probe.h"

#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/raw_tcp_fake.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;
using namespace kelvra::test;

TEST(HeadProbeTest, AnyHttpAnswerIsReachableAndStopsTheProbe)
{
    FakeClock clock;
    FakeBackend restaurant;
    FakeBackend retail;
    for (const int status : {200, 404, 500, 503}) {
        SCOPED_TRACE(status);
        restaurant.on("*", "/", FakeResponse::empty(status));
        HeadProbe probe({restaurant.baseUrl(), retail.baseUrl()}, clock);
        EXPECT_TRUE(await(probe.run()));
        EXPECT_EQ(restaurant.lastRequest().method, "HEAD");
        EXPECT_EQ(restaurant.lastRequest().header("Authorization"), "");
        EXPECT_TRUE(retail.requests().isEmpty());
    }
}

TEST(HeadProbeTest, AnUnreachableTargetMovesOnAndNoneReachableIsFalse)
{
    FakeClock clock;
    FakeBackend retail;
    retail.on("*", "/", FakeResponse::empty(503));
    const ClosedPort refusing;
    const QUrl closed = refusing.url();
    EXPECT_TRUE(await(HeadProbe({closed, retail.baseUrl()}, clock).run()));
    EXPECT_EQ(retail.requests().size(), 1);
    EXPECT_FALSE(await(HeadProbe({closed, closed}, clock).run()));
}

TEST(HeadProbeTest, TheSameAddressTwiceIsProbedOnce)
{
    FakeClock clock;
    FakeBackend one;
    HeadProbe probe({one.baseUrl(), QUrl(), one.baseUrl()}, clock);
    EXPECT_EQ(probe.targets(), QList<QUrl>{one.baseUrl()});
}

// The time-out aborts the reply from inside the clock's callback; the probe must let go of
// it only after Qt is done delivering its signals, then move on to the next target.
TEST(HeadProbeTest, ASilentTargetTimesOutAndTheNextIsTried)
{
    FakeClock clock;
    RawTcpFake silent;
    silent.hang();
    FakeBackend retail;
    retail.on("*", "/", FakeResponse::empty(200));
    HeadProbe probe({silent.baseUrl(), retail.baseUrl()}, clock);

    std::optional<bool> reachable;
    auto runner = [&]() -> QCoro::Task<> { reachable = co_await probe.run(); };
    auto running = runner();
    ASSERT_TRUE(waitUntil([&] { return silent.receivedBytes().contains("\r\n\r\n"); }));
    drainEvents();
    EXPECT_TRUE(retail.requests().isEmpty());
    clock.advance(HeadProbe::kTimeout);
    ASSERT_TRUE(waitUntil([&] { return reachable.has_value(); }));
    EXPECT_TRUE(*reachable);
    EXPECT_EQ(retail.requests().size(), 1);
    drainEvents();
}

// A probe still waiting when its owner is torn down (a sign-out, a test's end) goes no further:
// the next target's time limit would be set on a clock that may be gone by then.
TEST(HeadProbeTest, AProbeStoppedWhileWaitingTriesNoFurtherTarget)
{
    auto clock = std::make_unique<FakeClock>();
    std::optional<RawTcpFake> silent(std::in_place);
    silent->hang();
    FakeBackend retail;
    retail.on("*", "/", FakeResponse::empty(200));
    HeadProbe probe({silent->baseUrl(), retail.baseUrl()}, *clock);

    std::optional<bool> reachable;
    auto runner = [&]() -> QCoro::Task<> { reachable = co_await probe.run(); };
    auto running = runner();
    ASSERT_TRUE(waitUntil([&] { return silent->receivedBytes().contains("\r\n\r\n"); }));
    probe.stop();
    clock.reset();
    // The first target goes away without answering: the probe has nothing more to try.
    silent.reset();
    ASSERT_TRUE(waitUntil([&] { return reachable.has_value(); }));
    EXPECT_FALSE(*reachable);
    EXPECT_TRUE(retail.requests().isEmpty());
    drainEvents();
}
