#include "support/widget_snapshot.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

namespace kelvra::test {
namespace {

QString snapshotDir()
{
    const QString configured = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
    if (!configured.isEmpty())
        return configured;
    // Test programs live in <build>/tests.
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../snapshots"));
}

} // namespace

QImage render(QWidget *widget)
{
    if (!widget)
        return QImage();
    if (!widget->isVisible())
        widget->ensurePolished();
    return widget->grab().toImage();
}

QString saveSnapshot(QWidget *widget, const QString &name)
{
    QString base = name;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("snapshot");
    QDir dir(snapshotDir());
    if (!dir.mkpath(QStringLiteral(".")))
        return QString();
    const QString path = dir.absoluteFilePath(base + QStringLiteral(".png"));
    if (!render(widget).save(path, "PNG"))
        return QString();
    return QDir::cleanPath(path);
}

} // namespace kelvra::test
