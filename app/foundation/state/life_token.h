#pragma once
// A weak "still alive" token: small, copyable, true while its owner lives. Take one before a
// co_await and check it after, before touching the owner again.

#include <memory>
#include <utility>

namespace kelvra {

class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(std::weak_ptr<const void> alive)
        : m_alive(std::move(alive))
    {}

    bool isAlive() const { return !m_alive.expired(); }
    explicit operator bool() const { return isAlive(); }

private:
    std::weak_ptr<const void> m_alive;
};

} // namespace kelvra
