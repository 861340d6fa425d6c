#include "foundation/platform/process_launcher.h"
#include "foundation/platform/qt_process_launcher.h"

namespace kelvra {

namespace {

class LinuxProcessLauncher final : public QtProcessLauncher {
public:
    // No installer is published for Linux, so there is no signature to check: refuse rather
    // than start an unchecked file.
    QString installerRefusal(const QString &path) override
    {
        Q_UNUSED(path);
        return QStringLiteral("Installing updates is not supported on Linux: there is no "
                              "signed installer to verify.");
    }
};

} // namespace

std::shared_ptr<ProcessLauncher> ProcessLauncher::platform()
{
    return std::make_shared<LinuxProcessLauncher>();
}

} // namespace kelvra
