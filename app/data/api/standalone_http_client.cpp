#include "data/api/standalone_http_client.h"

#include "foundation/utils/clock.h"
#include "foundation/utils/network_access.h"

#include <QtCore/QSaveFile>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

namespace kelvra {

namespace {

HttpRequest describeRequest(const QUrl &url)
{
    HttpRequest request;
    request.method = "GET";
    request.path = url.toString();
    return request;
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

StandaloneHttpClient::StandaloneHttpClient(Clock &clock)
    : m_clock(clock)
    , m_network(std::make_unique<NetworkAccess>())
{}

// Replies still in flight are aborted with it; their waiters resume as cancelled.
StandaloneHttpClient::~StandaloneHttpClient() = default;

bool StandaloneHttpClient::isRedirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    if (toScheme != QLatin1String("https") && toScheme != QLatin1String("http"))
        return false;
    if (to.host().isEmpty())
        return false;
    return !(fromScheme == QLatin1String("https") && toScheme == QLatin1String("http"));
}

QCoro::Task<QByteArray> StandaloneHttpClient::get(QUrl url, Options options,
                                                  std::optional<CancelToken> cancelToken)
{
    co_return co_await transfer(std::move(url), options, nullptr, {}, std::move(cancelToken));
}

QCoro::Task<> StandaloneHttpClient::download(QUrl url, QString targetPath, Options options,
                                             Progress progress,
                                             std::optional<CancelToken> cancelToken)
{
    QSaveFile file(targetPath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        throw RequestFailure(
            describeRequest(url), FailureKind::Unknown, std::nullopt, nullptr,
            QStringLiteral("Cannot write %1: %2").arg(targetPath, file.errorString()));
    }
    // An exception leaves the file uncommitted, so QSaveFile drops what was written.
    co_await transfer(url, options, &file, std::move(progress), std::move(cancelToken));
    if (!file.commit()) {
        throw RequestFailure(
            describeRequest(url), FailureKind::Unknown, std::nullopt, nullptr,
            QStringLiteral("Cannot write %1: %2").arg(targetPath, file.errorString()));
    }
}

QCoro::Task<QByteArray> StandaloneHttpClient::transfer(QUrl url, Options options, QIODevice *sink,
                                                       Progress progress,
                                                       std::optional<CancelToken> cancelToken)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        throw RequestFailure(describeRequest(url), FailureKind::Unknown, std::nullopt, nullptr,
                             QStringLiteral("Only http and https addresses can be fetched."));
    }
    for (int hop = 0;; ++hop) {
        const HttpRequest described = describeRequest(url);
        if (cancelToken && cancelToken->isCancelled()) {
            throw RequestFailure(described, FailureKind::Cancelled, std::nullopt, nullptr,
                                 QStringLiteral("The request was cancelled."));
        }

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        InFlightReply reply(*m_network, m_network->manager().get(request));
        QNetworkReply *raw = reply.get();

        std::optional<FailureKind> abortReason;
        auto abortFor = [&abortReason, &reply](FailureKind kind) {
            if (abortReason)
                return;
            abortReason = kind;
            reply.abortLater();
        };
        auto connectTimer = m_clock.createTimer();
        auto receiveTimer = m_clock.createTimer();
        if (options.connectTimeout) {
            connectTimer->start(*options.connectTimeout, false,
                                [&abortFor] { abortFor(FailureKind::ConnectionTimeout); });
        } else if (options.receiveTimeout) {
            receiveTimer->start(*options.receiveTimeout, false,
                                [&abortFor] { abortFor(FailureKind::ReceiveTimeout); });
        }
        auto stillReceiving = [&] {
            connectTimer->stop();
            if (options.receiveTimeout) {
                receiveTimer->start(*options.receiveTimeout, false,
                                    [&abortFor] { abortFor(FailureKind::ReceiveTimeout); });
            }
        };
        auto statusNow = [raw] {
            return raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        };
        qint64 bodyBytes = 0;
        bool tooLarge = false;
        auto overLimit = [&](qint64 size) {
            if (!options.maxBodyBytes || size <= *options.maxBodyBytes || !isSuccess(statusNow()))
                return false;
            tooLarge = true;
            abortFor(FailureKind::BadResponse);
            return true;
        };
        QObject::connect(raw, &QNetworkReply::requestSent, raw, stillReceiving);
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] {
            stillReceiving();
            const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
            if (announced.isValid())
                overLimit(announced.toLongLong());
        });

        QByteArray body;
        bool writeFailed = false;
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [&] {
            stillReceiving();
            if (tooLarge)
                return;
            const QByteArray chunk = raw->readAll();
            bodyBytes += chunk.size();
            if (overLimit(bodyBytes))
                return;
            if (sink && isSuccess(statusNow())) {
                if (!writeFailed && sink->write(chunk) != chunk.size()) {
                    writeFailed = true;
                    abortFor(FailureKind::Unknown);
                }
            } else {
                body += chunk;
            }
        });
        if (progress) {
            QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                             [&progress, statusNow](qint64 received, qint64 total) {
                                 if (isSuccess(statusNow()))
                                     progress(received, total);
                             });
        }
        int cancelSubscription = -1;
        if (cancelToken) {
            cancelSubscription =
                cancelToken->subscribe([&abortFor] { abortFor(FailureKind::Cancelled); });
        }

        if (!raw->isFinished())
            co_await qCoro(raw).waitForFinished();

        if (cancelToken)
            cancelToken->unsubscribe(cancelSubscription);
        // The handlers above point into this frame; nothing may reach them after this hop.
        QObject::disconnect(raw, nullptr, raw, nullptr);
        connectTimer->stop();
        receiveTimer->stop();

        // Checked first: with the client gone, nothing of it may be touched again.
        if (reply.ownerGone()) {
            throw RequestFailure(described, FailureKind::Cancelled, std::nullopt, nullptr,
                                 QStringLiteral("The request was cancelled."));
        }
        if (writeFailed) {
            throw RequestFailure(
                described, FailureKind::Unknown, std::nullopt, nullptr,
                QStringLiteral("Cannot write the download: %1").arg(sink->errorString()));
        }
        if (tooLarge) {
            throw RequestFailure(
                described, FailureKind::BadResponse, std::nullopt, nullptr,
                QStringLiteral("The answer is larger than %1 bytes.").arg(*options.maxBodyBytes));
        }
        // A reply that finished before our abort reached it keeps its own outcome.
        if (abortReason && reply.endedByAbort()) {
            const QString message = *abortReason == FailureKind::Cancelled
                                        ? QStringLiteral("The request was cancelled.")
                                        : QStringLiteral("The request timed out.");
            throw RequestFailure(described, *abortReason, std::nullopt, nullptr, message);
        }

        const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusAttribute.isValid()) {
            const FailureKind kind = raw->error() == QNetworkReply::SslHandshakeFailedError
                                         ? FailureKind::BadCertificate
                                         : FailureKind::ConnectionError;
            throw RequestFailure(described, kind, std::nullopt, nullptr, raw->errorString());
        }
        const int status = statusAttribute.toInt();
        const QByteArray rest = raw->readAll();
        if (overLimit(bodyBytes + rest.size())) {
            throw RequestFailure(
                described, FailureKind::BadResponse, std::nullopt, nullptr,
                QStringLiteral("The answer is larger than %1 bytes.").arg(*options.maxBodyBytes));
        }
        if (sink && isSuccess(status)) {
            if (!rest.isEmpty() && sink->write(rest) != rest.size()) {
                throw RequestFailure(
                    described, FailureKind::Unknown, std::nullopt, nullptr,
                    QStringLiteral("Cannot write the download: %1").arg(sink->errorString()));
            }
        } else {
            body += rest;
        }

        HttpResponse response;
        response.statusCode = status;
        for (const auto &[name, value] : raw->rawHeaderPairs())
            response.headers.insert(name.toLower(), value);

        if (isRedirectStatus(status) && response.headers.contains("location")) {
            const QUrl next = url.resolved(QUrl::fromEncoded(response.headers.value("location")));
            if (!isRedirectAllowed(url, next)) {
                throw RequestFailure(described, FailureKind::BadResponse, std::move(response),
                                     nullptr,
                                     QStringLiteral("Refused a redirect from %1 to %2.")
                                         .arg(url.scheme(), next.scheme()));
            }
            if (hop >= options.maxRedirects) {
                throw RequestFailure(described, FailureKind::BadResponse, std::move(response),
                                     nullptr, QStringLiteral("Too many redirects."));
            }
            url = next;
            continue;
        }
        if (!isSuccess(status)) {
            response.body = QString::fromUtf8(body).toStdString();
            throw RequestFailure(described, FailureKind::BadResponse, std::move(response), nullptr,
                                 QStringLiteral("The server answered with status %1.").arg(status));
        }
        co_return body;
    }
}

} // namespace kelvra
