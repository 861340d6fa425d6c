#include "foundation/utils/file_save.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace kelvra {

QString cleanFileName(const QString &suggested, const QString &requiredExtension,
                      const QString &fallbackBase)
{
    // Only the last path element counts, whichever separator the sender used.
    QString name = suggested;
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    static const QRegularExpression unsafe(QStringLiteral("[\\x00-\\x1F<>:\"|?*]"));
    name.replace(unsafe, QStringLiteral("_"));
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        name = fallbackBase;
    if (!requiredExtension.isEmpty()) {
        const QString ext = QLatin1Char('.') + requiredExtension.toLower();
        if (!name.toLower().endsWith(ext))
            name += ext;
    }
    // Windows reserves these device names whatever the extension.
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name.prepend(QLatin1Char('_'));
    return name.left(200);
}

QString saveUniqueFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir dir(folder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        throw AppException(QStringLiteral("Could not create the folder ") + folder +
                               QLatin1Char('.'),
                           QStringLiteral("FILE_SAVE_ERROR"));
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString candidate =
            attempt == 0 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(attempt).arg(suffix);
        QFile file(dir.filePath(candidate));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            break;
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            break;
        }
        file.close();
        return file.fileName();
    }
    throw AppException(QStringLiteral("Could not save ") + name + QStringLiteral(" in ") + folder +
                           QLatin1Char('.'),
                       QStringLiteral("FILE_SAVE_ERROR"));
}

} // namespace kelvra
