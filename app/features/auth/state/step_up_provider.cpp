#include "features/auth/state/step_up_provider.h"

#include "data/api/endpoints/auth_api.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

StepUpRequest::StepUpRequest(QStringList abilities, Mode mode, QString secret, QString reason)
    : abilities(std::move(abilities))
    , mode(mode)
    , secret(std::move(secret))
    , reason(std::move(reason))
{}

StepUpApprover::StepUpApprover(std::shared_ptr<AuthApi> api, Clock &clock)
    : m_api(std::move(api))
    , m_clock(clock)
{}

QCoro::Task<StepUpResult> StepUpApprover::approve(StepUpRequest request)
{
    std::optional<QString> pin;
    std::optional<QString> password;
    QString mode;
    if (request.mode == StepUpRequest::Mode::manager) {
        mode = u"manager"_s;
        pin = request.secret.trimmed();
    } else {
        mode = u"self"_s;
        password = request.secret.trimmed();
    }
    std::optional<QString> reason;
    if (const QString text = request.reason.trimmed(); !text.isEmpty())
        reason = text;
    // The api and the clock stay while the request runs, even if this approver goes.
    const std::shared_ptr<AuthApi> api = m_api;
    Clock *clock = &m_clock;
    auto task = api->posStepUp(request.abilities, mode, pin, password, reason);
    const Json answer = co_await std::move(task);
    co_return StepUpResult::fromAnswer(answer, clock->now());
}

const Provider<std::shared_ptr<StepUpApprover>> stepUpApproverProvider(
    [](Ref &ref) {
        return std::make_shared<StepUpApprover>(ref.watch(authApiProvider),
                                                *ref.read(clockProvider));
    },
    ProviderOptions{u"stepUpApproverProvider"_s});

} // namespace kelvra
