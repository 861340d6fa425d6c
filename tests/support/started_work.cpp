#include "support/started_work.h"

#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/network_access.h"
#include "support/async_test.h"

#include <chrono>

namespace kelvra::test {

void settleStartedWork(const std::function<bool()> &alsoQuiet)
{
    const auto quiet = [&alsoQuiet] {
        return runningBackgroundTasks() == 0 && repliesInFlight() == 0 &&
               workThreadPool().activeThreadCount() == 0 && (!alsoQuiet || alsoQuiet());
    };
    // A failed read falls back, then may read the next thing: quiet only when it stays so.
    for (int round = 0; round < 5; ++round) {
        waitUntil(quiet, std::chrono::seconds(2));
        drainEvents(20);
        if (quiet())
            break;
    }
}

} // namespace kelvra::test
