#include "data/api/editor_write.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {

namespace {

void editorWriteReadErrors(const Json &errors, QList<FieldMessage> &out)
{
    if (!errors.is_object())
        return;
    for (const auto &[field, value] : errors.items()) {
        const Json first = value.is_array() && !value.empty() ? value.front() : value;
        if (first.is_string())
            out.append({QString::fromStdString(field), json::toQString(first)});
    }
}

void editorWriteReadFamily(std::exception_ptr failure, QList<FieldMessage> &out)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &api) {
        if (api.errors() && (dynamic_cast<const ValidationException *>(&api) ||
                             api.statusCode() == std::optional<int>(422)))
            editorWriteReadErrors(*api.errors(), out);
    } catch (...) {
    }
}

} // namespace

QList<FieldMessage> refusalFieldMessages(std::exception_ptr failure)
{
    QList<FieldMessage> out;
    if (!failure)
        return out;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.status() == std::optional<int>(422))
            editorWriteReadErrors(json::member(request.response()->body, "errors"), out);
        if (out.isEmpty())
            editorWriteReadFamily(request.error(), out);
    } catch (...) {
        editorWriteReadFamily(failure, out);
    }
    return out;
}

EditorWriteKey::EditorWriteKey(NewKey newKey)
    : m_newKey(newKey ? std::move(newKey) : NewKey([] { return newIdempotencyKey(); }))
    , m_key(m_newKey)
{}

void EditorWriteKey::answered(const Json &body, std::exception_ptr failure)
{
    if (!failure) {
        m_key = RetryKey<Json>(m_newKey);
        return;
    }
    if (!keepsWriteKey(failure))
        m_key.refused(body);
}

} // namespace kelvra
