#pragma once
// Waiting for a task at most for a while: the caller goes on without the value when time is
// up, while the task itself runs on to its end (so a late answer can still do its work,
// e.g. refresh a cache). A failure before the limit reaches the caller.

#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/clock.h"

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

template<typename T>
QCoro::Task<std::optional<T>> firstWithin(Clock &clock, std::chrono::milliseconds limit,
                                          QCoro::Task<T> task, QString origin)
{
    auto result = std::make_shared<SharedResult<std::optional<T>>>();
    startDetached(
        [](QCoro::Task<T> running,
           std::shared_ptr<SharedResult<std::optional<T>>> shared) -> QCoro::Task<> {
            try {
                shared->setValue(std::optional<T>(co_await std::move(running)));
            } catch (...) {
                shared->setError(std::current_exception());
            }
        }(std::move(task), result),
        std::move(origin));
    auto timer = clock.createTimer();
    const std::weak_ptr<SharedResult<std::optional<T>>> weak = result;
    timer->start(limit, false, [weak] {
        if (auto shared = weak.lock())
            shared->setValue(std::optional<T>());
    });
    co_return co_await result->wait();
}

} // namespace kelvra
