#include "data/api/http_connection.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"
#include "foundation/utils/network_access.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

namespace kelvra {

namespace {

bool isSocketError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

// A body that decodes to nothing usable: refused nesting, or past its kind's size limit.
struct DecodedBody {
    Json body;
    bool unreadable = false;
};

DecodedBody decodeBody(const QByteArray &bytes, const QByteArray &contentType)
{
    // No body is null whatever the declared type, so callers tell "no answer" from text.
    if (bytes.isEmpty())
        return {nullptr};
    const QByteArray type = contentType.toLower();
    const bool isJson = type.contains("application/json") || type.contains("+json");
    if (isJson) {
        if (bytes.trimmed().isEmpty())
            return {nullptr};
        bool tooDeep = false;
        Json parsed = json::parse(bytes, tooDeep);
        if (tooDeep)
            return {nullptr, true};
        if (!parsed.is_discarded())
            return {std::move(parsed)};
    }
    return {QString::fromUtf8(bytes).toStdString()};
}

QCoro::Task<DecodedBody> decodeOnce(QByteArray bytes, QByteArray contentType, bool onPool)
{
    if (!onPool && bytes.size() <= HttpConnection::kDecodeInlineBytes)
        co_return decodeBody(bytes, contentType);
    auto work = [bytes, contentType] { return decodeBody(bytes, contentType); };
    auto decoding = runInThreadPool(std::move(work));
    co_return co_await std::move(decoding);
}

// Large bodies decode on the thread pool; every answer still takes its turn in the order its
// reply finished.
QCoro::Task<DecodedBody> decodeInTurn(std::shared_ptr<FifoSerializer> queue, QByteArray bytes,
                                      QByteArray contentType, bool onPool)
{
    auto call = [bytes = std::move(bytes), contentType = std::move(contentType), onPool]() {
        return decodeOnce(bytes, contentType, onPool);
    };
    auto turn = queue->run(std::move(call));
    co_return co_await std::move(turn);
}

bool flagOf(const HttpRequest &request, const char *name)
{
    const Json &flag = json::member(request.extra, name);
    return flag.is_boolean() && flag.get<bool>();
}

// Hands its request to the pool when it goes, so a large body is not freed on this thread.
struct PoolReleasedRequest {
    std::shared_ptr<const HttpRequest> request;

    PoolReleasedRequest() = default;
    PoolReleasedRequest(const PoolReleasedRequest &) = delete;
    PoolReleasedRequest &operator=(const PoolReleasedRequest &) = delete;
    PoolReleasedRequest &operator=(std::shared_ptr<const HttpRequest> held)
    {
        request = std::move(held);
        return *this;
    }
    ~PoolReleasedRequest()
    {
        if (request && QCoreApplication::instance() && !QCoreApplication::closingDown())
            workThreadPool().start([held = std::move(request)]() mutable { held.reset(); });
    }
};

RequestFailure cancelledFailure(const HttpRequest &request)
{
    return RequestFailure(request, FailureKind::Cancelled, std::nullopt, nullptr,
                          QStringLiteral("The request was cancelled."));
}

QCoro::Task<RequestFailure> passOn(RequestFailure failure)
{
    co_return failure;
}

} // namespace

HttpConnection::HttpConnection(QUrl baseUrl, Clock &clock)
    : m_baseUrl(std::move(baseUrl))
    , m_clock(clock)
    , m_network(std::make_unique<NetworkAccess>())
{}

// Replies still in flight are aborted with it; their waiters resume as cancelled.
HttpConnection::~HttpConnection() = default;

HttpHeaders HttpConnection::defaultHeaders()
{
    return {{"content-type", "application/json"}, {"accept", "application/json"}};
}

void HttpConnection::addInterceptor(std::unique_ptr<Interceptor> interceptor)
{
    std::shared_ptr<PhaseQueues> queues;
    if (interceptor->isSerialising())
        queues = std::make_shared<PhaseQueues>();
    m_steps.push_back({std::move(interceptor), std::move(queues)});
}

namespace {

// Runs `call` when the queue gives its turn; at once when the step has no queue.
template<typename Call> auto inTurn(FifoSerializer *queue, Call call) -> decltype(call())
{
    auto task = queue ? queue->run(std::move(call)) : call();
    co_return co_await std::move(task);
}

} // namespace

QCoro::Task<HttpResponse> HttpConnection::send(HttpRequest request,
                                               std::optional<CancelToken> cancelToken)
{
    const std::weak_ptr<bool> alive = m_alive;
    request.baseUrl = m_baseUrl;
    // The boundary belongs to the form: no default or caller type may replace it.
    if (request.multipart)
        request.setHeader("Content-Type", request.multipart->contentType());
    else if (request.urlEncoded)
        request.setHeader("Content-Type", UrlEncodedForm::contentType());
    const HttpHeaders defaults = defaultHeaders();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (!request.headers.contains(it.key()))
            request.headers.insert(it.key(), it.value());
    }

