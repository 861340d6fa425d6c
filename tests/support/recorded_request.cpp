#include "support/recorded_request.h"

#include <stdexcept>

namespace kelvra::test {

Json RecordedRequest::json() const
{
    if (body.isEmpty())
        return nullptr;
    Json parsed = json::parse(body);
    if (parsed.is_discarded()) {
        throw std::invalid_argument("request body is not JSON: " + body.left(200).toStdString());
    }
    return parsed;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    return headers.value(name.toLower());
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return headers.contains(name.toLower());
}

QString RecordedRequest::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace kelvra::test
