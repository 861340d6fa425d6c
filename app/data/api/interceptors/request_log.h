#pragma once
// The request log's entries as lines, pure so they can be checked directly. Values whose key
// names a secret are replaced by "[REDACTED]" in bodies, headers, query parameters and the
// URL: a key is split into words (snake_case, kebab-case, camelCase) and is secret when any
// word is one of the secret words ("reset_token", "accessToken", "X-Api-Key", but not
// "tokens" or "shipping").

#include "data/api/request_failure.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

class RequestLog {
public:
    RequestLog() = delete;

    static constexpr int kResponseBodyLines = 50;
    static QString marker() { return QStringLiteral("[REDACTED]"); }

    // "accessToken" -> {"access", "token"}; "X-Api-Key" -> {"x", "api", "key"}.
    static QStringList keyWords(const QString &key);
    static bool isSecretKey(const QString &key);

    // The same shape with every secret key's value (a nested object included) replaced;
    // `extraKeys` are secret too (request_log_flags.h).
    static Json redact(const Json &value, const QStringList &extraKeys = {});
    // A map or list as JSON indented by two blanks, anything else in its text form.
    static QStringList formatBody(const Json &value, const QStringList &extraKeys = {});
    // The first `maxLines` lines of formatBody, made without writing the rest: the answer of a
    // catalogue page is thousands of lines. `totalLines` gets the count formatBody would give.
    static QStringList formatBody(const Json &value, qsizetype maxLines, qsizetype &totalLines,
                                  const QStringList &extraKeys = {});
    static QStringList formatBody(const MultipartForm &form);

    // Base URL, path and query, with the values of secret query parameters and the request's
    // secret path segments (request_log_flags.h) replaced.
    static QString displayUrl(const HttpRequest &request);

    static QStringList requestEntry(const HttpRequest &request);
    // The time is `now` less the request's "startTime" (milliseconds since the epoch).
    static QStringList responseEntry(const HttpResponse &response, const HttpRequest &request,
                                     const QDateTime &now);
    static QStringList errorEntry(const RequestFailure &failure);
};

} // namespace kelvra
