#pragma once
// "Join the running one": while an action runs, later callers await its result instead of
// starting another.

#include "foundation/utils/async/shared_result.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

template<typename T = void> class SingleFlight {
public:
    bool isRunning() const { return m_current != nullptr; }

    template<typename Action> QCoro::Task<T> run(Action action)
    {
        if (auto running = m_current)
            co_return co_await running->wait();
        auto mine = std::make_shared<SharedResult<T>>();
        m_current = mine;
        // `this` may be gone when the action ends; the alive token tells.
        std::weak_ptr<bool> alive = m_alive;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await action();
                mine->setDone();
            } else {
                mine->setValue(co_await action());
            }
        } catch (...) {
            mine->setError(std::current_exception());
        }
        if (!alive.expired() && m_current == mine)
            m_current.reset();
        co_return co_await mine->wait();
    }

private:
    std::shared_ptr<SharedResult<T>> m_current;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
