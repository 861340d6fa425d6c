#pragma once
// The body of an answer that must have one: API classes whose callers read every answer
// refuse an empty one here, so a caller never mistakes "nothing" for a record.

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QString>

namespace kelvra {

// Throws ApiException "Empty answer from <path>" for no body or an empty text.
inline Json nonEmptyAnswerBody(HttpResponse response, const QString &path)
{
    const Json &body = response.body;
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        throw ApiException(QStringLiteral("Empty answer from ") + path);
    return std::move(response.body);
}

} // namespace kelvra
