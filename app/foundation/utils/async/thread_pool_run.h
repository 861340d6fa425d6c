#pragma once
// Runs CPU-heavy work (key derivation, hashing, decoding the catalogue) on the program's own
// thread pool and resumes the awaiting coroutine on the thread that started it, so the event
// loop stays responsive:
//     const QByteArray key = co_await runInThreadPool([pin, salt] { return derive(pin, salt); });
// The work must not touch objects owned by the calling thread.

#include "foundation/platform/background_thread_priority.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace kelvra {

// Not Qt's global pool: the GUI thread's painting hands parts of a large pixmap draw to that
// one and waits for them, so long work queued there would freeze the window.
inline QThreadPool &workThreadPool()
{
    static QThreadPool pool;
    return pool;
}

// The program's window asks for its pool's threads to run below the GUI thread (appMain). Not a
// library default: beside other busy processes (a test run's) the pool would wait on them.
inline std::atomic<bool> &workThreadsBelowTheInterface()
{
    static std::atomic<bool> below{false};
    return below;
}

namespace detail {

// The application object on the UI thread, a per-thread object elsewhere.
inline QObject *poolResumeContext()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return app;
    thread_local QObject context;
    return &context;
}

struct PoolCall {
    // Shared: co_await works on a copy of the awaiter, and a copy of the job would copy what it
    // holds (a whole catalogue) on the awaiting thread. It moves to the pool when the call starts.
    std::shared_ptr<std::function<void()>> job;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QPointer<QObject> context(poolResumeContext());
        workThreadPool().start([run = std::move(*job), handle, context] {
            if (workThreadsBelowTheInterface().load(std::memory_order_relaxed))
                lowerThisThreadBelowTheInterface();
            run();
            QMetaObject::invokeMethod(
                context.data(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() const noexcept {}
};

} // namespace detail

template<class F> auto runInThreadPool(F work) -> QCoro::Task<std::invoke_result_t<F &>>
{
    using R = std::invoke_result_t<F &>;
    struct Result {
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
        std::exception_ptr error;
    };
    auto result = std::make_shared<Result>();
    // A named awaiter: GCC 12 mishandles temporaries holding lambdas in co_await.
    detail::PoolCall call{
        std::make_shared<std::function<void()>>([result, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<R>)
                    work();
                else
                    result->value.emplace(work());
            } catch (...) {
                result->error = std::current_exception();
            }
        })};
    co_await call;
    if (result->error)
        std::rethrow_exception(result->error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*result->value);
}

} // namespace kelvra
