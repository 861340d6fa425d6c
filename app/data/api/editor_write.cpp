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

// The messages of `failure`, else of the failure it wraps (a request failure's error, an
// application error's cause), a few levels down.
void editorWriteRead(std::exception_ptr failure, QList<FieldMessage> &out, int depth)
{
    if (!failure || depth > 4)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.status() == std::optional<int>(422))
            editorWriteReadErrors(json::member(request.response()->body, "errors"), out);
        if (out.isEmpty())
            editorWriteRead(request.error(), out, depth + 1);
    } catch (const ApiException &api) {
        if (api.errors() && (dynamic_cast<const ValidationException *>(&api) ||
                             api.statusCode() == std::optional<int>(422)))
            editorWriteReadErrors(*api.errors(), out);
        if (out.isEmpty())
            editorWriteRead(api.cause(), out, depth + 1);
    } catch (const AppException &app) {
        editorWriteRead(app.cause(), out, depth + 1);
    } catch (...) {
    }
}

} // namespace

QList<FieldMessage> refusalFieldMessages(std::exception_ptr failure)
{
    QList<FieldMessage> out;
    editorWriteRead(failure, out, 0);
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
