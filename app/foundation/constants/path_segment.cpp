#include "foundation/constants/path_segment.h"

#include "foundation/constants/invalid_path_argument.h"

#include <QtCore/QUrl>

namespace kelvra {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw InvalidPathArgument(message, QStringLiteral("invalid_path_argument"));
}

} // namespace

QString pathSegment(const QString &value, QLatin1StringView name)
{
    if (value.isEmpty())
        refuse(QStringLiteral("Cannot build the path: %1 is empty.").arg(name));
    // QUrl decodes "%2E" before removing dot segments, so encoding cannot save these two.
    if (value == QLatin1String(".") || value == QLatin1String(".."))
        refuse(QStringLiteral("Cannot build the path: %1 cannot be \"%2\".").arg(name, value));
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace kelvra
