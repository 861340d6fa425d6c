#include "foundation/platform/usable_processors.h"

#include <algorithm>

#include <sched.h>
#include <unistd.h>

namespace kelvra {

int usableProcessorCount()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) == 0)
        return std::max(1, CPU_COUNT(&usable));
    return int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

} // namespace kelvra
