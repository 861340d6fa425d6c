#pragma once
// Waiting, in a coroutine, for a future entry to stop loading: resumes on the event loop's
// turn after the entry holds a value or an error (at once when it already does). Listening
// keeps the entry while it loads.

#include "foundation/state/async_value.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <qcoro/qcorotask.h>

#include <coroutine>

namespace kelvra {

namespace detail {

template<typename T> struct FutureSettledAwaiter {
    ProviderContainer *container;
    const FutureProvider<T> *provider;
    Subscription watch;
    bool resumed = false;

    bool await_ready() const { return !container->read(*provider).isLoading(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        watch = container->listen(*provider, [this, handle](const AsyncValue<T> *,
                                                            const AsyncValue<T> &next) {
            if (next.isLoading() || resumed)
                return;
            resumed = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() { watch.close(); }
};

} // namespace detail

// The entry's value or error once it has settled.
template<typename T>
QCoro::Task<AsyncValue<T>> settledFuture(ProviderContainer &container,
                                         const FutureProvider<T> &provider)
{
    Subscription keep =
        container.listen(provider, [](const AsyncValue<T> *, const AsyncValue<T> &) {});
    co_await detail::FutureSettledAwaiter<T>{&container, &provider, {}};
    AsyncValue<T> value = container.read(provider);
    keep.close();
    co_return value;
}

} // namespace kelvra
