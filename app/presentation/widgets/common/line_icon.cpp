#include "presentation/widgets/common/line_icon.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace kelvra {
namespace {

void bellBody(QPainterPath &path)
{
    path.moveTo(6, 17);
    path.lineTo(6, 11);
    path.cubicTo(6, 7.5, 8.5, 5, 12, 5);
    path.cubicTo(15.5, 5, 18, 7.5, 18, 11);
    path.lineTo(18, 17);
    path.moveTo(4, 17);
    path.lineTo(20, 17);
    path.moveTo(10, 20);
    path.lineTo(14, 20);
    path.moveTo(12, 3);
    path.lineTo(12, 5);
}

QPainterPath pathFor(LineIcon icon)
{
    QPainterPath path;
    switch (icon) {
    case LineIcon::bell:
        bellBody(path);
        break;
    case LineIcon::bellActive:
        bellBody(path);
        path.moveTo(3, 9);
        path.cubicTo(3, 6.5, 4, 4.5, 5.5, 3);
        path.moveTo(21, 9);
        path.cubicTo(21, 6.5, 20, 4.5, 18.5, 3);
        break;
    case LineIcon::receipt:
        path.moveTo(5, 3);
        path.lineTo(5, 21);
        path.lineTo(7.5, 19.5);
        path.lineTo(10, 21);
        path.lineTo(12, 19.5);
        path.lineTo(14, 21);
        path.lineTo(16.5, 19.5);
        path.lineTo(19, 21);
        path.lineTo(19, 3);
        path.closeSubpath();
        for (const qreal y : {8.0, 12.0, 16.0}) {
            path.moveTo(8, y);
            path.lineTo(16, y);
        }
        break;
    case LineIcon::warehouse:
        path.moveTo(3, 21);
        path.lineTo(3, 8);
        path.lineTo(12, 3);
        path.lineTo(21, 8);
        path.lineTo(21, 21);
        path.moveTo(7, 21);
        path.lineTo(7, 12);
        path.lineTo(17, 12);
        path.lineTo(17, 21);
        path.moveTo(7, 15);
        path.lineTo(17, 15);
        path.moveTo(7, 18);
        path.lineTo(17, 18);
        break;
    case LineIcon::payments:
        path.addRoundedRect(QRectF(2, 6, 17, 11), 1.5, 1.5);
        path.addEllipse(QPointF(10.5, 11.5), 2.5, 2.5);
        path.moveTo(5, 20);
        path.lineTo(22, 20);
        path.lineTo(22, 9);
        break;
    case LineIcon::inbox:
        path.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        path.moveTo(3, 14);
        path.lineTo(8, 14);
        path.lineTo(9.5, 16.5);
        path.lineTo(14.5, 16.5);
        path.lineTo(16, 14);
        path.lineTo(21, 14);
        break;
    case LineIcon::error:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(12, 7);
        path.lineTo(12, 13);
        path.moveTo(12, 16.5);
        path.lineTo(12, 17);
        break;
    case LineIcon::doneAll:
        path.moveTo(2, 12.5);
        path.lineTo(6.5, 17);
        path.lineTo(15, 8);
        path.moveTo(9, 15);
        path.lineTo(11, 17);
        path.lineTo(21, 7);
        break;
    case LineIcon::refresh:
        path.arcMoveTo(QRectF(5, 5, 14, 14), 60);
        path.arcTo(QRectF(5, 5, 14, 14), 60, 300);
        path.moveTo(15.5, 3.5);
        path.lineTo(15.5, 7.2);
        path.lineTo(19.2, 7.2);
        break;
    }
    return path;
}

} // namespace

void paintLineIcon(QPainter &painter, const QRectF &target, LineIcon icon, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pathFor(icon));
    painter.restore();
}

QPixmap lineIconPixmap(LineIcon icon, const QColor &color, int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintLineIcon(painter, QRectF(0, 0, size, size), icon, color);
    return pixmap;
}

QIcon lineIcon(LineIcon icon, const QColor &color, const QColor &disabled)
{
    QIcon result;
    for (const int size : {16, 24, 32, 48}) {
        result.addPixmap(lineIconPixmap(icon, color, size), QIcon::Normal);
        if (disabled.isValid())
            result.addPixmap(lineIconPixmap(icon, disabled, size), QIcon::Disabled);
    }
    return result;
}

} // namespace kelvra
