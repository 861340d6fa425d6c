#include "foundation/platform/process_launcher_provider.h"

namespace kelvra {

const Provider<std::shared_ptr<ProcessLauncher>>
    processLauncherProvider([](Ref &) { return ProcessLauncher::platform(); },
                            ProviderOptions{QStringLiteral("processLauncherProvider")});

} // namespace kelvra
