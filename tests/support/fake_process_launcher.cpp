#include "support/fake_process_launcher.h"

#include "foundation/errors/exceptions.h"

namespace kelvra::test {

void FakeProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    if (failToStart)
        throw AppException(QStringLiteral("Could not start %1").arg(program));
    launches.append(Launch{program, arguments, {}, true});
}

QCoro::Task<int> FakeProcessLauncher::run(QString program, QStringList arguments,
                                          QMap<QString, QString> environment)
{
    if (failToStart)
        throw AppException(QStringLiteral("Could not start %1").arg(program));
    launches.append(Launch{program, arguments, environment, false});
    co_return exitCode;
}

QString FakeProcessLauncher::installerRefusal(const QString &path)
{
    signatureChecks.append(path);
    if (signatureTrusted)
        return {};
    return QStringLiteral("The installer's signature could not be verified: ") + path;
}

} // namespace kelvra::test
