#pragma once
// A WebSocket server on loopback standing in for the realtime (Reverb) server: it accepts
// connections, keeps each one's address and received text frames, and sends or closes on a
// test's word. Connections are numbered from 0 in the order they arrive.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <memory>
#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace kelvra::test {

class FakeRealtimeServer {
public:
    // Listens on 127.0.0.1 at once on a free port; throws std::runtime_error when it cannot.
    FakeRealtimeServer();
    ~FakeRealtimeServer();
    FakeRealtimeServer(const FakeRealtimeServer &) = delete;
    FakeRealtimeServer &operator=(const FakeRealtimeServer &) = delete;

    quint16 port() const { return m_port; }

    // Every connection accepted so far, closed ones included.
    int connectionCount() const { return static_cast<int>(m_connections.size()); }
    int openCount() const;
    bool isOpen(int connection) const;
    // The path and query the client asked for.
    QUrl requestUrl(int connection) const;
    QStringList frames(int connection) const;
    // The received frames parsed (a frame that is no JSON is a discarded value).
    QList<Json> framesJson(int connection) const;

    void send(int connection, const QString &frame);
    void sendJson(int connection, const Json &frame);
    void close(int connection);

    // Every later connection is closed as soon as it is accepted: a failing attempt.
    void setCloseOnAccept(bool close) { m_closeOnAccept = close; }

private:
    struct Connection {
        QWebSocket *socket = nullptr;
        QUrl requestUrl;
        QStringList frames;
        bool open = true;
    };
    void accept();
    Connection &at(int connection);
    const Connection &at(int connection) const;

    std::unique_ptr<QWebSocketServer> m_server;
    quint16 m_port = 0;
    std::vector<std::unique_ptr<Connection>> m_connections;
    bool m_closeOnAccept = false;
};

} // namespace kelvra::test
