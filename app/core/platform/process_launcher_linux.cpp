#include "core/platform/process_launcher.h"
#include "core/platform/qt_process_launcher.h"

namespace kelvra {

std::shared_ptr<ProcessLauncher> ProcessLauncher::platform()
{
    return std::make_shared<QtProcessLauncher>();
}

} // namespace kelvra
