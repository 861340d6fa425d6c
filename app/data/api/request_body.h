#pragma once
// What a write sends: nothing, JSON (a map or a list) or a multipart form. Converts from
// either, so callers pass a Json or a MultipartForm straight to ApiClient.

#include "data/api/multipart_form.h"
#include "foundation/utils/json.h"

#include <optional>
#include <utility>

namespace kelvra {

class RequestBody {
public:
    RequestBody() = default;
    RequestBody(std::nullopt_t) {}
    RequestBody(Json json)
        : m_json(std::move(json))
    {}
    RequestBody(std::optional<Json> json)
        : m_json(std::move(json))
    {}
    RequestBody(MultipartForm form)
        : m_form(std::move(form))
    {}

    const std::optional<Json> &json() const { return m_json; }
    const std::optional<MultipartForm> &form() const { return m_form; }

private:
    std::optional<Json> m_json;
    std::optional<MultipartForm> m_form;
};

} // namespace kelvra
