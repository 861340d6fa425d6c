#pragma once
// Hands memory the program freed back to the system. After a large passing allocation (the
// text of a whole catalogue read through once) the allocator keeps the freed pages, so the
// program's resident size stays at its peak; this gives them back. A few milliseconds: never
// on the GUI thread.

namespace kelvra {

void releaseFreedMemory();

} // namespace kelvra
