#pragma once
// The step-up dialog of the settings screens' protected writes, opened over `over` while it is
// there: once it has gone, before or during the dialog, nothing is approved.

#include "features/auth/state/step_up_write_access_provider.h"

class QWidget;

namespace kelvra {

class ProviderContainer;

StepUpPrompter adminSettingsApprovalPrompter(QWidget *over, ProviderContainer &container);

} // namespace kelvra
