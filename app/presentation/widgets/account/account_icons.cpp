#include "presentation/widgets/account/account_icons.h"

#include <QtCore/QtMath>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace kelvra {
namespace {

QPainterPath strokesFor(AccountIcon icon)
{
    QPainterPath path;
    switch (icon) {
    case AccountIcon::palette:
        path.moveTo(12, 3);
        path.cubicTo(7, 3, 3, 7, 3, 12);
        path.cubicTo(3, 17, 7, 21, 12, 21);
        path.cubicTo(13.5, 21, 14, 20, 13.5, 18.8);
        path.cubicTo(13, 17.5, 13.8, 16, 15.5, 16);
        path.lineTo(17, 16);
        path.cubicTo(19.5, 16, 21, 14.5, 21, 12);
        path.cubicTo(21, 7, 17, 3, 12, 3);
        for (const QPointF &dot :
             {QPointF(7.5, 11.5), QPointF(10, 7.5), QPointF(14.5, 7.5), QPointF(17, 11)}) {
            path.addEllipse(dot, 0.6, 0.6);
        }
        break;
    case AccountIcon::check:
        path.moveTo(5, 12.5);
        path.lineTo(9.5, 17);
        path.lineTo(19, 7);
        break;
    case AccountIcon::chat:
        path.moveTo(4, 19.5);
        path.lineTo(5.2, 15.6);
        path.cubicTo(4.4, 14.4, 4, 13.2, 4, 12);
        path.cubicTo(4, 7.6, 7.6, 4, 12, 4);
        path.cubicTo(16.4, 4, 20, 7.6, 20, 12);
        path.cubicTo(20, 16.4, 16.4, 20, 12, 20);
        path.cubicTo(10.6, 20, 9.3, 19.6, 8.1, 19);
        path.closeSubpath();
        break;
    case AccountIcon::download:
        path.moveTo(12, 4);
        path.lineTo(12, 15);
        path.moveTo(7.5, 10.5);
        path.lineTo(12, 15);
        path.lineTo(16.5, 10.5);
        path.moveTo(5, 19.5);
        path.lineTo(19, 19.5);
        break;
    case AccountIcon::systemMode:
        path.addEllipse(QPointF(12, 12), 8.5, 8.5);
        path.moveTo(12, 3.5);
        path.lineTo(12, 20.5);
        break;
    case AccountIcon::lightMode:
        path.addEllipse(QPointF(12, 12), 4, 4);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = qDegreesToRadians(45.0 * i);
            path.moveTo(12 + 6.5 * qCos(angle), 12 + 6.5 * qSin(angle));
            path.lineTo(12 + 9 * qCos(angle), 12 + 9 * qSin(angle));
        }
        break;
    case AccountIcon::darkMode:
        path.moveTo(19.5, 14.5);
        path.cubicTo(18.4, 15, 17.2, 15.3, 16, 15.3);
        path.cubicTo(11.4, 15.3, 8.7, 12.6, 8.7, 8);
        path.cubicTo(8.7, 6.8, 9, 5.6, 9.5, 4.5);
        path.cubicTo(6.3, 5.8, 4, 9, 4, 12.6);
        path.cubicTo(4, 17.2, 7.8, 21, 12.4, 21);
        path.cubicTo(16, 21, 19.2, 18.7, 19.5, 14.5);
        break;
    }
    return path;
}

} // namespace

void paintAccountIcon(QPainter &painter, const QRectF &target, AccountIcon icon,
                      const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(strokesFor(icon));
    if (icon == AccountIcon::systemMode) {
        // The dark half of "follow the device".
        QPainterPath half;
        half.moveTo(12, 3.5);
        half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, -180);
        half.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(half);
    }
    painter.restore();
}

QPixmap accountIconPixmap(AccountIcon icon, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintAccountIcon(painter, QRectF(0, 0, size, size), icon, color);
    return pixmap;
}

QIcon accountIcon(AccountIcon icon, const QColor &color)
{
    QIcon result;
    for (const int size : {16, 24, 32, 48})
        result.addPixmap(accountIconPixmap(icon, color, size));
    return result;
}

} // namespace kelvra
