#pragma once
// Lets go of a hold on the program's pool: when it is the last one, a large structure (a whole
// catalogue) is freed there instead of blocking the caller's thread for its size.

#include "foundation/utils/async/thread_pool_run.h"

#include <memory>

namespace kelvra {

// What `held` points at must be safe to destroy on any thread.
template<class T> void releaseInThreadPool(std::shared_ptr<T> held)
{
    if (!held)
        return;
    workThreadPool().start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace kelvra
