#pragma once
// A process launcher that starts nothing: it records each request and answers as told.

#include "foundation/platform/process_launcher.h"

#include <QtCore/QList>

#include <optional>

namespace kelvra::test {

class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QMap<QString, QString> environment;
        bool detached = false;
    };

    void startDetached(const QString &program, const QStringList &arguments) override;
    QCoro::Task<int> run(QString program, QStringList arguments,
                         QMap<QString, QString> environment) override;
    QString installerRefusal(const QString &path) override;
    QString runningProgramPath() const override { return programPath; }

    QList<Launch> launches;
    QStringList signatureChecks;
    int exitCode = 0;
    bool signatureTrusted = true;
    bool failToStart = false;
    QString programPath = QStringLiteral("/opt/kelvra/kelvra_pos");
};

} // namespace kelvra::test
