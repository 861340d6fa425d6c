#include "features/storefront/ui/storefront_step_up.h"

#include "ui_common/step_up_approval.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace kelvra {

namespace {

QCoro::Task<std::optional<StepUpResult>>
storefrontApproval(QPointer<QWidget> over, ProviderContainer *container, StepUpPrompt prompt)
{
    if (!over)
        co_return std::nullopt;
    auto asking =
        showStepUpDialog(over, prompt.abilities, prompt.message, *container, prompt.title);
    std::optional<StepUpResult> approval = co_await std::move(asking);
    co_return approval;
}

} // namespace

StepUpPrompter storefrontStepUpPrompter(QWidget *over, ProviderContainer &container)
{
    const QPointer<QWidget> held(over);
    ProviderContainer *from = &container;
    return [held, from](StepUpPrompt prompt) {
        return storefrontApproval(held, from, std::move(prompt));
    };
}

} // namespace kelvra
