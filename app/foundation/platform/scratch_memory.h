#pragma once
// Memory for a large short-lived buffer, mapped apart from the heap: given back to the system
// when it is freed, where the allocator would keep it resident beside what a load holds.

#include <cstddef>
#include <memory>
#include <new>

namespace kelvra {

// Throws std::bad_alloc when it cannot be had.
void *mapScratchMemory(std::size_t bytes);
void unmapScratchMemory(void *at, std::size_t bytes);

template<class T> struct ScratchAllocator {
    using value_type = T;
    ScratchAllocator() = default;
    template<class U> ScratchAllocator(const ScratchAllocator<U> &) {}
    T *allocate(std::size_t count) { return static_cast<T *>(mapScratchMemory(count * sizeof(T))); }
    void deallocate(T *at, std::size_t count) { unmapScratchMemory(at, count * sizeof(T)); }
    template<class U> bool operator==(const ScratchAllocator<U> &) const { return true; }
};

} // namespace kelvra
