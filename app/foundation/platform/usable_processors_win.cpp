#include "foundation/platform/usable_processors.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kelvra {

int usableProcessorCount()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::max(1, std::popcount(static_cast<std::uintptr_t>(process)));
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return std::max(1, int(info.dwNumberOfProcessors));
}

} // namespace kelvra
