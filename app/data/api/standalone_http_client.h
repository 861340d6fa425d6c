#pragma once
// A bare GET client for addresses outside the backends (the published release policy, the
// installer): no base address, no interceptors, no authentication headers. Redirects are
// followed by hand so that a step down from https to http is refused. Failures are
// RequestFailure values, as on the backend connections, so a cancel reads as kind Cancelled.

#include "data/api/cancel_token.h"
#include "data/api/request_failure.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace kelvra {

class Clock;
class NetworkAccess;

class StandaloneHttpClient {
public:
    struct Options {
        // Until the request is out; unset waits as long as the system does.
        std::optional<std::chrono::milliseconds> connectTimeout;
        // Quiet time allowed while waiting for the answer and between its chunks.
        std::optional<std::chrono::milliseconds> receiveTimeout;
        int maxRedirects = 10;
        // A 2xx body larger than this (announced or received) ends the transfer with a
        // BadResponse failure; unset takes any size.
        std::optional<qint64> maxBodyBytes;
    };
    // Bytes received so far and the announced size (0 or less when unknown).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit StandaloneHttpClient(Clock &clock);
    ~StandaloneHttpClient();
    StandaloneHttpClient(const StandaloneHttpClient &) = delete;
    StandaloneHttpClient &operator=(const StandaloneHttpClient &) = delete;

    // The body of a 2xx answer; any other status throws a RequestFailure of kind BadResponse.
    QCoro::Task<QByteArray> get(QUrl url, Options options,
                                std::optional<CancelToken> cancelToken = std::nullopt);

    // Streams a 2xx answer's body into `targetPath` as it arrives. The file appears under
    // that name only once the whole body is written; a failed or cancelled transfer leaves
    // no file there.
    QCoro::Task<> download(QUrl url, QString targetPath, Options options, Progress progress,
                           std::optional<CancelToken> cancelToken);

    // http to http, http to https and https to https; nothing else.
    static bool isRedirectAllowed(const QUrl &from, const QUrl &to);

private:
    QCoro::Task<QByteArray> transfer(QUrl url, Options options, QIODevice *sink, Progress progress,
                                     std::optional<CancelToken> cancelToken);

    Clock &m_clock;
    std::unique_ptr<NetworkAccess> m_network;
};

} // namespace kelvra
