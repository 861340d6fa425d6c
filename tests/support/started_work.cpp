#include "support/started_work.h"

#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/network_access.h"
#include "support/async_test.h"

#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <chrono>

namespace kelvra::test {

namespace {

// What a settle once waited out in vain: a reply or pool job that never ends in this process.
// Later settles count it as quiet instead of paying the whole wait again in every test.
int g_stuckReplies = 0;
int g_stuckPoolJobs = 0;

} // namespace

void settleStartedWork(const std::function<bool()> &alsoQuiet)
{
    const auto nothingOut = [&alsoQuiet] {
        return repliesInFlight() <= g_stuckReplies &&
               workThreadPool().activeThreadCount() <= g_stuckPoolJobs &&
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
            return;
    }
    const int replies = repliesInFlight();
    const int poolJobs = workThreadPool().activeThreadCount();
    qWarning("settleStartedWork: gave up waiting with %d replies in flight, %d pool jobs and "
             "%d background tasks; a test before this one left them running",
             replies, poolJobs, runningBackgroundTasks());
    g_stuckReplies = std::max(g_stuckReplies, replies);
    g_stuckPoolJobs = std::max(g_stuckPoolJobs, poolJobs);
}

} // namespace kelvra::test
