#pragma once
// The launcher over QProcess, shared by both platforms; the Windows one adds the signature
// check.

#include "core/platform/process_launcher.h"

namespace kelvra {

class QtProcessLauncher : public ProcessLauncher {
public:
    void startDetached(const QString &program, const QStringList &arguments) override;
    QCoro::Task<int> run(QString program, QStringList arguments,
                         QMap<QString, QString> environment) override;
    bool hasTrustedSignature(const QString &path) override;
    QString runningProgramPath() const override;
};

} // namespace kelvra
