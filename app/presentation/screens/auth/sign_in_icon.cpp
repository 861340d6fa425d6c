#include "presentation/screens/auth/sign_in_icon.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace kelvra {
namespace {

void signInIconLine(QPainterPath &path, qreal x1, qreal y1, qreal x2, qreal y2)
{
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
}

void arrowHead(QPainterPath &path, qreal x, qreal y, qreal dx)
{
    // A chevron pointing left (dx < 0) or right (dx > 0) with its tip at (x, y).
    signInIconLine(path, x - dx, y - std::abs(dx), x, y);
    path.lineTo(x - dx, y + std::abs(dx));
}

QPainterPath pathFor(SignInIcon icon)
{
    QPainterPath path;
    switch (icon) {
    case SignInIcon::appMark:
        path.addRoundedRect(QRectF(5, 10, 14, 10), 1.5, 1.5);
        path.addRect(QRectF(8, 4, 8, 6));
        signInIconLine(path, 8, 14, 16, 14);
        signInIconLine(path, 8, 17, 12, 17);
        break;
    case SignInIcon::speedometer:
        path.moveTo(3, 17);
        path.arcTo(QRectF(3, 5, 18, 18), 180, -180);
        signInIconLine(path, 12, 14, 16, 9);
        path.addEllipse(QPointF(12, 14), 1.2, 1.2);
        break;
    case SignInIcon::cloudSync:
        path.moveTo(7, 18);
        path.cubicTo(3, 18, 3, 12, 7, 12);
        path.cubicTo(7, 7, 15, 6, 16, 11);
        path.cubicTo(21, 10, 22, 18, 17, 18);
        path.closeSubpath();
        path.moveTo(10, 15);
        path.arcTo(QRectF(10, 12, 4, 4), 180, -270);
        break;
    case SignInIcon::box:
        path.moveTo(3, 8);
        path.lineTo(12, 3);
        path.lineTo(21, 8);
        path.lineTo(21, 17);
        path.lineTo(12, 21);
        path.lineTo(3, 17);
        path.closeSubpath();
        signInIconLine(path, 3, 8, 12, 12);
        path.lineTo(21, 8);
        signInIconLine(path, 12, 12, 12, 21);
        break;
    case SignInIcon::chart:
        signInIconLine(path, 4, 20, 20, 20);
        path.addRect(QRectF(6, 12, 3, 8));
        path.addRect(QRectF(11, 7, 3, 13));
        path.addRect(QRectF(16, 10, 3, 10));
        break;
    case SignInIcon::rocket:
        path.moveTo(12, 2);
        path.cubicTo(16, 5, 16, 11, 15, 16);
        path.lineTo(9, 16);
        path.cubicTo(8, 11, 8, 5, 12, 2);
        path.addEllipse(QPointF(12, 9), 1.5, 1.5);
        signInIconLine(path, 9, 12, 6, 16);
        path.lineTo(9, 16);
        signInIconLine(path, 15, 12, 18, 16);
        path.lineTo(15, 16);
        signInIconLine(path, 11, 19, 11, 21);
        signInIconLine(path, 13, 19, 13, 22);
        break;
    case SignInIcon::signIn:
        path.moveTo(14, 4);
        path.lineTo(19, 4);
        path.lineTo(19, 20);
        path.lineTo(14, 20);
        signInIconLine(path, 4, 12, 14, 12);
        arrowHead(path, 14, 12, 4);
        break;
    case SignInIcon::envelope:
        path.addRoundedRect(QRectF(3, 6, 18, 13), 1.5, 1.5);
        path.moveTo(3.5, 7);
        path.lineTo(12, 13);
        path.lineTo(20.5, 7);
        break;
    case SignInIcon::telephone:
        path.moveTo(6, 3);
        path.lineTo(9, 3);
        path.lineTo(10.5, 7.5);
        path.lineTo(8.5, 9);
        path.cubicTo(9.5, 11.5, 12.5, 14.5, 15, 15.5);
        path.lineTo(16.5, 13.5);
        path.lineTo(21, 15);
        path.lineTo(21, 18);
        path.cubicTo(21, 20, 19, 21, 18, 21);
        path.cubicTo(10, 20.5, 3.5, 14, 3, 6);
        path.cubicTo(3, 5, 4, 3, 6, 3);
        break;
    case SignInIcon::lock:
        path.addRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
        path.moveTo(8, 10);
        path.lineTo(8, 7);
        path.arcTo(QRectF(8, 3, 8, 8), 180, -180);
        path.lineTo(16, 10);
        signInIconLine(path, 12, 14, 12, 17);
        break;
    case SignInIcon::eye:
    case SignInIcon::eyeOff:
        path.moveTo(2, 12);
        path.cubicTo(6, 5, 18, 5, 22, 12);
        path.cubicTo(18, 19, 6, 19, 2, 12);
        path.addEllipse(QPointF(12, 12), 3, 3);
        if (icon == SignInIcon::eyeOff)
            signInIconLine(path, 4, 4, 20, 20);
        break;
    case SignInIcon::arrowBack:
        signInIconLine(path, 20, 12, 4, 12);
        arrowHead(path, 4, 12, -7);
        break;
    case SignInIcon::dropDown:
        path.moveTo(7, 10);
        path.lineTo(12, 15);
        path.lineTo(17, 10);
        break;
    case SignInIcon::mobile:
        path.addRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        signInIconLine(path, 11, 18.5, 13, 18.5);
        break;
    case SignInIcon::mailCheck:
        path.moveTo(13, 18);
        path.lineTo(3, 18);
        path.lineTo(3, 5);
        path.lineTo(21, 5);
        path.lineTo(21, 12);
        path.moveTo(3.5, 6);
        path.lineTo(12, 12);
        path.lineTo(20.5, 6);
        path.moveTo(15, 18);
        path.lineTo(17, 20);
        path.lineTo(21, 16);
        break;
    case SignInIcon::message:
        path.moveTo(4, 4);
        path.lineTo(20, 4);
        path.lineTo(20, 16);
        path.lineTo(9, 16);
        path.lineTo(4, 20);
        path.closeSubpath();
        signInIconLine(path, 8, 9, 16, 9);
        signInIconLine(path, 8, 12, 13, 12);
        break;
    case SignInIcon::shield:
        path.moveTo(12, 2);
        path.lineTo(20, 5);
        path.lineTo(20, 11);
        path.cubicTo(20, 16, 16.5, 20, 12, 22);
        path.cubicTo(7.5, 20, 4, 16, 4, 11);
        path.lineTo(4, 5);
        path.closeSubpath();
        break;
    case SignInIcon::key:
        path.addEllipse(QPointF(7.5, 12), 4, 4);
        signInIconLine(path, 11.5, 12, 21, 12);
        signInIconLine(path, 18, 12, 18, 15);
        signInIconLine(path, 21, 12, 21, 15);
        break;
    case SignInIcon::logout:
        path.moveTo(10, 4);
        path.lineTo(5, 4);
        path.lineTo(5, 20);
        path.lineTo(10, 20);
        signInIconLine(path, 10, 12, 20, 12);
        arrowHead(path, 20, 12, 4);
        break;
    case SignInIcon::plus:
        signInIconLine(path, 12, 5, 12, 19);
        signInIconLine(path, 5, 12, 19, 12);
        break;
    case SignInIcon::checkCircle:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(8, 12);
        path.lineTo(11, 15);
        path.lineTo(16, 9);
        break;
    case SignInIcon::storefront:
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
    case SignInIcon::restaurant:
        signInIconLine(path, 7, 3, 7, 21);
        path.moveTo(4, 3);
        path.lineTo(4, 8);
        path.cubicTo(4, 10, 10, 10, 10, 8);
        path.lineTo(10, 3);
        path.moveTo(17, 21);
        path.lineTo(17, 3);
        path.cubicTo(14, 5, 14, 11, 17, 13);
        break;
    case SignInIcon::tools:
        path.moveTo(3, 12);
        path.lineTo(12, 4);
        path.lineTo(21, 12);
        path.moveTo(6, 10);
        path.lineTo(6, 20);
        path.lineTo(18, 20);
        path.lineTo(18, 10);
        signInIconLine(path, 10, 17, 14, 13);
        path.addEllipse(QPointF(14.5, 12.5), 1.2, 1.2);
        break;
    case SignInIcon::pharmacy:
        path.addRoundedRect(QRectF(4, 6, 16, 14), 2, 2);
        path.addRect(QRectF(8, 3, 8, 3));
        signInIconLine(path, 12, 10, 12, 16);
        signInIconLine(path, 9, 13, 15, 13);
        break;
    case SignInIcon::cart:
        path.moveTo(2, 4);
        path.lineTo(5, 4);
        path.lineTo(7.5, 15);
        path.lineTo(18, 15);
        path.lineTo(20.5, 7);
        path.lineTo(6, 7);
        path.addEllipse(QPointF(9, 19), 1.5, 1.5);
        path.addEllipse(QPointF(17, 19), 1.5, 1.5);
        break;
    }
    return path;
}

} // namespace

QPixmap signInIconPixmap(SignInIcon icon, const QColor &color, int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pathFor(icon));
    return pixmap;
}

QIcon signInIcon(SignInIcon icon, const QColor &color, const QColor &disabled)
{
    QIcon result;
    for (const int size : {16, 20, 24, 32, 48}) {
        result.addPixmap(signInIconPixmap(icon, color, size), QIcon::Normal);
        if (disabled.isValid())
            result.addPixmap(signInIconPixmap(icon, disabled, size), QIcon::Disabled);
    }
    return result;
}

} // namespace kelvra
