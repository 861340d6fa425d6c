#pragma once
// The launcher over QProcess, shared by both platforms; each platform file adds its own
// installer check.

#include "foundation/platform/process_launcher.h"

namespace kelvra {

class QtProcessLauncher : public ProcessLauncher {
public:
    void startDetached(const QString &program, const QStringList &arguments) override;
    QCoro::Task<int> run(QString program, QStringList arguments,
                         QMap<QString, QString> environment) override;
    QString runningProgramPath() const override;
};

} // namespace kelvra
