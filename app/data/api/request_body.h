#pragma once
// What a write sends: nothing, JSON (a map or a list), a multipart form or a URL-encoded form.
// Converts from each, so callers pass a Json or a form straight to ApiClient.

#include "data/api/multipart_form.h"
#include "data/api/url_encoded_form.h"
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
    RequestBody(UrlEncodedForm form)
        : m_urlEncoded(std::move(form))
    {}

    const std::optional<Json> &json() const { return m_json; }
    // The JSON moved out, for the request that sends it.
    std::optional<Json> takeJson() { return std::exchange(m_json, std::nullopt); }
    const std::optional<MultipartForm> &form() const { return m_form; }
    const std::optional<UrlEncodedForm> &urlEncoded() const { return m_urlEncoded; }

private:
    std::optional<Json> m_json;
    std::optional<MultipartForm> m_form;
    std::optional<UrlEncodedForm> m_urlEncoded;
};

} // namespace kelvra
