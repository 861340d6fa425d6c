#include "support/fake_backend.h"

#include "support/demo_clock.h"

#include "foundation/utils/clock.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <qcoro/qcorosignal.h>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

Q_LOGGING_CATEGORY(lcFakeBackend, "kelvra.test.FakeBackend", QtInfoMsg)

namespace kelvra::test {
namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    using M = QHttpServerRequest::Method;
    static const QList<QPair<M, QByteArray>> names = {
        {M::Get, "GET"},     {M::Put, "PUT"},         {M::Delete, "DELETE"},
        {M::Post, "POST"},   {M::Head, "HEAD"},       {M::Options, "OPTIONS"},
        {M::Patch, "PATCH"}, {M::Connect, "CONNECT"}, {M::Trace, "TRACE"},
    };
    for (const auto &[value, name] : names) {
        if (value == method)
            return name;
    }
    return "UNKNOWN";
}

RecordedRequest record(const QHttpServerRequest &request)
{
    RecordedRequest recorded;
    const QUrl url = request.url();
    recorded.method = methodName(request.method());
    recorded.rawPath = url.path(QUrl::FullyEncoded).toUtf8();
    recorded.path = url.path(QUrl::FullyDecoded);
    recorded.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
    recorded.query.setQuery(
        QString::fromUtf8(recorded.rawQuery).replace(QLatin1Char('+'), QLatin1String("%20")));
    for (const auto &[name, value] : request.headers()) {
        const QByteArray key = name.toLower();
        const auto existing = recorded.headers.constFind(key);
        recorded.headers.insert(
            key, existing == recorded.headers.cend() ? value : existing.value() + ", " + value);
    }
    recorded.body = request.body();
    return recorded;
}

// A close with linger zero sends RST instead of FIN.
void fakeBackendReset(QTcpSocket *socket)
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

FakeResponse errorResponse(int status, const QString &message)
{
    return FakeResponse::json(status, Json{{"message", message.toStdString()}});
}

} // namespace

