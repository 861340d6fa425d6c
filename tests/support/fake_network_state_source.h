#pragma once
// A network-state source the test drives: set the current list, push change events.

#include "services/connectivity/network_state_source.h"

namespace kelvra::test {

class FakeNetworkStateSource final : public NetworkStateSource {
public:
    explicit FakeNetworkStateSource(QList<ConnectionKind> current = {ConnectionKind::none})
        : m_current(std::move(current))
    {}

    QCoro::Task<QList<ConnectionKind>> currentKinds() override { co_return m_current; }
    void subscribe(Listener listener) override { m_listener = std::move(listener); }
    void unsubscribe() override { m_listener = nullptr; }

    void setCurrent(QList<ConnectionKind> kinds) { m_current = std::move(kinds); }
    // Sets the current list and tells the listener, as the platform does on a change.
    void change(QList<ConnectionKind> kinds)
    {
        m_current = kinds;
        if (m_listener)
            m_listener(std::move(kinds));
    }
    bool isSubscribed() const { return static_cast<bool>(m_listener); }

private:
    QList<ConnectionKind> m_current;
    Listener m_listener;
};

} // namespace kelvra::test
