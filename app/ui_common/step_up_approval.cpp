#include "ui_common/step_up_approval.h"

#include <utility>

namespace kelvra {
namespace {

StepUpApprovalShow &registeredStepUpApproval()
{
    static StepUpApprovalShow show;
    return show;
}

} // namespace

StepUpApprovalRegistration::StepUpApprovalRegistration(StepUpApprovalShow show)
{
    registeredStepUpApproval() = std::move(show);
}

QCoro::Task<std::optional<StepUpResult>> showStepUpDialog(QWidget *parent, QStringList abilities,
                                                          QString message,
                                                          ProviderContainer &container,
                                                          QString title, QString defaultReason)
{
    const StepUpApprovalShow show = registeredStepUpApproval();
    if (!show)
        co_return std::nullopt;
    co_return co_await show(parent,
                            StepUpApprovalRequest{std::move(abilities), std::move(message),
                                                  std::move(title), std::move(defaultReason)},
                            container);
}

} // namespace kelvra
