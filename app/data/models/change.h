#pragma once
// One field of a copy-with: left out (keep the current value) or given. For an optional field
// "given as absent" clears it: `record.copyWith({.email = std::nullopt})`. Bare braces are
// "not given": write `.permissions = QStringList{}` to give an empty list.

#include <optional>
#include <type_traits>
#include <utility>

namespace kelvra {

template<class T> class Change {
public:
    Change() = default;
    template<class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Change> && std::is_constructible_v<T, U &&>)
        Change(U &&value)
        : m_value(std::in_place, std::forward<U>(value))
    {}

    bool given() const { return m_value.has_value(); }
    void applyTo(T &target) const
    {
        if (m_value)
            target = *m_value;
    }

private:
    // in_place above: an optional T given as std::nullopt is a change, not a missing one.
    std::optional<T> m_value;
};

} // namespace kelvra
