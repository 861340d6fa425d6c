#include "foundation/platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvra {

void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace kelvra
