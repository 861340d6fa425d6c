#include "foundation/platform/background_thread_priority.h"

#include <windows.h>

namespace kelvra {

void lowerThisThreadBelowTheInterface()
{
    thread_local const bool lowered =
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0;
    (void)lowered;
}

} // namespace kelvra
