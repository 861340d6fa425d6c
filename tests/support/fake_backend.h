#pragma once
// An HTTP backend on loopback for tests and for trying a development build by hand. Routes
// answer with canned or computed responses; every request is recorded for assertions.

#include "support/fake_response.h"
#include "support/recorded_request.h"
#include "support/route_pattern.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractHttpServer;
class QTcpSocket;

namespace kelvra {
class Clock;
class ClockTimer;
} // namespace kelvra

namespace kelvra::test {

class FakeBackend : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<FakeResponse(const RecordedRequest &, const RouteParams &)>;
    // A route over the ones registered before it: `next` answers the request as they would.
    using Next = std::function<FakeResponse()>;
    using Filter =
        std::function<FakeResponse(const RecordedRequest &, const RouteParams &, const Next &)>;

    // Listens on 127.0.0.1 at once, on a free port or the given one; throws
    // std::runtime_error when it cannot.
    explicit FakeBackend(QObject *parent = nullptr);
    explicit FakeBackend(quint16 port, QObject *parent = nullptr);
    ~FakeBackend() override;

    QUrl baseUrl() const; // "http://127.0.0.1:<port>", no trailing slash
    quint16 port() const { return m_port; }

    // Delays run on this clock (the system clock by default), and the demo data is laid out
    // around it (demo_clock.h); it must outlive the backend.
    void setClock(Clock &clock);

    // The latest registration that matches answers, so a test can override a default route.
    // `method` is upper case or "*" for any; see RoutePattern for the path syntax.
    void on(const QByteArray &method, const QString &pathPattern, Handler handler);
    void on(const QByteArray &method, const QString &pathPattern, FakeResponse response);
    void onJson(const QByteArray &method, const QString &pathPattern, Json body, int status = 200);
    // Successive answers, one per request; the last one repeats.
    void onSequence(const QByteArray &method, const QString &pathPattern,
                    QList<FakeResponse> responses);
    // Lets a later area change what an earlier one answers (a demo change shown in the
    // records another area serves) without owning those records.
    void onFilter(const QByteArray &method, const QString &pathPattern, Filter filter);
    void clearRoutes();
    // What is registered, newest first: each route's method ("*" for any) and path pattern.
    // An override is listed beside the route it covers.
    struct ServedRoute {
        QByteArray method;
        QString pattern;
    };
    QList<ServedRoute> servedRoutes() const;
    // Answers `request` as the routes would, without recording it: a route that needs what
    // another route serves.
    FakeResponse dispatch(const RecordedRequest &request);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QByteArray &method, const QString &pathPattern) const;
    // Throws std::out_of_range when nothing has arrived yet.
    RecordedRequest lastRequest() const;
    int count(const QByteArray &method, const QString &pathPattern) const;
    void clearRequests();

    // The oldest request not yet handed out by this call, waiting for it to arrive when needed.
    // Throws std::runtime_error when none arrives in time.
    QCoro::Task<RecordedRequest>
    nextRequest(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Answers still waiting for their delay.
    int pendingResponses() const { return static_cast<int>(m_delayed.size()); }

Q_SIGNALS:
    void requestReceived();

private:
    class Server;
    struct Route {
        QByteArray method;
        RoutePattern pattern;
        Handler handler;
        Filter filter;
    };
    // Answers on one connection go out in request order, even when an earlier one is delayed.
    struct Outgoing {
        QByteArray bytes;
        bool close = false;
    };
    struct Connection {
        quint64 nextSequence = 0;
        quint64 nextToWrite = 0;
        std::map<quint64, Outgoing> ready;
    };

    void start(quint16 port);
    void handle(RecordedRequest request, QTcpSocket *socket);
    FakeResponse answer(const RecordedRequest &request, std::size_t from = 0);
    void deliver(QTcpSocket *socket, quint64 sequence, Outgoing outgoing);

    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
    Clock *m_clock;
    std::vector<Route> m_routes; // newest first
    QList<RecordedRequest> m_requests;
    qsizetype m_handedOut = 0;
    QHash<QTcpSocket *, Connection> m_connections;
    std::map<quint64, std::unique_ptr<ClockTimer>> m_delayed;
    quint64 m_nextTimerId = 0;

    friend class Server;
};

} // namespace kelvra::test
