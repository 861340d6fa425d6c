#include "support/raw_tcp_fake.h"

#include "foundation/utils/clock.h"
#include "support/async_test.h"

#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace kelvra::test {
namespace {

qsizetype headerEnd(const QByteArray &data)
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    return end < 0 ? -1 : end + 4;
}

// True once the headers and the body they announce have arrived.
bool requestComplete(const QByteArray &data)
{
    const qsizetype bodyStart = headerEnd(data);
    if (bodyStart < 0)
        return false;
    const qsizetype bodySize = data.size() - bodyStart;
    for (const QByteArray &line : data.left(bodyStart).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "content-length")
            return bodySize >= value.toLongLong();
        if (name == "transfer-encoding" && value.contains("chunked")) {
            const QByteArray body = data.mid(bodyStart);
            return body.startsWith("0\r\n\r\n") || body.endsWith("\r\n0\r\n\r\n");
        }
    }
    return true;
}

// A close with linger zero sends RST instead of FIN: the client sees a reset, not an end.
void resetConnection(QTcpSocket *socket)
{
#ifdef Q_OS_UNIX
    const struct linger hard {
        1, 0
    };
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                 sizeof hard);
#endif
    socket->abort();
}

} // namespace

RawTcpFake::RawTcpFake(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_clock(&Clock::system())
{
    start(0);
}

RawTcpFake::RawTcpFake(quint16 port, QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_clock(&Clock::system())
{
    start(port);
}

RawTcpFake::~RawTcpFake()
{
    // Timers refer to sockets and to this object; drop them before the sockets go.
    m_connections.clear();
}

void RawTcpFake::start(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        throw std::runtime_error("RawTcpFake: cannot listen on 127.0.0.1:" + std::to_string(port) +
                                 ": " + m_server->errorString().toStdString());
    }
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &RawTcpFake::accept);
}

QUrl RawTcpFake::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void RawTcpFake::setClock(Clock &clock)
{
    m_clock = &clock;
}

void RawTcpFake::hang()
{
    addStep({Kind::Hang, {}, {}});
}

void RawTcpFake::resetAfterRequest()
{
    addStep({Kind::Reset, {}, {}});
}

void RawTcpFake::closeWithoutAnswer()
{
    addStep({Kind::Close, {}, {}});
}

void RawTcpFake::respondRaw(QByteArray bytes)
{
    addStep({Kind::Respond, std::move(bytes), {}});
}

void RawTcpFake::acceptThenDelay(std::chrono::milliseconds delay, QByteArray bytes)
{
    addStep({Kind::DelayThenRespond, std::move(bytes), delay});
}

void RawTcpFake::clearScript()
{
    m_script.clear();
    m_scriptPosition = 0;
}

void RawTcpFake::addStep(Step step)
{
    m_script.append(std::move(step));
}

QByteArray RawTcpFake::receivedBytes() const
{
    QByteArray all;
    for (const QByteArray &bytes : m_received)
        all += bytes;
    return all;
}

void RawTcpFake::clearReceived()
{
    for (QByteArray &bytes : m_received)
        bytes.clear();
}

bool RawTcpFake::waitForBytes(qsizetype count, std::chrono::milliseconds timeout)
{
    return waitUntil([this, count] { return receivedBytes().size() >= count; }, timeout);
}

bool RawTcpFake::waitForConnections(int count, std::chrono::milliseconds timeout)
{
    return waitUntil([this, count] { return connectionCount() >= count; }, timeout);
}

void RawTcpFake::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        Connection connection;
        connection.index = static_cast<int>(m_received.size());
        if (!m_script.isEmpty())
            connection.step = m_script.at(std::min(m_scriptPosition, m_script.size() - 1));
        ++m_scriptPosition;
        m_received.append(QByteArray());

        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            read(socket);
            socket->deleteLater();
        });
        connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });

        if (connection.step.kind == Kind::DelayThenRespond) {
            connection.timer = m_clock->createTimer();
            connection.timer->start(connection.step.delay, false,
                                    [this, guard = QPointer<QTcpSocket>(socket)] {
                                        if (!guard)
                                            return;
                                        m_connections.at(guard).delayOver = true;
                                        act(guard);
                                    });
        }
        m_connections.emplace(socket, std::move(connection));
        read(socket);
    }
}

void RawTcpFake::read(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || !socket->isOpen())
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    found->second.data += bytes;
    m_received[found->second.index] += bytes;
    act(socket);
    Q_EMIT bytesReceived();
}

void RawTcpFake::act(QTcpSocket *socket)
{
    Connection &connection = m_connections.at(socket);
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    const bool complete = requestComplete(connection.data);
    switch (connection.step.kind) {
    case Kind::Hang:
        return;
    case Kind::Reset:
        if (headerEnd(connection.data) >= 0) {
            resetConnection(socket);
            socket->deleteLater();
        }
        return;
    case Kind::Close:
        if (complete)
            socket->disconnectFromHost();
        return;
    case Kind::Respond:
    case Kind::DelayThenRespond:
        if (connection.step.kind == Kind::DelayThenRespond && !connection.delayOver)
            return;
        if (!connection.answered && (complete || connection.step.kind == Kind::DelayThenRespond)) {
            socket->write(connection.step.bytes);
            connection.answered = true;
        }
        if (connection.answered && complete)
            socket->disconnectFromHost();
        return;
    }
}

} // namespace kelvra::test

#include "moc_raw_tcp_fake.cpp"
