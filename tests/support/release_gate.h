#pragma once
// Holds the coroutine that awaits it until the test releases it, with or without a failure,
// so a test can look at what is shown while a call is still running.

#include <coroutine>
#include <exception>
#include <utility>

namespace kelvra::test {

class ReleaseGate {
public:
    auto wait()
    {
        struct Awaiter {
            ReleaseGate *gate;
            bool await_ready() const { return gate->m_open; }
            void await_suspend(std::coroutine_handle<> handle) { gate->m_waiting = handle; }
            void await_resume() const
            {
                if (gate->m_failure)
                    std::rethrow_exception(gate->m_failure);
            }
        };
        return Awaiter{this};
    }
    bool isWaiting() const { return bool(m_waiting); }
    // Lets the waiting coroutine (and every later one) go on at once.
    void release(std::exception_ptr failure = nullptr)
    {
        m_open = true;
        m_failure = std::move(failure);
        if (m_waiting)
            std::exchange(m_waiting, {}).resume();
    }

private:
    bool m_open = false;
    std::exception_ptr m_failure;
    std::coroutine_handle<> m_waiting;
};

} // namespace kelvra::test
