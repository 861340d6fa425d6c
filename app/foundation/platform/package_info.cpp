#include "foundation/platform/package_info.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QCoreApplication>

namespace kelvra {

PackageInfo PackageInfo::current()
{
    return fromVersionText(QCoreApplication::applicationVersion());
}

PackageInfo PackageInfo::fromVersionText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw AppException(QStringLiteral("The installed version could not be read."));
    const qsizetype plus = trimmed.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return PackageInfo{trimmed, {}};
    return PackageInfo{trimmed.left(plus), trimmed.mid(plus + 1)};
}

QString PackageInfo::versionWithBuild() const
{
    return buildNumber.isEmpty() ? version : version + QLatin1Char('+') + buildNumber;
}

} // namespace kelvra
