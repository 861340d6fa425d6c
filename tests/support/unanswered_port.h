#pragma once
// A loopback port where a connection is never made, nor refused: it listens with no room in
// its queue, the one place taken by a connection of its own, and never accepts. A connect to
// it waits until the caller gives up, like a printer that is switched on but not answering.

#include <QtCore/QtGlobal>

namespace kelvra::test {

class UnansweredPort {
public:
    // Throws std::runtime_error when the loopback port cannot be set up.
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort &) = delete;
    UnansweredPort &operator=(const UnansweredPort &) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace kelvra::test
