#include "support/closed_port.h"

#include <stdexcept>

namespace kelvra::test {

ClosedPort::ClosedPort()
{
    // Without address reuse, so a server elsewhere cannot bind the same port beside it.
    if (!m_holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress))
        throw std::runtime_error("could not bind a loopback port");
}

QUrl ClosedPort::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

} // namespace kelvra::test
