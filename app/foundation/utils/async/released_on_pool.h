#pragma once
// A large value shared read-only by its copies, destroyed on the work pool when the last copy
// goes: freeing a location's hundred thousand stock records takes longer than a frame, and the
// last copy is usually let go on the event loop's thread (a holder replacing its value).
//     const std::shared_ptr<const Levels> held = releasedOnPool(std::move(levels));
// What it holds must be safe to destroy on another thread (no QObject, nothing thread-bound).

#include "foundation/utils/async/thread_pool_run.h"

#include <QtCore/QCoreApplication>

#include <memory>
#include <utility>

namespace kelvra {

template<class T> std::shared_ptr<const T> releasedOnPool(T value)
{
    return std::shared_ptr<const T>(new T(std::move(value)), [](const T *held) {
        // Past the application's end the pool may be going too.
        if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
            delete held;
            return;
        }
        workThreadPool().start([held] { delete held; });
    });
}

// Lets go of a hold on the pool: when it is the last one, the value (a whole catalogue) is freed
// there instead of blocking the caller's thread for its size. It must be safe to destroy on any
// thread.
template<class T> void releaseInThreadPool(std::shared_ptr<T> held)
{
    if (!held)
        return;
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        return;
    workThreadPool().start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace kelvra
