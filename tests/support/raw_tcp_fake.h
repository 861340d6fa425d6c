#pragma once
// A bare TCP peer on loopback for what a real HTTP server will not do: hang, reset, close
// without an answer, answer with broken bytes, answer late. It also stands in for a network
// receipt printer (port 9100): every byte received is kept per connection.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <chrono>
#include <memory>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;

namespace kelvra {
class Clock;
class ClockTimer;
} // namespace kelvra

namespace kelvra::test {

class RawTcpFake : public QObject {
    Q_OBJECT

public:
    // Listens on 127.0.0.1 at once, on a free port or the given one; throws
    // std::runtime_error when it cannot.
    explicit RawTcpFake(QObject *parent = nullptr);
    explicit RawTcpFake(quint16 port, QObject *parent = nullptr);
    ~RawTcpFake() override;

    quint16 port() const { return m_port; }
    QUrl baseUrl() const; // "http://127.0.0.1:<port>"

    // Delays run on this clock (the system clock by default); it must outlive the fake.
    void setClock(Clock &clock);

    // Each call scripts the next connection in turn and the last one repeats, so
    // `resetAfterRequest(); respondRaw(ok);` fails the first attempt and answers every retry.
    // With no script a connection hangs. Answers go out once the whole request has arrived
    // (headers and a Content-Length or chunked body), so the client is never reset by unread
    // data.
    void hang();              // read everything, never answer, never close
    void resetAfterRequest(); // a TCP reset once the request headers are in
    void closeWithoutAnswer();
    void respondRaw(QByteArray bytes); // these exact bytes, then close
    // Wait `delay` from the accept, then the exact bytes, then close.
    void acceptThenDelay(std::chrono::milliseconds delay, QByteArray bytes);
    void clearScript();

    int connectionCount() const { return static_cast<int>(m_received.size()); }
    // What each connection sent, in accept order.
    QList<QByteArray> connectionBytes() const { return m_received; }
    QByteArray receivedBytes(int connection) const { return m_received.value(connection); }
    // Everything received, connections in accept order.
    QByteArray receivedBytes() const;
    void clearReceived();

    // Runs the event loop until that much has arrived (over all connections) or time is up.
    bool waitForBytes(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool waitForConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

Q_SIGNALS:
    void bytesReceived();

private:
    enum class Kind { Hang, Reset, Close, Respond, DelayThenRespond };
    struct Step {
        Kind kind = Kind::Hang;
        QByteArray bytes;
        std::chrono::milliseconds delay{0};
    };
    struct Connection {
        int index = 0;
        Step step;
        QByteArray data; // for finding the request's end; the record is kept apart
        bool answered = false;
        bool delayOver = false;
        std::unique_ptr<ClockTimer> timer;
    };

    void start(quint16 port);
    void addStep(Step step);
    void accept();
    void read(QTcpSocket *socket);
    void act(QTcpSocket *socket);

    QTcpServer *m_server;
    quint16 m_port = 0;
    Clock *m_clock;
    QList<Step> m_script;
    qsizetype m_scriptPosition = 0;
    QList<QByteArray> m_received;
    std::unordered_map<QTcpSocket *, Connection> m_connections;
};

} // namespace kelvra::test
