#pragma once
// A state holder. Subclasses change the state only through setState; the container tells
// listeners and rebuilds dependents. Async methods take lifeToken() before each co_await.

#include "foundation/state/notifier_base.h"

#include <concepts>
#include <utility>

namespace kelvra {

template<typename S> class Notifier : public detail::NotifierBase {
public:
    using State = S;

    ~Notifier() override = default;

    const S &state() const { return m_state; }

protected:
    explicit Notifier(S initial)
        : m_state(std::move(initial))
    {}

    // Notifies listeners and dependents, unless next == state (when S has ==).
    void setState(S next)
    {
        if constexpr (std::equality_comparable<S>) {
            if (next == m_state)
                return;
        }
        m_state = std::move(next);
        notifyChanged();
    }

    // Assigns and notifies even when next == state: listeners hear an equal value again (a
    // refused edit that must put its field back).
    void setStateAlways(S next)
    {
        m_state = std::move(next);
        notifyChanged(true);
    }

private:
    S m_state;
};

} // namespace kelvra
