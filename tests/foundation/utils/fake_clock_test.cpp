#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

TEST(FakeClock, FiresTimersAndSleepsInTimeOrder)
{
    test::FakeClock clock;
    const QDateTime start = clock.now();
    QStringList log;
    auto repeating = clock.createTimer();
    repeating->start(30s, true, [&] { log << QStringLiteral("tick"); });
    // The captures live in the closure, so the closure must outlive its coroutine.
    const auto sleepThenLog = [&]() -> QCoro::Task<> {
        co_await clock.sleepFor(45s);
        log << QStringLiteral("woke");
    };
    auto sleeper = sleepThenLog();

    clock.advance(29s);
    EXPECT_TRUE(log.isEmpty());
    clock.advance(31s);
    test::drainEvents();
    EXPECT_EQ(
        log, (QStringList{QStringLiteral("tick"), QStringLiteral("woke"), QStringLiteral("tick")}));
    EXPECT_EQ(start.secsTo(clock.now()), 60);

    repeating->stop();
    clock.advance(120s);
    EXPECT_EQ(log.size(), 3);
    EXPECT_FALSE(repeating->isActive());
}

// A request left running by an ended test starts its time-outs after that test's clock is gone.
TEST(FakeClock, ATimerStartedAfterItsClockIsGoneStaysIdle)
{
    auto clock = std::make_unique<test::FakeClock>();
    auto timer = clock->createTimer();
    timer->start(30s, false, [] {});
    clock.reset();

    timer->start(60s, false, [] { ADD_FAILURE() << "a timer of a gone clock fired"; });
    EXPECT_FALSE(timer->isActive());
    timer->stop();
}
