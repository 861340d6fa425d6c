#include "foundation/platform/background_thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace kelvra {

void lowerThisThreadBelowTheInterface()
{
    // A thread's nice value is its own on Linux; raising it needs no right.
    thread_local const bool lowered =
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10) == 0;
    (void)lowered;
}

} // namespace kelvra
