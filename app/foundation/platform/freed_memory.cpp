#include "foundation/platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvra {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // Elsewhere the allocator returns freed pages by itself.
}

} // namespace kelvra
