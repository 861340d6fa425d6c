#pragma once
// Saving bytes under a name that came from outside (a server, a report): the name is reduced
// to a clean base name, and the file is created exclusively so nothing is ever overwritten.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace kelvra {

// "../../x/Report: May?.pdf" -> "Report_ May_.pdf"; an empty result becomes `fallbackBase`.
// When `requiredExtension` is given (e.g. "pdf") the name ends with it.
QString cleanFileName(const QString &suggested, const QString &requiredExtension = {},
                      const QString &fallbackBase = QStringLiteral("file"));

// Writes into `folder` (created when missing) as `name`, or "name (1).ext", "name (2).ext", ...
// when taken; returns the full path. Throws AppException when the file cannot be written.
QString saveUniqueFile(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace kelvra
