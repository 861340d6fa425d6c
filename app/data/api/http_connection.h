#pragma once
// One configured HTTP client per backend: a base URL, default headers, the three time-outs
// and an ordered chain of interceptors. Redirects are never followed and certificate errors
// are never ignored.

#include "data/api/cancel_token.h"
#include "data/api/interceptor.h"
#include "data/api/request_failure.h"
#include "foundation/utils/async/fifo_serializer.h"

#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

// A request's wait for its answer, in milliseconds, instead of kReceiveTimeout (a slow
// extraction on the server); set in the request's extra flags.
inline constexpr const char *kReceiveTimeoutMsFlag = "receive_timeout_ms";

// A request whose answers come many at once (the pages of a long list, a few in flight) has
// every body decoded on the thread pool, also one under kDecodeInlineBytes; set true in the
// request's extra flags.
inline constexpr const char *kDecodeOnPoolFlag = "decode_on_pool";

// A JSON answer that may be as large as a document (a whole sheet's preview): it is held up
// to kDocumentBodyLimit instead of kAnswerBodyLimit; set true in the request's extra flags.
inline constexpr const char *kLargeAnswerFlag = "large_answer";

// A request whose JSON body may be very large (a count of a whole sheet): the body is written
// on the thread pool; set true in the request's extra flags. Steps that read the body (the
// inventory retry step's fingerprint) do so on the pool too.
inline constexpr const char *kEncodeOnPoolFlag = "encode_on_pool";

class Clock;
class NetworkAccess;

class HttpConnection {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{60'000};
    static constexpr std::chrono::milliseconds kSendTimeout{60'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{60'000};

    // The largest body each kind of answer may have; a larger one fails as unreadable while it
    // arrives, before it is held or decoded. The largest real answers (a page of the catalogue,
    // a report) stay under 1 MB; documents (invoice PDFs, exports) under a few MB.
    static constexpr qint64 kAnswerBodyLimit = 16 * 1024 * 1024;
    static constexpr qint64 kDocumentBodyLimit = 64 * 1024 * 1024;
    // Bodies up to this size decode on the calling thread (unless kDecodeOnPoolFlag); larger
    // ones on the thread pool.
    static constexpr qsizetype kDecodeInlineBytes = 64 * 1024;

    explicit HttpConnection(QUrl baseUrl, Clock &clock);
    ~HttpConnection();
    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    const QUrl &baseUrl() const { return m_baseUrl; }
    static HttpHeaders defaultHeaders();

    // Steps run in the order added; a serialising step gets its own queue per phase.
    void addInterceptor(std::unique_ptr<Interceptor> interceptor);

    // Completes with an answer of status 200 to 299; otherwise throws a RequestFailure, or a
    // FormatException for such an answer that cannot be read (too large, nested too deep).
    QCoro::Task<HttpResponse> send(HttpRequest request,
                                   std::optional<CancelToken> cancelToken = std::nullopt);

private:
    // `request` is the caller's, alive until the transfer ends.
    QCoro::Task<HttpResponse> transfer(const HttpRequest &request,
                                       std::optional<CancelToken> cancelToken);
    QCoro::Task<RequestFailure> runErrorSteps(RequestFailure failure);

    // Shared with the requests in flight, so a queue outlives a connection destroyed meanwhile.
    struct PhaseQueues {
        FifoSerializer request;
        FifoSerializer response;
        FifoSerializer error;
    };
    struct Step {
        std::unique_ptr<Interceptor> interceptor;
        std::shared_ptr<PhaseQueues> queues; // only for a serialising step
    };

    QUrl m_baseUrl;
    Clock &m_clock;
    std::unique_ptr<NetworkAccess> m_network;
    std::vector<Step> m_steps;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Answers decode one at a time in the order their replies finished; shared with the
    // requests in flight like the phase queues.
    std::shared_ptr<FifoSerializer> m_decodeQueue = std::make_shared<FifoSerializer>();
};

} // namespace kelvra
