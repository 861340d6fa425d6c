#pragma once
// The step-up dialog of the storefront tools' protected writes, opened over the widget `over`
// names when asked (none once it has gone: nothing is approved).

#include "features/auth/state/step_up_write_access_provider.h"

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;

StepUpPrompter storefrontApprovalPrompter(std::function<QWidget *()> over,
                                          ProviderContainer &container);

} // namespace kelvra
