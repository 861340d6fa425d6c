#include "foundation/platform/scratch_memory.h"

#include <windows.h>

#include <algorithm>

namespace kelvra {

void *mapScratchMemory(std::size_t bytes)
{
    void *made = VirtualAlloc(nullptr, std::max<std::size_t>(bytes, 1), MEM_COMMIT | MEM_RESERVE,
                              PAGE_READWRITE);
    if (!made)
        throw std::bad_alloc();
    return made;
}

void unmapScratchMemory(void *at, std::size_t)
{
    VirtualFree(at, 0, MEM_RELEASE);
}

} // namespace kelvra
