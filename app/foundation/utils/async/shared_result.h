#pragma once
// A result that several coroutines can await: the first to finish the work sets it, every
// waiter resumes with the same value or failure.

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kelvra {

template<typename T> class SharedResult : public std::enable_shared_from_this<SharedResult<T>> {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

public:
    bool isDone() const { return m_done; }

    template<typename U = T>
    requires(!std::is_void_v<U>) void setValue(U value)
    {
        if (m_done)
            return;
        m_value.emplace(std::move(value));
        finish();
    }

    void setDone() requires std::is_void_v<T>
    {
        if (m_done)
            return;
        m_value.emplace(true);
        finish();
    }

    void setError(std::exception_ptr error)
    {
        if (m_done)
            return;
        m_error = std::move(error);
        finish();
    }

    struct Awaiter {
        std::shared_ptr<SharedResult> state;
        bool await_ready() const noexcept { return state->m_done; }
        void await_suspend(std::coroutine_handle<> h) { state->m_waiters.push_back(h); }
        T await_resume()
        {
            if (state->m_error)
                std::rethrow_exception(state->m_error);
            if constexpr (!std::is_void_v<T>)
                return *state->m_value;
        }
    };

    Awaiter wait() { return Awaiter{this->shared_from_this()}; }

private:
    void finish()
    {
        m_done = true;
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        // Resume each waiter from the event loop, not from inside whoever set the result.
        for (auto h : waiters) {
            if (auto *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [h] { h.resume(); }, Qt::QueuedConnection);
            else
                h.resume();
        }
    }

    bool m_done = false;
    std::optional<Stored> m_value;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace kelvra
