#pragma once
// Approval before one protected write: a manager's 4-digit PIN or the person's own account
// password (and an optional reason for the audit log) become a short-lived elevated token
// from the retail backend. The approver keeps nothing: the token goes to the caller, who
// sends it with its protected request.

#include "data/models/step_up_result.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AuthApi;
class Clock;

struct StepUpRequest {
    enum class Mode { manager, self };

    // A constructor of its own, so a temporary passed to the coroutine is safe.
    StepUpRequest(QStringList abilities, Mode mode, QString secret, QString reason = QString());

    QStringList abilities;
    Mode mode;
    QString secret; // the manager's PIN, or the person's own password
    QString reason; // optional, for the audit log
};

class StepUpApprover {
public:
    StepUpApprover(std::shared_ptr<AuthApi> api, Clock &clock);

    // The secret and the reason are sent trimmed, the reason only when it is not blank. A
    // refusal or an answer without a token throws.
    QCoro::Task<StepUpResult> approve(StepUpRequest request);

private:
    std::shared_ptr<AuthApi> m_api;
    Clock &m_clock;
};

extern const Provider<std::shared_ptr<StepUpApprover>> stepUpApproverProvider;

} // namespace kelvra
