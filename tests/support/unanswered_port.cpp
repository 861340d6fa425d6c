#include "support/unanswered_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kelvra::test {

UnansweredPort::UnansweredPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A backlog of 0 leaves room for one connection the kernel completes on its own; the filler
    // takes it, and every later handshake is dropped unanswered.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(m_listener, 0) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error("could not listen on a loopback port");
    }
    m_port = ntohs(address.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int started = ::connect(m_filler, reinterpret_cast<sockaddr *>(&address), length);
    pollfd made{m_filler, POLLOUT, 0};
    if (m_filler < 0 || (started != 0 && errno != EINPROGRESS) || ::poll(&made, 1, 5000) != 1) {
        ::close(m_listener);
        if (m_filler >= 0)
            ::close(m_filler);
        throw std::runtime_error("could not fill the loopback port's queue");
    }
}

UnansweredPort::~UnansweredPort()
{
    ::close(m_filler);
    ::close(m_listener);
}

} // namespace kelvra::test
