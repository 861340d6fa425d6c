#pragma once
// Runs asynchronous actions one at a time, in the order in which they were started. A failed
// action does not stop or reorder later ones. The turn is taken before run() first returns to
// its caller, so call order is execution order even without awaiting.

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <type_traits>
#include <utility>

namespace kelvra {

class FifoSerializer {
public:
    template<typename Action> auto run(Action action) -> decltype(action())
    {
        co_await Turn{this};
        Release release{this};
        co_return co_await action();
    }

    bool isIdle() const { return !m_running && m_waiters.empty(); }

private:
    struct Turn {
        FifoSerializer *self;
        bool await_ready() noexcept
        {
            if (self->m_running)
                return false;
            self->m_running = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { self->m_waiters.push_back(h); }
        void await_resume() noexcept {}
    };

    struct Release {
        FifoSerializer *self;
        ~Release() { self->handOver(); }
    };

    void handOver()
    {
        if (m_waiters.empty()) {
            m_running = false;
            return;
        }
        // The turn passes straight to the next waiter; it resumes from the event loop so the
        // finishing action unwinds first.
        auto next = m_waiters.front();
        m_waiters.pop_front();
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [next] { next.resume(); }, Qt::QueuedConnection);
        else
            next.resume();
    }

    bool m_running = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace kelvra
