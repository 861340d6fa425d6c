#pragma once
// Pictures of widgets for a developer to look at: rendered off screen, written as PNG under
// $KELVRA_SNAPSHOT_DIR or <build>/snapshots.

#include <QtCore/QString>
#include <QtGui/QImage>

class QWidget;

namespace kelvra::test {

QImage render(QWidget *widget);

// Saves `name`.png (name reduced to letters, digits, '-' and '_') and gives its path, or an
// empty text when it could not be written. A bottom sheet is pictured by its panel.
QString saveSnapshot(QWidget *widget, const QString &name);

// Every pixel the same colour (or no pixel at all): a picture that shows nothing.
bool isUniform(const QImage &image);

// Like saveSnapshot of `host` dimmed with the shown `top` (a dialog) drawn over its middle,
// as the user sees a modal.
QString saveOverHost(QWidget *host, QWidget *top, const QString &name);

} // namespace kelvra::test
