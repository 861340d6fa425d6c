// The owner of tasks started without waiting: it counts them, logs their failures with the
// caller's tag, and once it has ended (with its owner) a task goes no further after its
// next await.

#include "foundation/utils/async/task_scope.h"

#include "foundation/utils/async/shared_result.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace kelvra;

namespace {

using ScopeGate = std::shared_ptr<SharedResult<void>>;
ScopeGate makeScopeGate()
{
    return std::make_shared<SharedResult<void>>();
}

// A screen-like owner whose work resumes after a wait and then writes into the owner.
struct ScopeOwner {
    explicit ScopeOwner(std::shared_ptr<QStringList> log)
        : log(std::move(log))
    {}

    QCoro::Task<> work(ScopeGate gate)
    {
        const TaskScope::Token alive = tasks.token();
        const std::shared_ptr<QStringList> out = log;
        co_await gate->wait();
        if (!alive) {
            out->append(QStringLiteral("stopped"));
            co_return;
        }
        written = true;
        out->append(QStringLiteral("finished"));
    }

    std::shared_ptr<QStringList> log;
    bool written = false;
    TaskScope tasks;
};

struct ScopeWarningSink {
    ScopeWarningSink()
    {
        s_sink = &warnings;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &msg) { s_sink->append(msg); });
    }
    ~ScopeWarningSink() { qInstallMessageHandler(m_previous); }

    QStringList warnings;

private:
    static inline QStringList *s_sink = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST(TaskScope, CountsItsRunningTasksAndLogsAFailureWithItsTag)
{
    ScopeWarningSink sink;
    TaskScope scope;
    ScopeGate first = makeScopeGate();
    ScopeGate second = makeScopeGate();
    const auto waitThen = [](ScopeGate gate, bool fail) -> QCoro::Task<int> {
        co_await gate->wait();
        if (fail)
            throw std::runtime_error("late failure");
        co_return 1;
    };

    scope.start(waitThen(first, false), QStringLiteral("[Test] first"));
    scope.start(waitThen(second, true), QStringLiteral("[Test] refresh"));
    scope.start([]() -> QCoro::Task<> { co_return; }(), QStringLiteral("[Test] at once"));
    EXPECT_EQ(scope.running(), 2);
    EXPECT_FALSE(scope.isIdle());

    first->setDone();
    ASSERT_TRUE(test::waitUntil([&] { return scope.running() == 1; }));
    second->setDone();
    ASSERT_TRUE(test::waitUntil([&] { return scope.isIdle(); }));
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("[Test] refresh: late failure")});
    EXPECT_EQ(runningBackgroundTasks(), 0);
}

TEST(TaskScope, ATaskOfAGoneOwnerStopsAtItsNextCheck)
{
    const auto log = std::make_shared<QStringList>();
    ScopeGate kept = makeScopeGate();
    ScopeGate orphaned = makeScopeGate();

    ScopeOwner staying(log);
    staying.tasks.start(staying.work(kept), QStringLiteral("[Test] staying"));
    auto leaving = std::make_unique<ScopeOwner>(log);
    leaving->tasks.start(leaving->work(orphaned), QStringLiteral("[Test] leaving"));
    EXPECT_EQ(runningBackgroundTasks(), 2);

    leaving.reset(); // the screen closes while its request is out
    orphaned->setDone();
    kept->setDone();
    ASSERT_TRUE(test::waitUntil([] { return runningBackgroundTasks() == 0; }));

    EXPECT_EQ(*log, (QStringList{QStringLiteral("stopped"), QStringLiteral("finished")}));
    EXPECT_TRUE(staying.written);
    EXPECT_TRUE(staying.tasks.isIdle());
}

TEST(TaskScope, EndingEarlyClosesTheTokenButStillCountsWhatRuns)
{
    TaskScope scope;
    const TaskScope::Token token = scope.token();
    ScopeGate gate = makeScopeGate();
    scope.start([](ScopeGate g) -> QCoro::Task<> { co_await g->wait(); }(gate),
                QStringLiteral("[Test] running"));
    EXPECT_TRUE(token);
    EXPECT_FALSE(scope.hasEnded());

    scope.end();
    EXPECT_FALSE(token);
    EXPECT_FALSE(scope.token());
    EXPECT_TRUE(scope.hasEnded());
    EXPECT_EQ(scope.running(), 1);

    gate->setDone();
    ASSERT_TRUE(test::waitUntil([&] { return scope.isIdle(); }));
}
