#pragma once
// What travels through a connection: the request as sent, the answer as received, and the
// failure a caller gets when a request does not succeed.

#include "data/api/multipart_form.h"
#include "data/api/url_encoded_form.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <exception>
#include <optional>
#include <string>

namespace kelvra {

// Header names are kept in lower case, so a per-request header replaces a default one
// whatever its spelling.
using HttpHeaders = QMap<QByteArray, QByteArray>;

struct HttpRequest {
    QByteArray method; // upper case
    QUrl baseUrl;
    QString path; // relative to baseUrl, or an absolute URL used unchanged
    QList<QPair<QString, QString>> queryParameters;
    HttpHeaders headers;
    std::optional<Json> body; // sent as JSON
    // Sent instead of `body`, under its own multipart content type.
    std::optional<MultipartForm> multipart;
    // Sent instead of `body`, as application/x-www-form-urlencoded.
    std::optional<UrlEncodedForm> urlEncoded;
    Json extra = Json::object(); // per-request flags read by interceptors

    QUrl url() const;
    // A copy but for the JSON body, which may be a whole sheet's lines: for a failure raised
    // where the body is not at hand, or is not worth copying.
    HttpRequest withoutJsonBody() const
    {
        HttpRequest copy;
        copy.method = method;
        copy.baseUrl = baseUrl;
        copy.path = path;
        copy.queryParameters = queryParameters;
        copy.headers = headers;
        copy.multipart = multipart;
        copy.urlEncoded = urlEncoded;
        copy.extra = extra;
        return copy;
    }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    void setHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.insert(name.toLower(), value);
    }
};

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    // Decoded JSON when the answer declares a JSON content type, else the text as a string.
    Json body;
    // The answer's bytes unchanged, instead of `body`, when the request asked for them
    // (kResponseBytesFlag set true in the request's extra flags).
    QByteArray bytes = {};
};

inline constexpr const char *kResponseBytesFlag = "response_bytes";

enum class FailureKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancelled,
    ConnectionError,
    Unknown,
    TransformTimeout,
};

// The kind's name as logs print it: "connectionTimeout", "badResponse", "cancelled", ...
QString failureKindName(FailureKind kind);

// Marks a transfer that failed below HTTP (reset, refused, unreachable).
class SocketFailure : public std::exception {
public:
    explicit SocketFailure(QString detail)
        : m_detail(std::move(detail))
    {}
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return "socket failure"; }

private:
    QString m_detail;
};

class RequestFailure : public std::exception {
public:
    RequestFailure(HttpRequest request, FailureKind kind,
                   std::optional<HttpResponse> response = std::nullopt,
                   std::exception_ptr error = nullptr,
                   std::optional<QString> message = std::nullopt, QString stackTrace = {})
        : m_request(std::move(request))
        , m_response(std::move(response))
        , m_kind(kind)
        , m_error(std::move(error))
        , m_message(std::move(message))
        , m_stackTrace(std::move(stackTrace))
        , m_what(m_message.value_or(QStringLiteral("request failed")).toStdString())
    {}

    const HttpRequest &request() const { return m_request; }
    const std::optional<HttpResponse> &response() const { return m_response; }
    // The answer's HTTP status; none when no answer arrived. Decisions read this, never the
    // failure's text.
    std::optional<int> status() const
    {
        return m_response ? std::optional<int>(m_response->statusCode) : std::nullopt;
    }
    FailureKind kind() const { return m_kind; }
    std::exception_ptr error() const { return m_error; }
    const std::optional<QString> &message() const { return m_message; }
    const QString &stackTrace() const { return m_stackTrace; }
    // True when the request surely never reached a server: the connection was refused or
    // the host name did not resolve. A reset or a drop is not counted.
    bool neverSent() const { return m_neverSent; }
    RequestFailure markedNeverSent() const
    {
        RequestFailure copy = *this;
        copy.m_neverSent = true;
        return copy;
    }

    // Same request, response, kind and trace; a new underlying error and message.
    RequestFailure withError(std::exception_ptr error, std::optional<QString> message) const
    {
        RequestFailure next(m_request, m_kind, m_response, std::move(error), std::move(message),
                            m_stackTrace);
        next.m_neverSent = m_neverSent;
        return next;
    }

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
    FailureKind m_kind;
    std::exception_ptr m_error;
    std::optional<QString> m_message;
    QString m_stackTrace;
    std::string m_what;
    bool m_neverSent = false;
};

// The HTTP status any failure carries: a RequestFailure's answer (or that of the failure it
// wraps), or the error family's status code (NetworkException, ApiException) for a failure
// unwrapped on its way up. None for anything else and for a null pointer.
std::optional<int> failureStatus(std::exception_ptr error);

// What a failure says for itself, before its text is looked at: an application error under
// it, its own message, else the answer body's "message" or "error"; none when it says nothing.
std::optional<QString> requestFailureMessage(const RequestFailure &failure);

} // namespace kelvra
