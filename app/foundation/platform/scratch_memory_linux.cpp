#include "foundation/platform/scratch_memory.h"

#include <algorithm>

#include <sys/mman.h>

namespace kelvra {

void *mapScratchMemory(std::size_t bytes)
{
    void *made = mmap(nullptr, std::max<std::size_t>(bytes, 1), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (made == MAP_FAILED)
        throw std::bad_alloc();
    return made;
}

void unmapScratchMemory(void *at, std::size_t bytes)
{
    munmap(at, std::max<std::size_t>(bytes, 1));
}

} // namespace kelvra
