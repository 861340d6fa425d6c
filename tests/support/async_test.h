#pragma once
// Waiting for a coroutine in a test: runs the event loop until the task ends, rethrows its
// failure, and fails the test (instead of hanging) when it does not end in time.

#include "support/child_limits.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace kelvra::test {

// How long a test waits for real work (a worker thread, a loopback answer, a pool load) before
// it fails: ten seconds, longer under the sanitizers, which slow that work several times.
inline constexpr std::chrono::milliseconds kWorkLimit = childLimit(std::chrono::seconds(10));

struct AwaitTimeout : std::runtime_error {
    AwaitTimeout()
        : std::runtime_error("task did not finish in time")
    {}
};

template<typename T> T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = kWorkLimit)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace(true);
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw AwaitTimeout();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Runs the event loop until `condition` holds or the time is up; gives the final answer.
bool waitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = kWorkLimit);

// Lets queued events run (posted resumptions, deferred deletes) without waiting on time.
void drainEvents(int rounds = 3);

} // namespace kelvra::test