class FakeBackend::Server final : public QAbstractHttpServer {
public:
    // A child of its backend, so moving the backend to a thread moves the server with it.
    explicit Server(FakeBackend *owner)
        : QAbstractHttpServer(owner)
        , m_owner(owner)
    {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // The request object is reused for the connection's next request: copy it out now.
        m_owner->handle(record(request), socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    FakeBackend *m_owner;
};

FakeBackend::FakeBackend(QObject *parent)
    : QObject(parent)
    , m_clock(&Clock::system())
{
    start(0);
}

FakeBackend::FakeBackend(quint16 port, QObject *parent)
    : QObject(parent)
    , m_clock(&Clock::system())
{
    start(port);
}

FakeBackend::~FakeBackend()
{
    demo_clock::unbind(this);
    // Timers first: their callbacks refer to this object.
    m_delayed.clear();
    m_server.reset();
}

void FakeBackend::start(quint16 port)
{
    m_server = std::make_unique<Server>(this);
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    if (m_port == 0) {
        throw std::runtime_error("FakeBackend: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
}

QUrl FakeBackend::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeBackend::setClock(Clock &clock)
{
    m_clock = &clock;
    demo_clock::bind(this, clock);
}

void FakeBackend::on(const QByteArray &method, const QString &pathPattern, Handler handler)
{
    m_routes.insert(m_routes.begin(),
                    Route{method.toUpper(), RoutePattern(pathPattern), std::move(handler), {}});
}

void FakeBackend::onFilter(const QByteArray &method, const QString &pathPattern, Filter filter)
{
    m_routes.insert(m_routes.begin(),
                    Route{method.toUpper(), RoutePattern(pathPattern), {}, std::move(filter)});
}

FakeResponse FakeBackend::dispatch(const RecordedRequest &request)
{
    return answer(request);
}

void FakeBackend::on(const QByteArray &method, const QString &pathPattern, FakeResponse response)
{
    on(method, pathPattern,
       [response = std::move(response)](const RecordedRequest &, const RouteParams &) {
           return response;
       });
}

void FakeBackend::onJson(const QByteArray &method, const QString &pathPattern, Json body,
                         int status)
{
    on(method, pathPattern, FakeResponse::json(status, std::move(body)));
}

void FakeBackend::onSequence(const QByteArray &method, const QString &pathPattern,
                             QList<FakeResponse> responses)
{
    if (responses.isEmpty())
        throw std::invalid_argument("FakeBackend::onSequence needs at least one response");
    auto next = std::make_shared<qsizetype>(0);
    on(method, pathPattern,
       [responses = std::move(responses), next](const RecordedRequest &, const RouteParams &) {
           const qsizetype index = std::min(*next, responses.size() - 1);
           ++*next;
           return responses.at(index);
       });
}

void FakeBackend::clearRoutes()
{
    m_routes.clear();
}

QList<FakeBackend::ServedRoute> FakeBackend::servedRoutes() const
{
    QList<ServedRoute> served;
    served.reserve(qsizetype(m_routes.size()));
    for (const Route &route : m_routes)
        served.append(ServedRoute{route.method, route.pattern.text()});
    return served;
}

QList<RecordedRequest> FakeBackend::requests(const QByteArray &method,
                                             const QString &pathPattern) const
{
    const RoutePattern pattern(pathPattern);
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (methodMatches(method, request.method) && pattern.match(request.rawPath))
            matching.append(request);
    }
    return matching;
}

RecordedRequest FakeBackend::lastRequest() const
{
    if (m_requests.isEmpty())
        throw std::out_of_range("FakeBackend: no request recorded yet");
    return m_requests.constLast();
}

int FakeBackend::count(const QByteArray &method, const QString &pathPattern) const
{
    return static_cast<int>(requests(method, pathPattern).size());
}

void FakeBackend::clearRequests()
{
    m_requests.clear();
    m_handedOut = 0;
}

QCoro::Task<RecordedRequest> FakeBackend::nextRequest(std::chrono::milliseconds timeout)
{
    QPointer<FakeBackend> self(this);
    const QDeadlineTimer deadline(timeout);
    while (m_handedOut >= m_requests.size()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
        if (left.count() <= 0) {
            throw std::runtime_error("FakeBackend: no request arrived within " +
                                     std::to_string(timeout.count()) + " ms");
        }
        co_await qCoro(this, &FakeBackend::requestReceived, left);
        if (!self)
            throw std::runtime_error("FakeBackend: destroyed while waiting for a request");
    }
    co_return m_requests.at(m_handedOut++);
}

void FakeBackend::handle(RecordedRequest request, QTcpSocket *socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end()) {
        found = m_connections.insert(socket, Connection{});
        connect(socket, &QObject::destroyed, this,
                [this, socket] { m_connections.remove(socket); });
    }
    const quint64 sequence = found->nextSequence++;

    m_requests.append(request);
    // Queued, so a waiting test resumes outside the server's own call stack.
    QMetaObject::invokeMethod(this, &FakeBackend::requestReceived, Qt::QueuedConnection);

    const FakeResponse response = answer(request);
    const QByteArray target =
        request.rawPath + (request.rawQuery.isEmpty() ? QByteArray() : "?" + request.rawQuery);
    qCDebug(lcFakeBackend).noquote()
        << "[FakeBackend]" << request.method << target << "->" << response.status;

    if (response.ending != FakeResponse::Ending::answer) {
        // The work is done; the answer never leaves.
        if (response.ending == FakeResponse::Ending::reset)
            fakeBackendReset(socket);
        else
            socket->disconnectFromHost();
        return;
    }

    const bool close = request.header("connection").toLower() == "close";
    Outgoing outgoing{response.serialize(request.method == "HEAD", !close), close};
    if (response.delay.count() <= 0) {
        deliver(socket, sequence, std::move(outgoing));
        return;
    }

    const quint64 timerId = m_nextTimerId++;
    auto timer = m_clock->createTimer();
    timer->start(response.delay, false,
                 [this, timerId, socket = QPointer<QTcpSocket>(socket), sequence,
                  outgoing = std::move(outgoing)]() mutable {
                     // The timer cannot be destroyed from inside its own callback.
                     QTimer::singleShot(0, this, [this, timerId] { m_delayed.erase(timerId); });
                     deliver(socket, sequence, std::move(outgoing));
                 });
    m_delayed.emplace(timerId, std::move(timer));
}

FakeResponse FakeBackend::answer(const RecordedRequest &request, std::size_t from)
{
    for (std::size_t index = from; index < m_routes.size(); ++index) {
        const Route &route = m_routes[index];
        if (!methodMatches(route.method, request.method))
            continue;
        const auto params = route.pattern.match(request.rawPath);
        if (!params)
            continue;
        try {
            if (route.filter)
                return route.filter(request, *params,
                                    [this, &request, index] { return answer(request, index + 1); });
            return route.handler(request, *params);
        } catch (const std::exception &error) {
            qCWarning(lcFakeBackend).noquote()
                << "[FakeBackend] handler for" << route.pattern.text() << "threw:" << error.what();
            return errorResponse(
                500,
                QStringLiteral("Fake handler failed: %1").arg(QString::fromUtf8(error.what())));
        } catch (...) {
            return errorResponse(500, QStringLiteral("Fake handler failed"));
        }
    }
    return errorResponse(
        404, QStringLiteral("No fake route for %1 %2")
                 .arg(QString::fromLatin1(request.method), QString::fromUtf8(request.rawPath)));
}

void FakeBackend::deliver(QTcpSocket *socket, quint64 sequence, Outgoing outgoing)
{
    if (!socket)
        return;
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection &connection = found.value();
    connection.ready.emplace(sequence, std::move(outgoing));
    for (auto next = connection.ready.find(connection.nextToWrite); next != connection.ready.end();
         next = connection.ready.find(connection.nextToWrite)) {
        socket->write(next->second.bytes);
        const bool close = next->second.close;
        connection.ready.erase(next);
        ++connection.nextToWrite;
        if (close) {
            socket->disconnectFromHost();
            return;
        }
    }
}

} // namespace kelvra::test

#include "moc_fake_backend.cpp"
