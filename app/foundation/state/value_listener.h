#pragma once
// A listener that remembers the last (selected) value it reported, so every callback gets the
// value before and after, and an unchanged value (when it has ==) is not reported again.

#include "foundation/state/entry.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra::detail {

template<typename V, typename R> class ValueListener final : public Listener {
public:
    using Callback = std::function<void(const R *, const R &)>;

    ValueListener(ValueEntry<V> &source, std::function<R(const V &)> select, Callback callback)
        : m_source(source)
        , m_select(std::move(select))
        , m_callback(std::make_shared<Callback>(std::move(callback)))
    {}

    // Takes the current value as already seen; with fireImmediately reports it (prev null).
    void start(bool fireImmediately)
    {
        m_seenVersion = m_source.version;
        if (m_source.stale || m_source.error)
            return;
        m_last = m_select(m_source.value());
        if (fireImmediately) {
            const R next = *m_last;
            const auto callback = m_callback;
            (*callback)(nullptr, next);
        }
    }

    void notify() override
    {
        if (m_seenVersion == m_source.version || m_source.stale || m_source.error)
            return;
        m_seenVersion = m_source.version;
        R next = m_select(m_source.value());
        if constexpr (std::equality_comparable<R>) {
            if (m_last && *m_last == next && m_source.alwaysVersion != m_source.version)
                return;
        }
        const std::optional<R> prev = std::exchange(m_last, next);
        // The callback may close this listener: only locals are used from here on.
        const auto callback = m_callback;
        (*callback)(prev ? &*prev : nullptr, next);
    }

private:
    ValueEntry<V> &m_source;
    std::function<R(const V &)> m_select;
    std::shared_ptr<Callback> m_callback;
    std::optional<R> m_last;
    quint64 m_seenVersion = 0;
};

} // namespace kelvra::detail
