#pragma once
// Pictures of widgets for a developer to look at: rendered off screen, written as PNG under
// $KELVRA_SNAPSHOT_DIR or <build>/snapshots.

#include <QtCore/QString>
#include <QtGui/QImage>

class QWidget;

namespace kelvra::test {

QImage render(QWidget *widget);

// Saves `name`.png (name reduced to letters, digits, '-' and '_') and gives its path, or an
// empty text when it could not be written.
QString saveSnapshot(QWidget *widget, const QString &name);

// Like saveSnapshot of `host` dimmed with the shown `top` (a dialog) drawn over its middle,
// as the user sees a modal.
QString saveOverHost(QWidget *host, QWidget *top, const QString &name);

} // namespace kelvra::test
