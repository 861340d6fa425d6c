#pragma once
// Awaiting several tasks that already run side by side: the values in the tasks' order once
// every one is done, or the first failure as soon as it happens (the others run on, their
// outcomes dropped).

#include "foundation/utils/async/shared_result.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

namespace detail {

template<typename T> struct AllOrFirstFailureState {
    std::vector<std::optional<T>> values;
    std::size_t remaining = 0;
    std::shared_ptr<SharedResult<std::vector<T>>> outcome =
        std::make_shared<SharedResult<std::vector<T>>>();
};

template<typename T>
QCoro::Task<> awaitOneOfAll(QCoro::Task<T> task, std::size_t index,
                            std::shared_ptr<AllOrFirstFailureState<T>> state)
{
    try {
        state->values[index].emplace(co_await std::move(task));
    } catch (...) {
        state->outcome->setError(std::current_exception());
        co_return;
    }
    if (--state->remaining > 0 || state->outcome->isDone())
        co_return;
    std::vector<T> values;
    values.reserve(state->values.size());
    for (auto &value : state->values)
        values.push_back(std::move(*value));
    state->outcome->setValue(std::move(values));
}

} // namespace detail

template<typename T>
QCoro::Task<std::vector<T>> allOrFirstFailure(std::vector<QCoro::Task<T>> tasks)
{
    auto state = std::make_shared<detail::AllOrFirstFailureState<T>>();
    if (tasks.empty())
        co_return std::vector<T>{};
    state->values.resize(tasks.size());
    state->remaining = tasks.size();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        detail::awaitOneOfAll(std::move(tasks[i]), i, state);
    co_return co_await state->outcome->wait();
}

} // namespace kelvra
