#include "foundation/platform/freed_memory.h"

namespace kelvra {

// The Windows heap gives whole free regions back by itself.
void giveBackFreedMemory()
{}

} // namespace kelvra
