#pragma once
// The processors this process may run on. Qt's count is the machine's, which a container or a
// pinned process does not get: work split over more threads than this only adds their start
// and the switching between them.

namespace kelvra {

// At least 1.
int usableProcessorCount();

} // namespace kelvra
