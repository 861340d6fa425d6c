#pragma once
// Per-request options: headers that add to or replace the defaults, flags for the
// interceptors, and a content type.

#include "data/api/request_failure.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>

#include <optional>
#include <utility>

namespace kelvra {

struct RequestOptions {
    // Not an aggregate on purpose: GCC 12 destroys an aggregate temporary with member
    // initialisers twice when it is built inside a co_await expression (`= {}` included).
    RequestOptions() {}
    RequestOptions(HttpHeaders headers, Json extra = Json::object(),
                   std::optional<QByteArray> contentType = std::nullopt)
        : headers(std::move(headers))
        , extra(std::move(extra))
        , contentType(std::move(contentType))
    {}

    HttpHeaders headers; // any spelling; compared without case
    Json extra = Json::object();
    std::optional<QByteArray> contentType;
};

} // namespace kelvra
