#include "presentation/widgets/auth/staff_icon.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace kelvra {
namespace {

void staffIconLine(QPainterPath &path, qreal x1, qreal y1, qreal x2, qreal y2)
{
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
}

void padlock(QPainterPath &path, bool open)
{
    path.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    path.moveTo(8, 11);
    path.lineTo(8, 7.5);
    path.cubicTo(8, 5, 9.8, 3, 12, 3);
    path.cubicTo(14.2, 3, 16, 5, 16, 7.5);
    if (!open)
        path.lineTo(16, 11);
    staffIconLine(path, 12, 15, 12, 17);
}

void eyeShape(QPainterPath &path)
{
    path.moveTo(2, 12);
    path.cubicTo(5, 6.5, 19, 6.5, 22, 12);
    path.cubicTo(19, 17.5, 5, 17.5, 2, 12);
    path.addEllipse(QPointF(12, 12), 3, 3);
}

QPainterPath pathFor(StaffIcon icon)
{
    QPainterPath path;
    switch (icon) {
    case StaffIcon::close:
        staffIconLine(path, 6, 6, 18, 18);
        staffIconLine(path, 18, 6, 6, 18);
        break;
    case StaffIcon::backspace:
        path.moveTo(8, 5);
        path.lineTo(21, 5);
        path.lineTo(21, 19);
        path.lineTo(8, 19);
        path.lineTo(2, 12);
        path.closeSubpath();
        staffIconLine(path, 11, 9, 17, 15);
        staffIconLine(path, 17, 9, 11, 15);
        break;
    case StaffIcon::storefront:
        path.moveTo(3, 9);
        path.lineTo(5, 4);
        path.lineTo(19, 4);
        path.lineTo(21, 9);
        path.closeSubpath();
        path.moveTo(5, 9);
        path.lineTo(5, 20);
        path.lineTo(19, 20);
        path.lineTo(19, 9);
        path.addRect(QRectF(9, 14, 6, 6));
        break;
    case StaffIcon::lock:
        padlock(path, false);
        break;
    case StaffIcon::lockOpen:
        padlock(path, true);
        break;
    case StaffIcon::person:
        path.addEllipse(QPointF(12, 8), 4, 4);
        path.moveTo(4, 21);
        path.cubicTo(4, 16, 8, 14, 12, 14);
        path.cubicTo(16, 14, 20, 16, 20, 21);
        break;
    case StaffIcon::swap:
        staffIconLine(path, 4, 8, 20, 8);
        staffIconLine(path, 16, 4, 20, 8);
        staffIconLine(path, 20, 8, 16, 12);
        staffIconLine(path, 20, 16, 4, 16);
        staffIconLine(path, 8, 12, 4, 16);
        staffIconLine(path, 4, 16, 8, 20);
        break;
    case StaffIcon::arrowBack:
        staffIconLine(path, 20, 12, 4, 12);
        staffIconLine(path, 10, 6, 4, 12);
        staffIconLine(path, 4, 12, 10, 18);
        break;
    case StaffIcon::logout:
        path.moveTo(10, 4);
        path.lineTo(4, 4);
        path.lineTo(4, 20);
        path.lineTo(10, 20);
        staffIconLine(path, 9, 12, 21, 12);
        staffIconLine(path, 17, 8, 21, 12);
        staffIconLine(path, 21, 12, 17, 16);
        break;
    case StaffIcon::punchClock:
        path.addEllipse(QPointF(12, 13), 8, 8);
        staffIconLine(path, 12, 9, 12, 13);
        staffIconLine(path, 12, 13, 15, 15);
        staffIconLine(path, 9, 2, 15, 2);
        break;
    case StaffIcon::shield:
        path.moveTo(12, 2);
        path.lineTo(20, 5);
        path.lineTo(20, 11);
        path.cubicTo(20, 16, 16.5, 20, 12, 22);
        path.cubicTo(7.5, 20, 4, 16, 4, 11);
        path.lineTo(4, 5);
        path.closeSubpath();
        staffIconLine(path, 8.5, 12, 11, 14.5);
        staffIconLine(path, 11, 14.5, 15.5, 9.5);
        break;
    case StaffIcon::badge:
        path.addRoundedRect(QRectF(3, 7, 18, 14), 2, 2);
        path.addRect(QRectF(10, 4, 4, 4));
        path.addEllipse(QPointF(9, 13), 2, 2);
        staffIconLine(path, 6, 18, 12, 18);
        staffIconLine(path, 14, 12, 18, 12);
        staffIconLine(path, 14, 15, 18, 15);
        break;
    case StaffIcon::password:
        path.addEllipse(QPointF(7, 12), 4, 4);
        staffIconLine(path, 11, 12, 21, 12);
        staffIconLine(path, 18, 12, 18, 15);
        staffIconLine(path, 21, 12, 21, 15);
        break;
    case StaffIcon::eye:
        eyeShape(path);
        break;
    case StaffIcon::eyeOff:
        eyeShape(path);
        staffIconLine(path, 4, 4, 20, 20);
        break;
    case StaffIcon::dialpad:
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 3 && column != 1)
                    continue;
                path.addEllipse(QPointF(6 + column * 6, 3.5 + row * 5.5), 1, 1);
            }
        }
        break;
    case StaffIcon::notes:
        path.addRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
        staffIconLine(path, 8, 8, 16, 8);
        staffIconLine(path, 8, 12, 16, 12);
        staffIconLine(path, 8, 16, 13, 16);
        break;
    case StaffIcon::error:
        path.addEllipse(QPointF(12, 12), 9, 9);
        staffIconLine(path, 12, 7, 12, 13);
        staffIconLine(path, 12, 16.5, 12, 17);
        break;
    }
    return path;
}

} // namespace

void paintStaffIcon(QPainter &painter, const QRectF &target, StaffIcon icon, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pathFor(icon));
    painter.restore();
}

QIcon staffIcon(StaffIcon icon, const QColor &color, const QColor &disabled)
{
    QIcon result;
    for (const int size : {16, 24, 32, 48, 64}) {
        for (const bool off : {false, true}) {
            if (off && !disabled.isValid())
                continue;
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            paintStaffIcon(painter, QRectF(0, 0, size, size), icon, off ? disabled : color);
            painter.end();
            result.addPixmap(pixmap, off ? QIcon::Disabled : QIcon::Normal);
        }
    }
    return result;
}

} // namespace kelvra
