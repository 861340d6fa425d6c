#pragma once
// After a large load (a whole catalogue read page by page, decoded on the pool) the allocator
// keeps the pages that the load's short-lived data left free, spread over the heaps of the
// threads that decoded it: the program gives them back, so that what it keeps resident is what
// it holds.

namespace kelvra {

// Returns the allocator's free pages to the system; nothing where the allocator does so by
// itself. It takes each heap's lock in turn for a few milliseconds: call it off the GUI thread.
void giveBackFreedMemory();

} // namespace kelvra
