#pragma once
// A restaurant load whose calls are all under way before the first is awaited: each answer is
// collected in turn, and once one call has failed the later answers are dropped, so a load
// lands all of its answers or none.

#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

namespace kelvra {

// Awaits `call` into `into` unless an earlier one already failed; the first failure is kept.
template<class T>
QCoro::Task<> collectRestaurantAnswer(QCoro::Task<T> call, T &into, std::exception_ptr &failure)
{
    try {
        T answer = co_await std::move(call);
        if (!failure)
            into = std::move(answer);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace kelvra
