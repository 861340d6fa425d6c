#include "presentation/widgets/navigation/nav_icon.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace kelvra {
namespace {

// `fill` holds the areas the filled form paints solid; `path` the strokes of both forms.
struct Shape {
    QPainterPath path;
    QPainterPath fill;
};

void lines(QPainterPath &path, std::initializer_list<QLineF> segments)
{
    for (const QLineF &segment : segments) {
        path.moveTo(segment.p1());
        path.lineTo(segment.p2());
    }
}

Shape shapeFor(NavIcon icon)
{
    Shape s;
    QPainterPath &p = s.path;
    QPainterPath &f = s.fill;
    switch (icon) {
    case NavIcon::pointOfSale:
        f.addRoundedRect(QRectF(4, 3, 16, 7), 1.5, 1.5);
        p.addPath(f);
        p.addRoundedRect(QRectF(3, 13, 18, 8), 1.5, 1.5);
        lines(p, {{12, 10, 12, 13}, {7, 17, 9, 17}, {11, 17, 13, 17}, {15, 17, 17, 17}});
        break;
    case NavIcon::dashboard:
        f.addRoundedRect(QRectF(3, 3, 8, 10), 1, 1);
        f.addRoundedRect(QRectF(13, 11, 8, 10), 1, 1);
        p.addPath(f);
        p.addRoundedRect(QRectF(13, 3, 8, 6), 1, 1);
        p.addRoundedRect(QRectF(3, 15, 8, 6), 1, 1);
        break;
    case NavIcon::longReceipt:
        f.moveTo(5, 3);
        for (const auto &[x, y] : std::initializer_list<std::pair<qreal, qreal>>{{5, 21},
                                                                                 {7.5, 19.5},
                                                                                 {10, 21},
                                                                                 {12, 19.5},
                                                                                 {14, 21},
                                                                                 {16.5, 19.5},
                                                                                 {19, 21},
                                                                                 {19, 3}})
            f.lineTo(x, y);
        f.closeSubpath();
        p.addPath(f);
        lines(p, {{8, 8, 16, 8}, {8, 12, 16, 12}, {8, 16, 13, 16}});
        break;
    case NavIcon::productBox:
        f.moveTo(3, 7.5);
        f.lineTo(12, 3);
        f.lineTo(21, 7.5);
        f.lineTo(21, 17);
        f.lineTo(12, 21.5);
        f.lineTo(3, 17);
        f.closeSubpath();
        p.addPath(f);
        lines(p, {{3, 7.5, 12, 12}, {12, 12, 21, 7.5}, {12, 12, 12, 21.5}});
        break;
    case NavIcon::people:
        f.addEllipse(QPointF(9, 8), 3.5, 3.5);
        p.addPath(f);
        p.moveTo(2.5, 20);
        p.cubicTo(2.5, 15, 15.5, 15, 15.5, 20);
        p.addEllipse(QPointF(17, 8.5), 2.5, 2.5);
        p.moveTo(17, 14);
        p.cubicTo(20, 14, 21.5, 16.5, 21.5, 19);
        break;
    case NavIcon::warehouse:
        f.moveTo(3, 21);
        f.lineTo(3, 8);
        f.lineTo(12, 3);
        f.lineTo(21, 8);
        f.lineTo(21, 21);
        f.lineTo(17, 21);
        f.lineTo(17, 12);
        f.lineTo(7, 12);
        f.lineTo(7, 21);
        f.closeSubpath();
        p.addPath(f);
        lines(p, {{7, 15, 17, 15}, {7, 18, 17, 18}, {7, 21, 17, 21}});
        break;
    case NavIcon::insights:
        lines(p, {{3, 20, 21, 20}});
        f.addRect(QRectF(5, 12, 3, 8));
        f.addRect(QRectF(10.5, 7, 3, 13));
        f.addRect(QRectF(16, 10, 3, 10));
        p.addPath(f);
        break;
    case NavIcon::campaign:
        f.moveTo(4, 9);
        f.lineTo(9, 9);
        f.lineTo(16, 4.5);
        f.lineTo(16, 19.5);
        f.lineTo(9, 15);
        f.lineTo(4, 15);
        f.closeSubpath();
        p.addPath(f);
        lines(p, {{9, 15, 10.5, 20}, {19, 10, 21, 9}, {19, 14, 21, 15}});
        break;
    case NavIcon::storefront:
        f.moveTo(3, 9);
        f.lineTo(4.5, 4);
        f.lineTo(19.5, 4);
        f.lineTo(21, 9);
        f.closeSubpath();
        p.addPath(f);
        p.moveTo(4.5, 10);
        p.lineTo(4.5, 20);
        p.lineTo(19.5, 20);
        p.lineTo(19.5, 10);
        p.addRect(QRectF(9.5, 14, 5, 6));
        break;
    case NavIcon::requestQuote:
        f.moveTo(6, 3);
        f.lineTo(14, 3);
        f.lineTo(19, 8);
        f.lineTo(19, 21);
        f.lineTo(6, 21);
        f.closeSubpath();
        p.addPath(f);
        lines(p, {{14, 3, 14, 8}, {14, 8, 19, 8}, {9, 12, 16, 12}, {9, 16, 14, 16}});
        break;
    case NavIcon::wallet:
        f.addRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        p.addPath(f);
        p.addRoundedRect(QRectF(14, 11, 7, 4), 1, 1);
        lines(p, {{5, 6, 16, 3}});
        break;
    case NavIcon::settings: {
        const QPointF c(12, 12);
        for (int i = 0; i < 8; ++i) {
            QLineF ray(c, c + QPointF(9.5, 0));
            ray.setAngle(i * 45.0);
            QLineF inner(c, c + QPointF(6.5, 0));
            inner.setAngle(i * 45.0);
            lines(p, {{inner.p2(), ray.p2()}});
        }
        f.addEllipse(c, 6.5, 6.5);
        p.addEllipse(c, 6.5, 6.5);
        p.addEllipse(c, 2.5, 2.5);
        break;
    }
    case NavIcon::moreHorizontal:
        for (const qreal x : {5.0, 12.0, 19.0})
            f.addEllipse(QPointF(x, 12), 1.2, 1.2);
        p.addPath(f);
        break;
    case NavIcon::moreVertical:
        for (const qreal y : {5.0, 12.0, 19.0})
            f.addEllipse(QPointF(12, y), 1.2, 1.2);
        p.addPath(f);
        break;
    case NavIcon::lock:
        f.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        p.addPath(f);
        p.moveTo(8, 11);
        p.lineTo(8, 7.5);
        p.cubicTo(8, 2.5, 16, 2.5, 16, 7.5);
        p.lineTo(16, 11);
        break;
    case NavIcon::collections:
        f.addRoundedRect(QRectF(7, 3, 14, 14), 1.5, 1.5);
        p.addPath(f);
        p.moveTo(4, 7);
        p.lineTo(4, 20);
        p.lineTo(17, 20);
        p.moveTo(12, 3);
        p.lineTo(12, 10);
        p.lineTo(14, 8.5);
        p.lineTo(16, 10);
        p.lineTo(16, 3);
        break;
    case NavIcon::trendingUp:
        p.moveTo(3, 17);
        p.lineTo(9, 11);
        p.lineTo(13, 15);
        p.lineTo(21, 7);
        lines(p, {{15, 7, 21, 7}, {21, 7, 21, 13}});
        break;
    case NavIcon::premium:
        f.addEllipse(QPointF(12, 9), 6, 6);
        p.addPath(f);
        p.moveTo(8, 14);
        p.lineTo(7, 21);
        p.lineTo(12, 19);
        p.lineTo(17, 21);
        p.lineTo(16, 14);
        break;
    case NavIcon::offer:
        f.moveTo(3, 3);
        f.lineTo(11, 3);
        f.lineTo(21, 13);
        f.lineTo(13, 21);
        f.lineTo(3, 11);
        f.closeSubpath();
        p.addPath(f);
        p.addEllipse(QPointF(7.5, 7.5), 1.5, 1.5);
        break;
    case NavIcon::giftCard:
        f.addRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        p.addPath(f);
        lines(p, {{3, 11, 21, 11}, {9, 6, 9, 20}});
        p.moveTo(9, 11);
        p.cubicTo(5, 9, 6, 4, 9, 6);
        p.moveTo(9, 11);
        p.cubicTo(13, 9, 12, 4, 9, 6);
        break;
    case NavIcon::shoppingBag:
        f.moveTo(4, 8);
        f.lineTo(20, 8);
        f.lineTo(19, 21);
        f.lineTo(5, 21);
        f.closeSubpath();
        p.addPath(f);
        p.moveTo(8.5, 10);
        p.lineTo(8.5, 6.5);
        p.cubicTo(8.5, 2, 15.5, 2, 15.5, 6.5);
        p.lineTo(15.5, 10);
        break;
    case NavIcon::assignment:
        f.addRoundedRect(QRectF(4, 4, 16, 17), 1.5, 1.5);
        p.addPath(f);
        p.addRoundedRect(QRectF(9, 2.5, 6, 3), 1, 1);
        p.moveTo(8, 13);
        p.lineTo(11, 16);
        p.lineTo(16, 10);
        break;
    case NavIcon::adminShield:
        f.moveTo(12, 2.5);
        f.lineTo(20, 5.5);
        f.lineTo(20, 11);
        f.cubicTo(20, 16, 16.5, 19.5, 12, 21.5);
        f.cubicTo(7.5, 19.5, 4, 16, 4, 11);
        f.lineTo(4, 5.5);
        f.closeSubpath();
        p.addPath(f);
        p.addEllipse(QPointF(12, 10), 2, 2);
        p.moveTo(8.5, 16.5);
        p.cubicTo(9.5, 13.5, 14.5, 13.5, 15.5, 16.5);
        break;
    case NavIcon::dateRange:
        f.addRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.addPath(f);
        lines(p, {{3, 10, 21, 10},
                  {8, 3, 8, 7},
                  {16, 3, 16, 7},
                  {7, 14, 9, 14},
                  {11, 14, 13, 14},
                  {15, 14, 17, 14}});
        break;
    case NavIcon::refresh:
        p.arcMoveTo(QRectF(5, 5, 14, 14), 60);
        p.arcTo(QRectF(5, 5, 14, 14), 60, 300);
        lines(p, {{15.5, 3.5, 15.5, 7.2}, {15.5, 7.2, 19.2, 7.2}});
        break;
    case NavIcon::payments:
        f.addRoundedRect(QRectF(2, 6, 17, 11), 1.5, 1.5);
        p.addPath(f);
        p.addEllipse(QPointF(10.5, 11.5), 2.5, 2.5);
        p.moveTo(5, 20);
        p.lineTo(22, 20);
        p.lineTo(22, 9);
        break;
    case NavIcon::brokenImage:
        p.moveTo(3, 13);
        p.lineTo(3, 4);
        p.lineTo(21, 4);
        p.lineTo(21, 11);
        p.moveTo(21, 15);
        p.lineTo(21, 20);
        p.lineTo(3, 20);
        p.lineTo(3, 17);
        lines(p, {{3, 15, 8, 11}, {8, 11, 11, 14}, {11, 14, 21, 13}});
        break;
    case NavIcon::chevronLeft:
        p.moveTo(15, 5);
        p.lineTo(8, 12);
        p.lineTo(15, 19);
        break;
    }
    return s;
}

} // namespace

QPixmap navIconPixmap(NavIcon icon, const QColor &color, bool filled, int size,
                      qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    const Shape shape = shapeFor(icon);
    if (filled && !shape.fill.isEmpty())
        painter.fillPath(shape.fill, color);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.path);
    return pixmap;
}

QIcon navIcon(NavIcon icon, const QColor &color, bool filled)
{
    QIcon result;
    for (const int size : {16, 20, 24, 32, 48})
        result.addPixmap(navIconPixmap(icon, color, filled, size));
    return result;
}

} // namespace kelvra
