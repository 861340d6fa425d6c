#include "support/started_work.h"

#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/network_access.h"
#include "support/async_test.h"

#include <QtCore/QElapsedTimer>

#include <chrono>

namespace kelvra::test {

void settleStartedWork(const std::function<bool()> &alsoQuiet)
{
    const auto nothingOut = [&alsoQuiet] {
        return repliesInFlight() == 0 && workThreadPool().activeThreadCount() == 0 &&
               (!alsoQuiet || alsoQuiet());
    };
    // A task a live screen or holder keeps for its lifetime (a watch, a wait for a signal)
    // does not end here: with no reply out, no pool job and the same tasks for a while, what
    // is left waits on something the test no longer does, and its owner ends it.
    int tasksSeen = -1;
    QElapsedTimer unchanged;
    const auto quiet = [&] {
        const int tasks = runningBackgroundTasks();
        if (!nothingOut()) {
            tasksSeen = -1;
            return false;
        }
        if (tasks == 0)
            return true;
        if (tasks != tasksSeen) {
            tasksSeen = tasks;
            unchanged.start();
            return false;
        }
        return unchanged.elapsed() >= 300;
    };
    // A failed read falls back, then may read the next thing: quiet only when it stays so
    // once the queued events have run.
    for (int round = 0; round < 5; ++round) {
        waitUntil(quiet, std::chrono::seconds(2));
        drainEvents(20);
        tasksSeen = -1;
        if (waitUntil(quiet, std::chrono::seconds(2)))
            break;
    }
}

} // namespace kelvra::test
