#include "data/api/request_failure.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

namespace kelvra {

QUrl HttpRequest::url() const
{
    QUrl url(path);
    if (url.isRelative()) {
        QString base = baseUrl.toString();
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        const QString tail = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
        url = QUrl(base + tail);
    }
    if (!queryParameters.isEmpty()) {
        // QUrlQuery leaves "+" alone, which servers read as a blank: encode every value fully.
        QString query = url.query(QUrl::FullyEncoded);
        for (const auto &[key, value] : queryParameters) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        url.setQuery(query, QUrl::StrictMode);
    }
    return url;
}

std::optional<int> failureStatus(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (failure.response())
            return failure.status();
        if (failure.error())
            return failureStatus(failure.error());
    } catch (const NetworkException &network) {
        return network.statusCode();
    } catch (const ApiException &api) {
        return api.statusCode();
    } catch (...) {
    }
    return std::nullopt;
}

QString failureKindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::ConnectionTimeout:
        return QStringLiteral("connectionTimeout");
    case FailureKind::SendTimeout:
        return QStringLiteral("sendTimeout");
    case FailureKind::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case FailureKind::BadCertificate:
        return QStringLiteral("badCertificate");
    case FailureKind::BadResponse:
        return QStringLiteral("badResponse");
    case FailureKind::Cancelled:
        return QStringLiteral("cancelled");
    case FailureKind::ConnectionError:
        return QStringLiteral("connectionError");
    case FailureKind::Unknown:
        return QStringLiteral("unknown");
    case FailureKind::TransformTimeout:
        return QStringLiteral("transformTimeout");
    }
    return QStringLiteral("unknown");
}

std::optional<QString> requestFailureMessage(const RequestFailure &failure)
{
    if (failure.error()) {
        try {
            std::rethrow_exception(failure.error());
        } catch (const AppException &e) {
            return e.message();
        } catch (...) {
        }
    }
    if (failure.message() && !failure.message()->isEmpty())
        return *failure.message();
    if (failure.response() && failure.response()->body.is_object()) {
        const Json &body = failure.response()->body;
        for (const char *key : {"message", "error"}) {
            const Json &member = json::member(body, key);
            if (!member.is_null())
                return json::textOf(member);
        }
    }
    return std::nullopt;
}

} // namespace kelvra
