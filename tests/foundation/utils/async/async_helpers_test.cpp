#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/busy_guard.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/async/released_on_pool.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/single_flight.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace kelvra;

namespace {

using Gate = std::shared_ptr<SharedResult<void>>;
Gate makeGate()
{
    return std::make_shared<SharedResult<void>>();
}

} // namespace

TEST(FifoSerializer, RunsInCallOrderAndSurvivesFailures)
{
    FifoSerializer queue;
    QStringList log;
    Gate firstGate = makeGate();

    auto first = queue.run([&, firstGate]() -> QCoro::Task<int> {
        log << QStringLiteral("first start");
        co_await firstGate->wait();
        log << QStringLiteral("first end");
        throw std::runtime_error("first failed");
    });
    auto second = queue.run([&]() -> QCoro::Task<int> {
        log << QStringLiteral("second");
        co_return 2;
    });
    auto third = queue.run([&]() -> QCoro::Task<int> {
        log << QStringLiteral("third");
        co_return 3;
    });
    EXPECT_EQ(log, QStringList{QStringLiteral("first start")});
    EXPECT_FALSE(queue.isIdle());

    firstGate->setDone();
    EXPECT_THROW(test::await(std::move(first)), std::runtime_error);
    EXPECT_EQ(test::await(std::move(second)), 2);
    EXPECT_EQ(test::await(std::move(third)), 3);
    EXPECT_EQ(log, (QStringList{QStringLiteral("first start"), QStringLiteral("first end"),
                                QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_TRUE(queue.isIdle());
}

TEST(SingleFlight, LaterCallersJoinTheRunningAction)
{
    SingleFlight<int> flight;
    int started = 0;
    Gate gate = makeGate();
    auto action = [&, gate]() -> QCoro::Task<int> {
        ++started;
        co_await gate->wait();
        co_return 41 + started;
    };
    auto a = flight.run(action);
    auto b = flight.run(action);
    EXPECT_TRUE(flight.isRunning());
    gate->setDone();
    EXPECT_EQ(test::await(std::move(a)), 42);
    EXPECT_EQ(test::await(std::move(b)), 42);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(flight.isRunning());

    // A new call after completion starts a new action; failures reach every joiner.
    Gate failGate = makeGate();
    auto failing = [failGate]() -> QCoro::Task<int> {
        co_await failGate->wait();
        throw std::runtime_error("down");
    };
    auto c = flight.run(failing);
    auto d = flight.run(failing);
    failGate->setDone();
    EXPECT_THROW(test::await(std::move(c)), std::runtime_error);
    EXPECT_THROW(test::await(std::move(d)), std::runtime_error);
}

TEST(BusyFlag, RefusesReentryUntilTheGuardEnds)
{
    BusyFlag busy;
    {
        auto guard = busy.tryAcquire();
        ASSERT_TRUE(guard.has_value());
        EXPECT_TRUE(busy.isBusy());
        EXPECT_FALSE(busy.tryAcquire().has_value());
    }
    EXPECT_FALSE(busy.isBusy());
    EXPECT_TRUE(busy.tryAcquire().has_value());
}

TEST(StartDetached, KeepsTheTaskRunningAndLogsItsFailure)
{
    Gate gate = makeGate();
    bool finished = false;
    QStringList warnings;
    static QStringList *sink = nullptr;
    sink = &warnings;
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &msg) { sink->append(msg); });

    startDetached(
        [](Gate g, bool *done) -> QCoro::Task<> {
            co_await g->wait();
            *done = true;
            throw std::runtime_error("late failure");
        }(gate, &finished),
        QStringLiteral("[Test] refresh"));
    EXPECT_EQ(runningBackgroundTasks(), 1);
    gate->setDone();
    EXPECT_TRUE(test::waitUntil([&] { return runningBackgroundTasks() == 0; }));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(finished);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.front(), QStringLiteral("[Test] refresh: late failure"));
}

namespace {

// Tells on which thread it was destroyed.
struct ThreadTellingValue {
    std::shared_ptr<std::atomic<QThread *>> destroyedOn;

    explicit ThreadTellingValue(std::shared_ptr<std::atomic<QThread *>> tell)
        : destroyedOn(std::move(tell))
    {}
    // A moved-from value tells nothing.
    ThreadTellingValue(ThreadTellingValue &&other) noexcept
        : destroyedOn(std::move(other.destroyedOn))
    {}
    ~ThreadTellingValue()
    {
        if (destroyedOn)
            destroyedOn->store(QThread::currentThread());
    }
};

} // namespace

TEST(ReleasedOnPool, TheLastCopyIsDestroyedOffTheCallingThread)
{
    auto destroyedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    std::shared_ptr<const ThreadTellingValue> first =
        releasedOnPool(ThreadTellingValue(destroyedOn));
    std::shared_ptr<const ThreadTellingValue> copy = first;
    first.reset();
    // A copy still held keeps it.
    test::drainEvents();
    EXPECT_EQ(destroyedOn->load(), nullptr);
    copy.reset();
    EXPECT_TRUE(test::waitUntil([&] { return destroyedOn->load() != nullptr; }));
    EXPECT_NE(destroyedOn->load(), QThread::currentThread());
}
