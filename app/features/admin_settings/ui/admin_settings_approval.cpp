#include "features/admin_settings/ui/admin_settings_approval.h"

#include "ui_common/step_up_approval.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace kelvra {

namespace {

QCoro::Task<std::optional<StepUpResult>> adminSettingsApprovalShown(QPointer<QWidget> over,
                                                                    ProviderContainer *container,
                                                                    StepUpPrompt prompt)
{
    if (!over)
        co_return std::nullopt;
    auto asking =
        showStepUpDialog(over, prompt.abilities, prompt.message, *container, prompt.title);
    std::optional<StepUpResult> approval = co_await std::move(asking);
    if (!over)
        co_return std::nullopt;
    co_return approval;
}

} // namespace

StepUpPrompter adminSettingsApprovalPrompter(QWidget *over, ProviderContainer &container)
{
    const QPointer<QWidget> held(over);
    ProviderContainer *from = &container;
    return [held, from](StepUpPrompt prompt) {
        return adminSettingsApprovalShown(held, from, std::move(prompt));
    };
}

} // namespace kelvra
