#pragma once
// The application's error family. Every failure shown to a user travels as one of these,
// carrying a sentence that can be shown as it is and a stable code.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvra {

// An answer or stored value of the wrong shape. Not an AppException: its text is for the
// log, and screens show a generic sentence instead.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class AppException : public std::exception {
public:
    explicit AppException(QString message, std::optional<QString> code = std::nullopt,
                          std::exception_ptr cause = nullptr);
    ~AppException() override;

    const QString &message() const { return m_message; }
    const std::optional<QString> &code() const { return m_code; }
    std::exception_ptr cause() const { return m_cause; }

    // "AppException: <message> (code: <code or null>)"
    QString toString() const;
    const char *what() const noexcept override;

private:
    QString m_message;
    std::optional<QString> m_code;
    std::exception_ptr m_cause;
    std::string m_what;
};

class NetworkException : public AppException {
public:
    using AppException::AppException;
    // The HTTP status, when an answer arrived, so callers can tell a rejected request.
    NetworkException(QString message, std::optional<QString> code, std::exception_ptr cause,
                     std::optional<int> statusCode)
        : AppException(std::move(message), std::move(code), std::move(cause))
        , m_statusCode(statusCode)
    {}

    const std::optional<int> &statusCode() const { return m_statusCode; }

private:
    std::optional<int> m_statusCode;
};

class NoInternetException : public NetworkException {
public:
    using NetworkException::NetworkException;
};

class TimeoutException : public NetworkException {
public:
    using NetworkException::NetworkException;
};

class ServerException : public NetworkException {
public:
    using NetworkException::NetworkException;
};

class CacheException : public AppException {
public:
    using AppException::AppException;
};

class ApiException : public AppException {
public:
    // Field name to the server's list of messages for it, in the server's order.
    using FieldErrors = Json;

    explicit ApiException(QString message, std::optional<QString> code = std::nullopt,
                          std::exception_ptr cause = nullptr,
                          std::optional<int> statusCode = std::nullopt,
                          std::optional<FieldErrors> errors = std::nullopt);

    const std::optional<int> &statusCode() const { return m_statusCode; }
    const std::optional<FieldErrors> &errors() const { return m_errors; }

private:
    std::optional<int> m_statusCode;
    std::optional<FieldErrors> m_errors;
};

class UnauthorizedException : public ApiException {
public:
    using ApiException::ApiException;
};

class ForbiddenException : public ApiException {
public:
    using ApiException::ApiException;
};

class NotFoundException : public ApiException {
public:
    using ApiException::ApiException;
};

class ValidationException : public ApiException {
public:
    using ApiException::ApiException;
};

class RateLimitException : public ApiException {
public:
    using ApiException::ApiException;
};

// Text form of any caught failure, for the log and for the rule tables that read it: an
// AppException gives its toString(), a FormatException "FormatException: " + its message,
// another std::exception its what(), anything else "Unknown error". A null pointer gives an
// empty text. A screen words a failure with failureSentence (data/api/failure_sentence.h).
QString describe(std::exception_ptr error);

// describe() with "Exception: " before a plain failure's text: the wording the screens and
// stored errors that show a failure's kind have always had. Nothing strips it.
QString failureTextForm(std::exception_ptr error);

// How userMessage() words a failure. The defaults give the sentence a screen shows; the
// other choices keep the wording some texts have always had.
struct MessageForm {
    // The error family by its message; false gives its what() ("AppException: ... (code:
    // ...)") like any other std::exception.
    bool familyMessage = true;
    // The first "Exception: " removed wherever it stands: a plain failure's text form
    // wrapped into another message.
    bool dropInnerPrefix = false;
    // The text of a thrown value that is no std::exception.
    QString unknown = QStringLiteral("Unknown error");
};

// The one sentence of a caught failure, below the request layer: the AppException's (or
// FormatException's) message, another std::exception's what(), else `form.unknown`. A null
// pointer gives an empty text. A request failure's own message and the rule tables by
// status are in data/api/failure_sentence.h.
QString userMessage(std::exception_ptr error, const MessageForm &form = {});

// `text` with its first "Exception: " removed.
QString withoutExceptionPrefix(QString text);

} // namespace kelvra
