#pragma once
// The preview-then-commit flow of the order corrections (item adjustment, delivery address):
// the server prices a payload first, and only an explicit confirmation commits exactly the
// previewed payload with the preview's token and one idempotency key made per opening.
// A commit whose outcome is unknown (no answer, a time-out, a 5xx, an unreadable answer)
// locks the flow on a retry of the very same request; only a definite answer frees it.
//
//   PreviewCommitController(onPreview, onCommit, requiredPreviewObjects, readPreview, parent)
//   review(payload)   asks for the preview (ignored while a request runs or locked)
//   confirm()         commits the previewed payload; the commit answer on success
//   invalidate()      an edit: drops the preview (never while the outcome is uncertain)
//   close()           the dialog went: answers that arrive later change nothing
//
// Every change of state emits changed(). The preview answer is read once, when it passes
// its shape check, into what the dialog shows; the controller keeps that and the token.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvra {

// One label and amount of a correction's preview.
struct CorrectionPreviewRow {
    QString label;
    QString amount;
    bool emphasize = false;

    bool operator==(const CorrectionPreviewRow &) const = default;
};

// A correction's preview as the dialog shows it: the token its commit carries, the rows and
// a note under them.
struct CorrectionPreview {
    QString token;
    QList<CorrectionPreviewRow> rows;
    std::optional<QString> note;

    bool operator==(const CorrectionPreview &) const = default;
};

// A refusal that returns a correction to editing: a 422, as a ValidationException, its status
// or the cause under a request failure.
bool isValidationRefusal(std::exception_ptr error);

// A definite answer that did not commit: the server read the write and refused it (a 4xx, a
// validation refusal), so nothing happened and it may be edited and sent afresh. 408 and 429
// say "not now", not "no"; an uncertain outcome is never a refusal.
bool isDefiniteCommitRefusal(std::exception_ptr error);

// The text a correction dialog shows for a failure: the application error under a request
// failure when there is one, else the failure itself (describe()).
QString correctionFailureText(std::exception_ptr error);

class PreviewCommitController : public QObject {
    Q_OBJECT
public:
    using PreviewCall = std::function<QCoro::Task<Json>(Json payload)>;
    using CommitCall = std::function<QCoro::Task<Json>(Json payload, QString previewToken,
                                                       QString idempotencyKey)>;

    // The rows and note of a preview answer that passed its shape check.
    using ReadPreview = std::function<CorrectionPreview(const Json &answer)>;

    enum class Stage { editing, previewing, reviewed, committing, uncertain };

    // `requiredPreviewObjects`: members a preview answer must carry as objects besides its
    // "preview_token"; an answer without them is refused like a failed preview, so no figure
    // is ever shown as 0.00 because the server left it out. Without `readPreview` a preview
    // holds its token only.
    PreviewCommitController(PreviewCall onPreview, CommitCall onCommit,
                            std::vector<std::string> requiredPreviewObjects = {},
                            ReadPreview readPreview = {}, QObject *parent = nullptr);
    ~PreviewCommitController() override;

    const QString &idempotencyKey() const { return m_idempotencyKey; }
    const std::optional<CorrectionPreview> &preview() const { return m_preview; }
    const std::optional<Json> &previewedPayload() const { return m_previewedPayload; }
    const std::optional<QString> &error() const { return m_error; }
    bool isSubmitting() const { return m_submitting; }
    bool isOutcomeUncertain() const { return m_outcomeUncertain; }
    // Inputs, Cancel and dismissal are locked.
    bool isLocked() const { return m_submitting || m_outcomeUncertain; }
    bool hasPreview() const { return m_preview.has_value() && m_previewedPayload.has_value(); }
    Stage stage() const;

    void invalidate();
    // A message of the form itself (nothing sent), shown in the error line.
    void showError(const QString &message);

    QCoro::Task<> review(Json payload);
    QCoro::Task<std::optional<Json>> confirm();
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> previewShapeError(const Json &answer) const;

    PreviewCall m_onPreview;
    CommitCall m_onCommit;
    std::vector<std::string> m_requiredPreviewObjects;
    ReadPreview m_readPreview;
    QString m_idempotencyKey;
    std::optional<CorrectionPreview> m_preview;
    std::optional<Json> m_previewedPayload;
    std::optional<QString> m_error;
    bool m_submitting = false;
    bool m_outcomeUncertain = false;
    bool m_closed = false;
};

} // namespace kelvra
