#pragma once

#include "foundation/platform/process_launcher.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The platform's launcher; tests override it with a fake that records what it was asked.
extern const Provider<std::shared_ptr<ProcessLauncher>> processLauncherProvider;

} // namespace kelvra