    // A RequestFailure thrown by a step is a rejection and leaves unchanged; anything else
    // a step throws becomes a failure of kind unknown that the error steps see.
    std::optional<RequestFailure> stepFailure;
    PoolReleasedRequest poolReleased;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        Interceptor *step = m_steps[i].interceptor.get();
        const std::shared_ptr<PhaseQueues> queues = m_steps[i].queues;
        // Named lambda and task: GCC 12 destroys temporaries of a co_await expression twice.
        // Handed to the step, not copied: a body may be a whole sheet's lines. A step that
        // fails other than by a rejection is reported with the request but for that body.
        const HttpRequest shell = request.withoutJsonBody();
        auto held = std::make_shared<HttpRequest>(std::move(request));
        auto call = [step, alive, held]() -> QCoro::Task<HttpRequest> {
            if (alive.expired())
                throw cancelledFailure(*held);
            return step->onRequest(std::move(*held));
        };
        try {
            auto turn = inTurn(queues ? &queues->request : nullptr, std::move(call));
            request = co_await std::move(turn);
        } catch (const RequestFailure &) {
            throw;
        } catch (...) {
            request = shell;
            stepFailure.emplace(request, FailureKind::Unknown, std::nullopt,
                                std::current_exception());
        }
        if (alive.expired())
            throw cancelledFailure(request);
        if (stepFailure)
            break;
    }

    std::optional<HttpResponse> response;
    if (!stepFailure) {
        try {
            response = co_await transfer(request, cancelToken);
        } catch (const RequestFailure &failure) {
            stepFailure = failure;
        }
        if (alive.expired())
            throw stepFailure.value_or(cancelledFailure(request));
    }
    if (stepFailure) {
        // Kept in a named value: GCC 12 frees the operand of `throw co_await` twice.
        RequestFailure mapped = co_await runErrorSteps(std::move(*stepFailure));
        throw mapped;
    }

    // The steps share one answer and one request, held by each step's call so they outlive a
    // step still running when this frame is gone. A large answer is never copied here.
    const auto answer = std::make_shared<HttpResponse>(std::move(*response));
    response.reset();
    const auto sent = std::make_shared<const HttpRequest>(std::move(request));
    // A body written on the pool is let go there too, whichever copy of the request goes last.
    if (flagOf(*sent, kEncodeOnPoolFlag))
        poolReleased = sent;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        Interceptor *step = m_steps[i].interceptor.get();
        const std::shared_ptr<PhaseQueues> queues = m_steps[i].queues;
        auto call = [step, alive, sent, answer]() -> QCoro::Task<> {
            if (alive.expired())
                throw cancelledFailure(*sent);
            return step->onResponse(*answer, *sent);
        };
        try {
            auto turn = inTurn(queues ? &queues->response : nullptr, std::move(call));
            co_await std::move(turn);
        } catch (const RequestFailure &) {
            throw;
        } catch (...) {
            stepFailure.emplace(*sent, FailureKind::Unknown, *answer, std::current_exception());
        }
        if (alive.expired())
            throw cancelledFailure(*sent);
        if (stepFailure) {
            RequestFailure mapped = co_await runErrorSteps(std::move(*stepFailure));
            throw mapped;
        }
    }
    co_return std::move(*answer);
}

