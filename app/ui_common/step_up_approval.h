#pragma once
// Where a screen of any area asks for approval before a protected write: a manager's PIN or
// the person's own password turned into a short-lived elevated token. The sign-in feature
// registers its dialog here at start-up; without it every request answers nothing, so the
// caller makes no write.
//
//   auto approval = co_await showStepUpDialog(this, {"settings:write"}, message, container,
//                                             u"Manager approval"_s);
//   if (!approval)
//       co_return; // the user gave up: no write
//   RequestOptions options;
//   options.headers.insert("Authorization", "Bearer " + approval->token().toUtf8());

#include "data/models/step_up_result.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;

struct StepUpApprovalRequest {
    QStringList abilities;
    QString message;
    QString title;
    QString defaultReason;
};

// Opens the approval window-modal over `parent`: a result with a non-empty token, or nothing
// when the user cancelled or the window was taken down.
using StepUpApprovalShow = std::function<QCoro::Task<std::optional<StepUpResult>>(
    QWidget *parent, StepUpApprovalRequest request, ProviderContainer &container)>;

// Made at static-initialisation time by the file that builds the approval dialog.
class StepUpApprovalRegistration {
public:
    explicit StepUpApprovalRegistration(StepUpApprovalShow show);
};

QCoro::Task<std::optional<StepUpResult>>
showStepUpDialog(QWidget *parent, QStringList abilities, QString message,
                 ProviderContainer &container, QString title, QString defaultReason = QString());

} // namespace kelvra
