#include "foundation/platform/code_signature.h"
#include "foundation/platform/process_launcher.h"
#include "foundation/platform/qt_process_launcher.h"

#include <QtCore/QDir>

#include <string>

namespace kelvra {

namespace {

class WindowsProcessLauncher final : public QtProcessLauncher {
public:
    QString installerRefusal(const QString &path) override
    {
        const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        if (win32::hasTrustedSignature(native.c_str()))
            return {};
        return QStringLiteral("The installer's signature could not be verified: ") + path;
    }
};

} // namespace

std::shared_ptr<ProcessLauncher> ProcessLauncher::platform()
{
    return std::make_shared<WindowsProcessLauncher>();
}

} // namespace kelvra
