#include "features/storefront/ui/storefront_approval.h"

#include "ui_common/step_up_approval.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace kelvra {

namespace {

QCoro::Task<std::optional<StepUpResult>>
storefrontApprovalShown(QPointer<QWidget> over, ProviderContainer *container, StepUpPrompt prompt)
{
    if (!over)
        co_return std::nullopt;
    auto asking =
        showStepUpDialog(over, prompt.abilities, prompt.message, *container, prompt.title);
    std::optional<StepUpResult> approval = co_await std::move(asking);
    co_return approval;
}

} // namespace

StepUpPrompter storefrontApprovalPrompter(std::function<QWidget *()> over,
                                          ProviderContainer &container)
{
    ProviderContainer *held = &container;
    return [over = std::move(over), held](StepUpPrompt prompt) {
        return storefrontApprovalShown(QPointer<QWidget>(over()), held, std::move(prompt));
    };
}

} // namespace kelvra
