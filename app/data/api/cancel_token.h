#pragma once
// Lets a caller abandon a request in flight. Copies share one state; cancelling is final.

#include <functional>
#include <map>
#include <memory>

namespace kelvra {

class CancelToken {
public:
    CancelToken()
        : m_state(std::make_shared<State>())
    {}

    void cancel()
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        auto listeners = std::move(m_state->listeners);
        for (auto &[id, listener] : listeners)
            listener();
    }
    bool isCancelled() const { return m_state->cancelled; }

    // Calls `listener` once on cancel; the id removes it again.
    int subscribe(std::function<void()> listener)
    {
        const int id = m_state->nextId++;
        m_state->listeners.emplace(id, std::move(listener));
        return id;
    }
    void unsubscribe(int id) { m_state->listeners.erase(id); }

private:
    struct State {
        bool cancelled = false;
        int nextId = 0;
        std::map<int, std::function<void()>> listeners;
    };
    std::shared_ptr<State> m_state;
};

} // namespace kelvra
