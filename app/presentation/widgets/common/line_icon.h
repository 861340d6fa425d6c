#pragma once
// Small outline icons painted in code, in any colour and size, so no icon font or image
// set is needed. Drawn on a 24-unit grid.

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

class QPainter;
class QRectF;

namespace kelvra {

enum class LineIcon {
    bell,       // outlined bell
    bellActive, // bell with ringing strokes
    receipt,
    warehouse,
    payments,
    inbox,
    error,
    doneAll, // double check mark
    refresh,
};

void paintLineIcon(QPainter &painter, const QRectF &target, LineIcon icon, const QColor &color);
QPixmap lineIconPixmap(LineIcon icon, const QColor &color, int size = 24,
                       qreal devicePixelRatio = 1.0);
// Normal and disabled looks; the disabled one in `disabled` (a muted colour).
QIcon lineIcon(LineIcon icon, const QColor &color, const QColor &disabled = QColor());

} // namespace kelvra
