#pragma once
// The step-up dialog over a storefront screen, as its holders' write access asks for it:
// none once the screen has gone.

#include "features/auth/state/step_up_write_access_provider.h"

class QWidget;

namespace kelvra {

class ProviderContainer;

StepUpPrompter storefrontStepUpPrompter(QWidget *over, ProviderContainer &container);

} // namespace kelvra
