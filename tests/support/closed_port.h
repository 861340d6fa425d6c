#pragma once
// A loopback port where a connection is refused, and stays refused for as long as this
// lives: the port is bound (no other process can take it, even with address reuse) but
// never listens. A port freed by a closed server is not that: parallel tests reuse it.

#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

namespace kelvra::test {

class ClosedPort {
public:
    ClosedPort();

    quint16 port() const { return m_holder.localPort(); }
    QUrl url() const; // "http://127.0.0.1:<port>"

private:
    QTcpSocket m_holder;
};

} // namespace kelvra::test
