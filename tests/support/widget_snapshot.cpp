#include "support/widget_snapshot.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/theme_applier.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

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
    // Pictures show the program as staff see it: themed, light unless the test chose one.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        app && app->styleSheet().isEmpty())
        applyTheme(*app, AppTheme::light());
    QString base = name;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("snapshot");
    QDir dir(snapshotDir());
    if (!dir.mkpath(QStringLiteral(".")))
        return QString();
    const QString path = dir.absoluteFilePath(base + QStringLiteral(".png"));
    // The rest of a sheet is its scrim, and while the panel slides in (or its animation is
    // held) a grab of the whole sheet shows nothing else.
    if (auto *sheet = qobject_cast<BottomSheet *>(widget))
        widget = sheet->panel();
    if (!render(widget).save(path, "PNG"))
        return QString();
    return QDir::cleanPath(path);
}

bool isUniform(const QImage &image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

QString saveOverHost(QWidget *host, QWidget *top, const QString &name)
{
    QImage shot = render(host);
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 110));
    const QImage over = render(top);
    painter.drawImage(
        QPoint((shot.width() - over.width()) / 2, std::max(0, (shot.height() - over.height()) / 2)),
        over);
    painter.end();
    QLabel frame;
    frame.setPixmap(QPixmap::fromImage(shot));
    frame.resize(shot.size());
    return saveSnapshot(&frame, name);
}

} // namespace kelvra::test
