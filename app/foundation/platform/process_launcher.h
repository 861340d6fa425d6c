#pragma once
// Starting other programs: an installer detached from this one, or a command whose end we
// wait for. Arguments always travel one by one, never through a shell, so a path is passed
// as one literal argument whatever characters it holds.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Returns once the program is started; throws AppException when it cannot be.
    virtual void startDetached(const QString &program, const QStringList &arguments) = 0;
    // Runs the program to its end and gives its exit code; `environment` adds variables to
    // this process's own. Throws AppException when it cannot be started or crashes.
    virtual QCoro::Task<int> run(QString program, QStringList arguments,
                                 QMap<QString, QString> environment) = 0;
    // Why the file may not be started as an installer; empty when it may. Windows: it must
    // carry a valid Authenticode signature that the system trusts. Other platforms have no
    // signed installer, so every file is refused: an unchecked installer is never started.
    virtual QString installerRefusal(const QString &path) = 0;
    // Full path of the running program.
    virtual QString runningProgramPath() const = 0;

    // The launcher of the platform this is built for.
    static std::shared_ptr<ProcessLauncher> platform();
};

} // namespace kelvra
