#pragma once
// Calls started together whose failures are kept rather than thrown, so every request of a load
// ends before the load does: a failed call gives `fallback`, and the first failure is kept.

#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

namespace kelvra {

template<class T>
QCoro::Task<T> settle(QCoro::Task<T> call, std::exception_ptr &failure, T fallback)
{
    try {
        co_return co_await std::move(call);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
        co_return std::move(fallback);
    }
}

} // namespace kelvra
