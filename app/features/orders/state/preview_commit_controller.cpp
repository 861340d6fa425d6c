#include "features/orders/state/preview_commit_controller.h"

#include "data/api/pending_writes.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {

bool isDefiniteCommitRefusal(std::exception_ptr error)
{
    if (isValidationRefusal(error))
        return true;
    if (isUncertainOutcome(error))
        return false;
    return writeOutcome(error) == WriteOutcome::refused;
}

bool isValidationRefusal(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ValidationException &) {
        return true;
    } catch (const RequestFailure &failure) {
        if (failure.status())
            return *failure.status() == 422;
        return isValidationRefusal(failure.error());
    } catch (const AppException &app) {
        return isValidationRefusal(app.cause());
    } catch (...) {
    }
    return false;
}

QString correctionFailureText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (failure.error()) {
            try {
                std::rethrow_exception(failure.error());
            } catch (const AppException &) {
                return describe(failure.error());
            } catch (...) {
            }
        }
    } catch (...) {
    }
    return describe(error);
}

PreviewCommitController::PreviewCommitController(PreviewCall onPreview, CommitCall onCommit,
                                                 std::vector<std::string> requiredPreviewObjects,
                                                 ReadPreview readPreview, QObject *parent)
    : QObject(parent)
    , m_onPreview(std::move(onPreview))
    , m_onCommit(std::move(onCommit))
    , m_requiredPreviewObjects(std::move(requiredPreviewObjects))
    , m_readPreview(std::move(readPreview))
    , m_idempotencyKey(newIdempotencyKey())
{}

PreviewCommitController::~PreviewCommitController() = default;

PreviewCommitController::Stage PreviewCommitController::stage() const
{
    if (m_outcomeUncertain)
        return m_submitting ? Stage::committing : Stage::uncertain;
    if (m_submitting)
        return Stage::previewing;
    return hasPreview() ? Stage::reviewed : Stage::editing;
}

void PreviewCommitController::invalidate()
{
    if (m_outcomeUncertain || m_closed)
        return;
    const bool had = m_preview || m_previewedPayload || m_error;
    m_preview.reset();
    m_previewedPayload.reset();
    m_error.reset();
    if (had)
        Q_EMIT changed();
}

void PreviewCommitController::showError(const QString &message)
{
    if (m_closed)
        return;
    m_error = message;
    Q_EMIT changed();
}

std::optional<QString> PreviewCommitController::previewShapeError(const Json &answer) const
{
    const Json &token = json::member(answer, "preview_token");
    bool complete = token.is_string() && !token.get<std::string>().empty();
    for (const std::string &key : m_requiredPreviewObjects)
        complete = complete && json::member(answer, key).is_object();
    if (complete)
        return std::nullopt;
    return u"The server's preview is incomplete. Review the changes again."_s;
}

QCoro::Task<> PreviewCommitController::review(Json payload)
{
    if (m_submitting || m_outcomeUncertain || m_closed)
        co_return;
    QPointer<PreviewCommitController> self(this);
    m_submitting = true;
    m_error.reset();
    Q_EMIT changed();
    // The call is copied into this frame: the caller's function may go while it runs.
    const PreviewCall call = m_onPreview;
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        auto previewing = call(payload);
        answer = co_await std::move(previewing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closed)
        co_return;
    m_submitting = false;
    if (failure) {
        m_error = correctionFailureText(failure);
    } else if (const std::optional<QString> refused = previewShapeError(*answer)) {
        m_error = *refused;
    } else {
        CorrectionPreview read = m_readPreview ? m_readPreview(*answer) : CorrectionPreview{};
        read.token = json::toQString(json::member(*answer, "preview_token"));
        m_preview = std::move(read);
        m_previewedPayload = std::move(payload);
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<Json>> PreviewCommitController::confirm()
{
    if (m_submitting || m_closed || !hasPreview())
        co_return std::nullopt;
    QPointer<PreviewCommitController> self(this);
    m_submitting = true;
    m_outcomeUncertain = true;
    m_error.reset();
    Q_EMIT changed();
    const CommitCall call = m_onCommit;
    const Json payload = *m_previewedPayload;
    const QString token = m_preview->token;
    const QString key = m_idempotencyKey;
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        auto committing = call(payload, token, key);
        answer = co_await std::move(committing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closed)
        co_return std::nullopt;
    m_submitting = false;
    if (!failure) {
        m_outcomeUncertain = false;
        Q_EMIT changed();
        co_return answer;
    }
    m_error = correctionFailureText(failure);
    if (isDefiniteCommitRefusal(failure)) {
        m_outcomeUncertain = false;
        m_preview.reset();
        m_previewedPayload.reset();
    }
    Q_EMIT changed();
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_preview_commit_controller.cpp"
