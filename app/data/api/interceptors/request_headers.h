#pragma once
// The presence rules the session steps share. Header names are compared without case (the
// request keeps them in lower case).

#include "data/api/request_failure.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class RequestHeaders {
public:
    RequestHeaders() = delete;

    // No "Authorization" header, or one with an empty value.
    static bool authorizationMissing(const HttpRequest &request)
    {
        return request.header("Authorization").isEmpty();
    }
    // A stored value counts only when present and not empty.
    static bool counts(const std::optional<QString> &value) { return value && !value->isEmpty(); }
};

} // namespace kelvra