QCoro::Task<RequestFailure> HttpConnection::runErrorSteps(RequestFailure failure)
{
    const std::weak_ptr<bool> alive = m_alive;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        Interceptor *step = m_steps[i].interceptor.get();
        const std::shared_ptr<PhaseQueues> queues = m_steps[i].queues;
        auto call = [step, alive, failure]() -> QCoro::Task<RequestFailure> {
            if (alive.expired())
                return passOn(failure);
            return step->onError(failure);
        };
        auto turn = inTurn(queues ? &queues->error : nullptr, std::move(call));
        failure = co_await std::move(turn);
        if (alive.expired())
            break;
    }
    co_return failure;
}

QCoro::Task<HttpResponse> HttpConnection::transfer(const HttpRequest &request,
                                                   std::optional<CancelToken> cancelToken)
{
    if (cancelToken && cancelToken->isCancelled())
        throw cancelledFailure(request);
    const std::shared_ptr<FifoSerializer> decodeQueue = m_decodeQueue;

    QNetworkRequest networkRequest(request.url());
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it)
        networkRequest.setRawHeader(it.key(), it.value());

    std::optional<QByteArray> payload;
    if (request.multipart)
        payload = request.multipart->encode();
    else if (request.urlEncoded)
        payload = request.urlEncoded->encode();
    else if (request.body && flagOf(request, kEncodeOnPoolFlag)) {
        // The request stays the caller's and unchanged while the pool reads it. The connection
        // may go meanwhile: nothing of it is touched then.
        const std::weak_ptr<bool> alive = m_alive;
        auto writing = runInThreadPool([&request] { return json::dump(*request.body); });
        payload = co_await std::move(writing);
        if (alive.expired() || (cancelToken && cancelToken->isCancelled()))
            throw cancelledFailure(request);
    } else if (request.body)
        payload = json::dump(*request.body);
    QNetworkAccessManager &manager = m_network->manager();
    InFlightReply reply(
        *m_network, payload ? manager.sendCustomRequest(networkRequest, request.method, *payload)
                            : manager.sendCustomRequest(networkRequest, request.method));
    QNetworkReply *raw = reply.get();

    // Time-outs and cancelling both surface as an abort; keep our own reason for it. So does
    // a body past its kind's limit, refused before it is all held in memory.
    std::optional<FailureKind> abortReason;
    bool tooLarge = false;
    auto abortFor = [&abortReason, &tooLarge, &reply](FailureKind kind) {
        if (abortReason || tooLarge)
            return;
        abortReason = kind;
        reply.abortLater();
    };
    const Json &bytesFlag = json::member(request.extra, kResponseBytesFlag);
    const bool wantsBytes = bytesFlag.is_boolean() && bytesFlag.get<bool>();
    const Json &largeFlag = json::member(request.extra, kLargeAnswerFlag);
    const bool largeAnswer = largeFlag.is_boolean() && largeFlag.get<bool>();
    const qint64 bodyLimit = wantsBytes || largeAnswer ? kDocumentBodyLimit : kAnswerBodyLimit;
    const Json &poolFlag = json::member(request.extra, kDecodeOnPoolFlag);
    const bool decodeOnPool = poolFlag.is_boolean() && poolFlag.get<bool>();
    auto refuseLarge = [&] {
        const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
        if (raw->bytesAvailable() <= bodyLimit && declared.toLongLong() <= bodyLimit)
            return;
        if (abortReason || tooLarge)
            return;
        tooLarge = true;
        reply.abortLater();
    };

    std::chrono::milliseconds receiveTimeout = kReceiveTimeout;
    if (const Json &waitFlag = json::member(request.extra, kReceiveTimeoutMsFlag);
        waitFlag.is_number_integer() && waitFlag.get<std::int64_t>() > 0)
        receiveTimeout = std::chrono::milliseconds(waitFlag.get<std::int64_t>());

    auto connectTimer = m_clock.createTimer();
    auto sendTimer = m_clock.createTimer();
    auto receiveTimer = m_clock.createTimer();
    bool sendStarted = false;
    bool requestSent = false;
    connectTimer->start(kConnectTimeout, false,
                        [&abortFor] { abortFor(FailureKind::ConnectionTimeout); });

    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [&](qint64 sent, qint64) {
        if (sent <= 0 || sendStarted || requestSent)
            return;
        sendStarted = true;
        connectTimer->stop();
        sendTimer->start(kSendTimeout, false, [&abortFor] { abortFor(FailureKind::SendTimeout); });
    });
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [&] {
        requestSent = true;
        connectTimer->stop();
        sendTimer->stop();
        receiveTimer->start(receiveTimeout, false,
                            [&abortFor] { abortFor(FailureKind::ReceiveTimeout); });
    });
    auto answerArriving = [&] {
        connectTimer->stop();
        sendTimer->stop();
        receiveTimer->start(receiveTimeout, false,
                            [&abortFor] { abortFor(FailureKind::ReceiveTimeout); });
        refuseLarge();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, answerArriving);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, answerArriving);

    int cancelSubscription = -1;
    if (cancelToken) {
        cancelSubscription =
            cancelToken->subscribe([&abortFor] { abortFor(FailureKind::Cancelled); });
    }

    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished();

    if (cancelToken)
        cancelToken->unsubscribe(cancelSubscription);
    // The handlers above point into this frame; nothing may reach them after this.
    QObject::disconnect(raw, nullptr, raw, nullptr);
    connectTimer.reset();
    sendTimer.reset();
    receiveTimer.reset();

    if (reply.ownerGone())
        throw cancelledFailure(request);
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool succeeded = status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
    // Also a body that arrived whole before any signal could refuse it.
    if (tooLarge || raw->bytesAvailable() > bodyLimit) {
        const QString message =
            QStringLiteral("The server's answer is larger than %1 MB and was not read.")
                .arg(bodyLimit / (1024 * 1024));
        if (!status.isValid() || succeeded)
            throw FormatException(message);
        // A refusal keeps its status for the error steps; its body is unknown.
        HttpResponse response;
        response.statusCode = status.toInt();
        for (const auto &[name, value] : raw->rawHeaderPairs())
            response.headers.insert(name.toLower(), value);
        throw RequestFailure(request, FailureKind::BadResponse, std::move(response), nullptr,
                             message);
    }
    // A reply that finished before our abort reached it keeps its own outcome.
    if (abortReason && reply.endedByAbort()) {
        const QString message = *abortReason == FailureKind::Cancelled
                                    ? QStringLiteral("The request was cancelled.")
                                    : QStringLiteral("The request timed out.");
        throw RequestFailure(request, *abortReason, std::nullopt, nullptr, message);
    }

    if (status.isValid()) {
        HttpResponse response;
        response.statusCode = status.toInt();
        for (const auto &[name, value] : raw->rawHeaderPairs())
            response.headers.insert(name.toLower(), value);
        const QByteArray bytes = raw->readAll();
        // A document (an invoice PDF) is handed over untouched; failures still decode.
        if (wantsBytes && succeeded) {
            response.bytes = bytes;
        } else {
            // Nothing of the reply or the connection is touched once the decoding has been
            // awaited: both may be gone by then.
            auto decoding = decodeInTurn(decodeQueue, bytes, response.headers.value("content-type"),
                                         decodeOnPool);
            DecodedBody decoded = co_await std::move(decoding);
            if (decoded.unreadable && succeeded)
                throw FormatException(
                    QStringLiteral(
                        "The server's answer is nested deeper than %1 levels and was not read.")
                        .arg(json::kMaxNesting));
            response.body = std::move(decoded.body);
        }
        if (!succeeded) {
            const QString message =
                QStringLiteral("The server answered with status %1.").arg(response.statusCode);
            throw RequestFailure(request, FailureKind::BadResponse, std::move(response), nullptr,
                                 message);
        }
        co_return response;
    }

    const QNetworkReply::NetworkError error = raw->error();
    const QString errorText = raw->errorString();
    if (error == QNetworkReply::SslHandshakeFailedError)
        throw RequestFailure(request, FailureKind::BadCertificate, std::nullopt, nullptr,
                             errorText);
    if (isSocketError(error)) {
        RequestFailure failure(request, FailureKind::ConnectionError, std::nullopt,
                               std::make_exception_ptr(SocketFailure(errorText)), errorText);
        if (error == QNetworkReply::ConnectionRefusedError ||
            error == QNetworkReply::HostNotFoundError)
            throw failure.markedNeverSent();
        throw failure;
    }
    if (error == QNetworkReply::OperationCanceledError)
        throw cancelledFailure(request);
    throw RequestFailure(request, FailureKind::Unknown, std::nullopt, nullptr, errorText);
}

} // namespace kelvra
