#include "foundation/platform/qt_process_launcher.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace kelvra {

void QtProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    if (!QProcess::startDetached(program, arguments))
        throw AppException(QStringLiteral("Could not start %1").arg(program));
}

QCoro::Task<int> QtProcessLauncher::run(QString program, QStringList arguments,
                                        QMap<QString, QString> environment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process->setProcessEnvironment(env);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const bool started = co_await qCoro(process.get()).start();
    if (!started)
        throw AppException(QStringLiteral("Could not start %1").arg(program));
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(process.get(), &QProcess::finished);
    if (process->exitStatus() != QProcess::NormalExit)
        throw AppException(QStringLiteral("%1 ended abnormally").arg(program));
    co_return process->exitCode();
}

QString QtProcessLauncher::runningProgramPath() const
{
    return QCoreApplication::applicationFilePath();
}

} // namespace kelvra
