#pragma once
// Per-request options: headers that add to or replace the defaults, flags for the
// interceptors, and a content type.

#include "core/utils/json.h"
#include "data/api/request_failure.h"

#include <QtCore/QByteArray>

#include <optional>

namespace kelvra {

struct RequestOptions {
    HttpHeaders headers; // any spelling; compared without case
    Json extra = Json::object();
    std::optional<QByteArray> contentType;
};

} // namespace kelvra
