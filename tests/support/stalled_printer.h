#pragma once
// A loopback printer for transfers that never finish.

#include <QtCore/QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kelvra::test {

// A printer that takes the connection but never reads: its receive buffer is tiny, so a
// ticket larger than the sender's buffers never finishes flushing. `receivedSome()` tells once
// the first bytes are in, that is once the sender is writing (its flush time-out running).
class PreparationStalledPrinter {
public:
    PreparationStalledPrinter()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) ||
            ::listen(m_listener, 8) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length))
            throw std::runtime_error("no loopback listener");
        m_port = ntohs(address.sin_port);
        // Looking for the connection must never block the test.
        ::fcntl(m_listener, F_SETFL, ::fcntl(m_listener, F_GETFL) | O_NONBLOCK);
    }
    ~PreparationStalledPrinter()
    {
        if (m_peer >= 0)
            ::close(m_peer);
        ::close(m_listener);
    }
    PreparationStalledPrinter(const PreparationStalledPrinter &) = delete;
    PreparationStalledPrinter &operator=(const PreparationStalledPrinter &) = delete;

    quint16 port() const { return m_port; }
    bool receivedSome()
    {
        if (m_peer < 0)
            m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK);
        int waiting = 0;
        return m_peer >= 0 && ::ioctl(m_peer, FIONREAD, &waiting) == 0 && waiting > 0;
    }

private:
    int m_listener = -1;
    int m_peer = -1;
    quint16 m_port = 0;
};

} // namespace kelvra::test
