#include "support/fake_realtime_server.h"

#include <QtNetwork/QHostAddress>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <stdexcept>

namespace kelvra::test {

FakeRealtimeServer::FakeRealtimeServer()
    : m_server(std::make_unique<QWebSocketServer>(QStringLiteral("fake-realtime"),
                                                  QWebSocketServer::NonSecureMode))
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fake realtime server cannot listen: " +
                                 m_server->errorString().toStdString());
    m_port = m_server->serverPort();
    QObject::connect(m_server.get(), &QWebSocketServer::newConnection, m_server.get(),
                     [this] { accept(); });
}

FakeRealtimeServer::~FakeRealtimeServer()
{
    for (const auto &connection : m_connections) {
        if (connection->socket) {
            QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
            connection->socket->abort();
            delete connection->socket;
        }
    }
    m_server->close();
}

void FakeRealtimeServer::accept()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        Connection *raw = connection.get();
        raw->socket = socket;
        raw->requestUrl = socket->requestUrl();
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [raw](const QString &frame) { raw->frames << frame; });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [raw] { raw->open = false; });
        m_connections.push_back(std::move(connection));
        if (m_closeOnAccept)
            socket->close();
    }
}

FakeRealtimeServer::Connection &FakeRealtimeServer::at(int connection)
{
    if (connection < 0 || connection >= connectionCount())
        throw std::out_of_range("no such realtime connection");
    return *m_connections[std::size_t(connection)];
}

const FakeRealtimeServer::Connection &FakeRealtimeServer::at(int connection) const
{
    if (connection < 0 || connection >= connectionCount())
        throw std::out_of_range("no such realtime connection");
    return *m_connections[std::size_t(connection)];
}

int FakeRealtimeServer::openCount() const
{
    int count = 0;
    for (const auto &connection : m_connections)
        count += connection->open ? 1 : 0;
    return count;
}

bool FakeRealtimeServer::isOpen(int connection) const
{
    return at(connection).open;
}

QUrl FakeRealtimeServer::requestUrl(int connection) const
{
    return at(connection).requestUrl;
}

QStringList FakeRealtimeServer::frames(int connection) const
{
    return at(connection).frames;
}

QList<Json> FakeRealtimeServer::framesJson(int connection) const
{
    QList<Json> parsed;
    for (const QString &frame : at(connection).frames)
        parsed << json::parse(frame);
    return parsed;
}

void FakeRealtimeServer::send(int connection, const QString &frame)
{
    Connection &target = at(connection);
    if (target.open)
        target.socket->sendTextMessage(frame);
}

void FakeRealtimeServer::sendJson(int connection, const Json &frame)
{
    send(connection, QString::fromUtf8(json::dump(frame)));
}

void FakeRealtimeServer::close(int connection)
{
    Connection &target = at(connection);
    if (target.open)
        target.socket->close();
}

} // namespace kelvra::test
