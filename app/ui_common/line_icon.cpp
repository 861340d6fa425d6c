#include "ui_common/line_icon.h"

#include <QtCore/QHash>
#include <QtCore/QLineF>
#include <QtCore/QtMath>
#include <QtGui/QGuiApplication>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <initializer_list>

namespace kelvra {
namespace {

constexpr qreal kLineIconGrid = 24.0;
constexpr qreal kLineIconStroke = 2.0;

// `strokes` are drawn in both forms; `filled` is painted solid only in the filled form,
// `solid` in both.
struct LineIconShape {
    QPainterPath strokes;
    QPainterPath filled;
    QPainterPath solid;
};

void lineIconSegments(QPainterPath &path, std::initializer_list<QLineF> segments)
{
    for (const QLineF &segment : segments) {
        path.moveTo(segment.p1());
        path.lineTo(segment.p2());
    }
}

void lineIconPolyline(QPainterPath &path, std::initializer_list<QPointF> points)
{
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
}

void bellBody(QPainterPath &path)
{
    lineIconPolyline(path, {{6, 17}, {6, 11}});
    path.cubicTo(6, 7.5, 8.5, 5, 12, 5);
    path.cubicTo(15.5, 5, 18, 7.5, 18, 11);
    path.lineTo(18, 17);
    lineIconSegments(path, {{4, 17, 20, 17}, {10, 20, 14, 20}, {12, 3, 12, 5}});
}

void padlock(LineIconShape &shape, bool open)
{
    shape.filled.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    QPainterPath &p = shape.strokes;
    p.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    lineIconPolyline(p, {{8, 11}, {8, 7.5}});
    p.cubicTo(8, 5, 9.8, 3, 12, 3);
    p.cubicTo(14.2, 3, 16, 5, 16, 7.5);
    if (!open)
        p.lineTo(16, 11);
    lineIconSegments(p, {{12, 15, 12, 17}});
}

void eyeShape(QPainterPath &path)
{
    path.moveTo(2, 12);
    path.cubicTo(5, 6.5, 19, 6.5, 22, 12);
    path.cubicTo(19, 17.5, 5, 17.5, 2, 12);
    path.addEllipse(QPointF(12, 12), 3, 3);
}

void shieldOutline(QPainterPath &path)
{
    lineIconPolyline(path, {{12, 2}, {20, 5}, {20, 11}});
    path.cubicTo(20, 16, 16.5, 20, 12, 22);
    path.cubicTo(7.5, 20, 4, 16, 4, 11);
    path.lineTo(4, 5);
    path.closeSubpath();
}

LineIconShape lineIconShapeFor(LineIcon icon)
{
    LineIconShape shape;
    QPainterPath &p = shape.strokes;
    QPainterPath &f = shape.filled;
    switch (icon) {
    case LineIcon::bell:
        bellBody(p);
        break;
    case LineIcon::bellActive:
        bellBody(p);
        p.moveTo(3, 9);
        p.cubicTo(3, 6.5, 4, 4.5, 5.5, 3);
        p.moveTo(21, 9);
        p.cubicTo(21, 6.5, 20, 4.5, 18.5, 3);
        break;
    case LineIcon::inbox:
        p.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        lineIconPolyline(p, {{3, 14}, {8, 14}, {9.5, 16.5}, {14.5, 16.5}, {16, 14}, {21, 14}});
        break;
    case LineIcon::error:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconSegments(p, {{12, 7, 12, 13}, {12, 16.5, 12, 17}});
        break;
    case LineIcon::doneAll:
        lineIconPolyline(p, {{2, 12.5}, {6.5, 17}, {15, 8}});
        lineIconPolyline(p, {{9, 15}, {11, 17}, {21, 7}});
        break;
    case LineIcon::check:
        lineIconPolyline(p, {{5, 12.5}, {9.5, 17}, {19, 7}});
        break;
    case LineIcon::checkCircle:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconPolyline(p, {{8, 12}, {11, 15}, {16, 9}});
        break;
    case LineIcon::refresh:
        p.arcMoveTo(QRectF(5, 5, 14, 14), 60);
        p.arcTo(QRectF(5, 5, 14, 14), 60, 300);
        lineIconPolyline(p, {{15.5, 3.5}, {15.5, 7.2}, {19.2, 7.2}});
        break;
    case LineIcon::plus:
        lineIconSegments(p, {{12, 5, 12, 19}, {5, 12, 19, 12}});
        break;
    case LineIcon::minus:
        lineIconSegments(p, {{5, 12, 19, 12}});
        break;
    case LineIcon::close:
        lineIconSegments(p, {{6, 6, 18, 18}, {18, 6, 6, 18}});
        break;
    case LineIcon::till:
        p.addRoundedRect(QRectF(5, 10, 14, 10), 1.5, 1.5);
        p.addRect(QRectF(8, 4, 8, 6));
        lineIconSegments(p, {{8, 14, 16, 14}, {8, 17, 12, 17}});
        break;
    case LineIcon::speedometer:
        p.moveTo(3, 17);
        p.arcTo(QRectF(3, 5, 18, 18), 180, -180);
        lineIconSegments(p, {{12, 14, 16, 9}});
        p.addEllipse(QPointF(12, 14), 1.2, 1.2);
        break;
    case LineIcon::cloudSync:
        p.moveTo(7, 18);
        p.cubicTo(3, 18, 3, 12, 7, 12);
        p.cubicTo(7, 7, 15, 6, 16, 11);
        p.cubicTo(21, 10, 22, 18, 17, 18);
        p.closeSubpath();
        p.moveTo(10, 15);
        p.arcTo(QRectF(10, 12, 4, 4), 180, -270);
        break;
    case LineIcon::cloudDone:
    case LineIcon::cloudOff:
        p.moveTo(7, 18);
        p.cubicTo(3, 18, 3, 12, 7, 12);
        p.cubicTo(7, 7, 15, 6, 16, 11);
        p.cubicTo(21, 10, 22, 18, 17, 18);
        p.closeSubpath();
        if (icon == LineIcon::cloudDone)
            lineIconPolyline(p, {{9, 14}, {11, 16}, {15, 12}});
        else
            lineIconSegments(p, {{3, 3, 21, 21}});
        break;
    case LineIcon::localShipping:
        p.addRect(QRectF(2.5, 6, 11.5, 10));
        lineIconPolyline(p, {{14, 9}, {18, 9}, {21.5, 12.5}, {21.5, 16}, {14, 16}});
        p.addEllipse(QPointF(7, 17.5), 1.8, 1.8);
        p.addEllipse(QPointF(17.5, 17.5), 1.8, 1.8);
        break;
    case LineIcon::edit:
        lineIconPolyline(p, {{4, 20}, {4.5, 16}, {16, 4.5}, {19.5, 8}, {8, 19.5}, {4, 20}});
        lineIconSegments(p, {{13.5, 7, 17, 10.5}});
        break;
    case LineIcon::place:
    case LineIcon::addLocation:
        p.moveTo(12, 21.5);
        p.cubicTo(6, 15, 5, 12, 5, 9.5);
        p.cubicTo(5, 5.5, 8, 2.5, 12, 2.5);
        p.cubicTo(16, 2.5, 19, 5.5, 19, 9.5);
        p.cubicTo(19, 12, 18, 15, 12, 21.5);
        if (icon == LineIcon::place)
            p.addEllipse(QPointF(12, 9.5), 2.5, 2.5);
        else
            lineIconSegments(p, {{12, 6.5, 12, 12.5}, {9, 9.5, 15, 9.5}});
        break;
    case LineIcon::photoLibrary:
        p.addRect(QRectF(7, 3, 14, 14));
        lineIconPolyline(p, {{3, 7}, {3, 21}, {17, 21}});
        lineIconPolyline(p, {{9, 15}, {12.5, 10.5}, {15, 13.5}, {16.5, 12}, {19, 15}});
        break;
    case LineIcon::uploadFile:
        lineIconPolyline(p,
                         {{14, 3}, {6, 3}, {6, 21}, {18, 21}, {18, 7}, {14, 3}, {14, 7}, {18, 7}});
        lineIconSegments(p, {{12, 18, 12, 11}});
        lineIconPolyline(p, {{9, 14}, {12, 11}, {15, 14}});
        break;
    case LineIcon::cloudUpload:
        p.moveTo(7, 18);
        p.cubicTo(3, 18, 3, 12, 7, 12);
        p.cubicTo(7, 7, 15, 6, 16, 11);
        p.cubicTo(21, 10, 22, 18, 17, 18);
        lineIconSegments(p, {{12, 19, 12, 12}});
        lineIconPolyline(p, {{9.5, 14.5}, {12, 12}, {14.5, 14.5}});
        break;
    case LineIcon::creditCard:
        p.addRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
        lineIconSegments(p, {{2.5, 9.5, 21.5, 9.5}, {6, 15, 10, 15}});
        break;
    case LineIcon::bank:
        lineIconPolyline(p, {{2.5, 9}, {12, 3.5}, {21.5, 9}, {2.5, 9}});
        lineIconSegments(p, {{5.5, 11, 5.5, 17},
                             {10, 11, 10, 17},
                             {14, 11, 14, 17},
                             {18.5, 11, 18.5, 17},
                             {2.5, 20, 21.5, 20}});
        break;
    case LineIcon::personAdd:
        p.addEllipse(QPointF(10, 8), 3.5, 3.5);
        p.moveTo(3, 20);
        p.cubicTo(3, 14.5, 17, 14.5, 17, 20);
        lineIconSegments(p, {{19.5, 6, 19.5, 12}, {16.5, 9, 22.5, 9}});
        break;
    case LineIcon::send:
        lineIconPolyline(p, {{3, 20.5}, {21.5, 12}, {3, 3.5}, {5.5, 12}, {3, 20.5}});
        lineIconSegments(p, {{5.5, 12, 12, 12}});
        break;
    case LineIcon::sync:
        p.moveTo(5, 12);
        p.arcTo(QRectF(5, 5, 14, 14), 180, -150);
        lineIconPolyline(p, {{15, 4}, {18.1, 8.5}, {13.5, 9}});
        p.moveTo(19, 12);
        p.arcTo(QRectF(5, 5, 14, 14), 0, -150);
        lineIconPolyline(p, {{9, 20}, {5.9, 15.5}, {10.5, 15}});
        break;
    case LineIcon::addCircle:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconSegments(p, {{12, 8, 12, 16}, {8, 12, 16, 12}});
        break;
    case LineIcon::hourglass:
        lineIconSegments(p, {{6, 3, 18, 3}, {6, 21, 18, 21}});
        lineIconPolyline(p, {{7, 3}, {7, 7}, {12, 12}, {17, 7}, {17, 3}});
        lineIconPolyline(p, {{7, 21}, {7, 17}, {12, 12}, {17, 17}, {17, 21}});
        break;
    case LineIcon::undo:
        lineIconPolyline(p, {{8, 5}, {4, 9}, {8, 13}});
        p.moveTo(4, 9);
        p.lineTo(14, 9);
        p.cubicTo(17.5, 9, 20, 11.5, 20, 14.5);
        p.cubicTo(20, 17.5, 17.5, 20, 14, 20);
        p.lineTo(9, 20);
        break;
    case LineIcon::tune:
        lineIconSegments(p, {{3, 6, 21, 6}, {3, 12, 21, 12}, {3, 18, 21, 18}});
        shape.solid.addEllipse(QPointF(15, 6), 2.5, 2.5);
        shape.solid.addEllipse(QPointF(8, 12), 2.5, 2.5);
        shape.solid.addEllipse(QPointF(13, 18), 2.5, 2.5);
        p.addPath(shape.solid);
        break;
    case LineIcon::star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? 4.2 : 9.5;
            const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
            star << QPointF(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        }
        p.addPolygon(star);
        p.closeSubpath();
        break;
    }
    case LineIcon::restaurantTable:
        f.addRoundedRect(QRectF(3, 7, 18, 4), 1, 1);
        p.addPath(f);
        lineIconSegments(p, {{6, 11, 6, 20}, {18, 11, 18, 20}, {9, 15, 15, 15}});
        break;
    case LineIcon::kitchen:
        f.addRoundedRect(QRectF(5, 10, 14, 10), 2, 2);
        p.addPath(f);
        lineIconSegments(p, {{2, 12, 5, 12}, {19, 12, 22, 12}, {4, 7, 20, 7}, {12, 4, 12, 7}});
        break;
    case LineIcon::blocked:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconSegments(p, {{5.6, 5.6, 18.4, 18.4}});
        break;
    case LineIcon::roomService:
        f.moveTo(4, 17);
        f.cubicTo(4, 11, 8, 8, 12, 8);
        f.cubicTo(16, 8, 20, 11, 20, 17);
        f.closeSubpath();
        p.addPath(f);
        lineIconSegments(p, {{2, 20, 22, 20}, {12, 5, 12, 8}, {10, 5, 14, 5}});
        break;
    case LineIcon::unfoldMore:
        lineIconPolyline(p, {{7, 9}, {12, 4}, {17, 9}});
        lineIconPolyline(p, {{7, 15}, {12, 20}, {17, 15}});
        break;
    case LineIcon::print:
        lineIconPolyline(p, {{7, 8}, {7, 3}, {17, 3}, {17, 8}});
        lineIconPolyline(p, {{7, 17}, {4, 17}, {4, 8}, {20, 8}, {20, 17}, {17, 17}});
        p.addRect(QRectF(7, 13, 10, 8));
        break;
    case LineIcon::rocket:
        p.moveTo(12, 2);
        p.cubicTo(16, 5, 16, 11, 15, 16);
        p.lineTo(9, 16);
        p.cubicTo(8, 11, 8, 5, 12, 2);
        p.addEllipse(QPointF(12, 9), 1.5, 1.5);
        lineIconPolyline(p, {{9, 12}, {6, 16}, {9, 16}});
        lineIconPolyline(p, {{15, 12}, {18, 16}, {15, 16}});
        lineIconSegments(p, {{11, 19, 11, 21}, {13, 19, 13, 22}});
        break;
    case LineIcon::signIn:
        lineIconPolyline(p, {{14, 4}, {19, 4}, {19, 20}, {14, 20}});
        lineIconSegments(p, {{4, 12, 14, 12}});
        lineIconPolyline(p, {{10, 8}, {14, 12}, {10, 16}});
        break;
    case LineIcon::logout:
        lineIconPolyline(p, {{10, 4}, {4, 4}, {4, 20}, {10, 20}});
        lineIconSegments(p, {{9, 12, 21, 12}});
        lineIconPolyline(p, {{17, 8}, {21, 12}, {17, 16}});
        break;
    case LineIcon::envelope:
        p.addRoundedRect(QRectF(3, 6, 18, 13), 1.5, 1.5);
        lineIconPolyline(p, {{3.5, 7}, {12, 13}, {20.5, 7}});
        break;
    case LineIcon::mailCheck:
        lineIconPolyline(p, {{13, 18}, {3, 18}, {3, 5}, {21, 5}, {21, 12}});
        lineIconPolyline(p, {{3.5, 6}, {12, 12}, {20.5, 6}});
        lineIconPolyline(p, {{15, 18}, {17, 20}, {21, 16}});
        break;
    case LineIcon::message:
        lineIconPolyline(p, {{4, 4}, {20, 4}, {20, 16}, {9, 16}, {4, 20}});
        p.closeSubpath();
        lineIconSegments(p, {{8, 9, 16, 9}, {8, 12, 13, 12}});
        break;
    case LineIcon::chat:
        lineIconPolyline(p, {{4, 19.5}, {5.2, 15.6}});
        p.cubicTo(4.4, 14.4, 4, 13.2, 4, 12);
        p.cubicTo(4, 7.6, 7.6, 4, 12, 4);
        p.cubicTo(16.4, 4, 20, 7.6, 20, 12);
        p.cubicTo(20, 16.4, 16.4, 20, 12, 20);
        p.cubicTo(10.6, 20, 9.3, 19.6, 8.1, 19);
        p.closeSubpath();
        break;
    case LineIcon::telephone:
        lineIconPolyline(p, {{6, 3}, {9, 3}, {10.5, 7.5}, {8.5, 9}});
        p.cubicTo(9.5, 11.5, 12.5, 14.5, 15, 15.5);
        p.lineTo(16.5, 13.5);
        p.lineTo(21, 15);
        p.lineTo(21, 18);
        p.cubicTo(21, 20, 19, 21, 18, 21);
        p.cubicTo(10, 20.5, 3.5, 14, 3, 6);
        p.cubicTo(3, 5, 4, 3, 6, 3);
        break;
    case LineIcon::mobile:
        p.addRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        lineIconSegments(p, {{11, 18.5, 13, 18.5}});
        break;
    case LineIcon::lock:
        padlock(shape, false);
        break;
    case LineIcon::lockOpen:
        padlock(shape, true);
        break;
    case LineIcon::key:
        p.addEllipse(QPointF(7, 12), 4, 4);
        lineIconSegments(p, {{11, 12, 21, 12}, {18, 12, 18, 15}, {21, 12, 21, 15}});
        break;
    case LineIcon::eye:
        eyeShape(p);
        break;
    case LineIcon::eyeOff:
        eyeShape(p);
        lineIconSegments(p, {{4, 4, 20, 20}});
        break;
    case LineIcon::shield:
        shieldOutline(p);
        break;
    case LineIcon::verifiedShield:
        shieldOutline(p);
        lineIconPolyline(p, {{8.5, 12}, {11, 14.5}, {15.5, 9.5}});
        break;
    case LineIcon::adminShield:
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
    case LineIcon::person:
        p.addEllipse(QPointF(12, 8), 4, 4);
        p.moveTo(4, 21);
        p.cubicTo(4, 16, 8, 14, 12, 14);
        p.cubicTo(16, 14, 20, 16, 20, 21);
        break;
    case LineIcon::badge:
        p.addRoundedRect(QRectF(3, 7, 18, 14), 2, 2);
        p.addRect(QRectF(10, 4, 4, 4));
        p.addEllipse(QPointF(9, 13), 2, 2);
        lineIconSegments(p, {{6, 18, 12, 18}, {14, 12, 18, 12}, {14, 15, 18, 15}});
        break;
    case LineIcon::swap:
        lineIconSegments(p, {{4, 8, 20, 8},
                             {16, 4, 20, 8},
                             {20, 8, 16, 12},
                             {20, 16, 4, 16},
                             {8, 12, 4, 16},
                             {4, 16, 8, 20}});
        break;
    case LineIcon::punchClock:
        p.addEllipse(QPointF(12, 13), 8, 8);
        lineIconSegments(p, {{12, 9, 12, 13}, {12, 13, 15, 15}, {9, 2, 15, 2}});
        break;
    case LineIcon::dialpad:
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 3 && column != 1)
                    continue;
                p.addEllipse(QPointF(6 + column * 6, 3.5 + row * 5.5), 1, 1);
            }
        }
        break;
    case LineIcon::backspace:
        lineIconPolyline(p, {{8, 5}, {21, 5}, {21, 19}, {8, 19}, {2, 12}});
        p.closeSubpath();
        lineIconSegments(p, {{11, 9, 17, 15}, {17, 9, 11, 15}});
        break;
    case LineIcon::arrowBack:
        lineIconSegments(p, {{20, 12, 4, 12}});
        lineIconPolyline(p, {{10, 6}, {4, 12}, {10, 18}});
        break;
    case LineIcon::chevronLeft:
        lineIconPolyline(p, {{15, 5}, {8, 12}, {15, 19}});
        break;
    case LineIcon::dropDown:
        lineIconPolyline(p, {{7, 10}, {12, 15}, {17, 10}});
        break;
    case LineIcon::moreHorizontal:
        for (const qreal x : {5.0, 12.0, 19.0})
            f.addEllipse(QPointF(x, 12), 1.2, 1.2);
        p.addPath(f);
        break;
    case LineIcon::moreVertical:
        for (const qreal y : {5.0, 12.0, 19.0})
            f.addEllipse(QPointF(12, y), 1.2, 1.2);
        p.addPath(f);
        break;
    case LineIcon::download:
        lineIconSegments(p, {{12, 4, 12, 15}, {5, 19.5, 19, 19.5}});
        lineIconPolyline(p, {{7.5, 10.5}, {12, 15}, {16.5, 10.5}});
        break;
    case LineIcon::palette:
        p.moveTo(12, 3);
        p.cubicTo(7, 3, 3, 7, 3, 12);
        p.cubicTo(3, 17, 7, 21, 12, 21);
        p.cubicTo(13.5, 21, 14, 20, 13.5, 18.8);
        p.cubicTo(13, 17.5, 13.8, 16, 15.5, 16);
        p.lineTo(17, 16);
        p.cubicTo(19.5, 16, 21, 14.5, 21, 12);
        p.cubicTo(21, 7, 17, 3, 12, 3);
        for (const QPointF &dot :
             {QPointF(7.5, 11.5), QPointF(10, 7.5), QPointF(14.5, 7.5), QPointF(17, 11)})
            p.addEllipse(dot, 0.6, 0.6);
        break;
    case LineIcon::systemMode:
        p.addEllipse(QPointF(12, 12), 8.5, 8.5);
        lineIconSegments(p, {{12, 3.5, 12, 20.5}});
        // The dark half of "follow the device".
        shape.solid.moveTo(12, 3.5);
        shape.solid.arcTo(QRectF(3.5, 3.5, 17, 17), 90, -180);
        shape.solid.closeSubpath();
        break;
    case LineIcon::lightMode:
        p.addEllipse(QPointF(12, 12), 4, 4);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = qDegreesToRadians(45.0 * i);
            p.moveTo(12 + 6.5 * qCos(angle), 12 + 6.5 * qSin(angle));
            p.lineTo(12 + 9 * qCos(angle), 12 + 9 * qSin(angle));
        }
        break;
    case LineIcon::darkMode:
        p.moveTo(19.5, 14.5);
        p.cubicTo(18.4, 15, 17.2, 15.3, 16, 15.3);
        p.cubicTo(11.4, 15.3, 8.7, 12.6, 8.7, 8);
        p.cubicTo(8.7, 6.8, 9, 5.6, 9.5, 4.5);
        p.cubicTo(6.3, 5.8, 4, 9, 4, 12.6);
        p.cubicTo(4, 17.2, 7.8, 21, 12.4, 21);
        p.cubicTo(16, 21, 19.2, 18.7, 19.5, 14.5);
        break;
    case LineIcon::storefront:
        lineIconPolyline(f, {{3, 9}, {4.5, 4}, {19.5, 4}, {21, 9}});
        f.closeSubpath();
        p.addPath(f);
        lineIconPolyline(p, {{4.5, 10}, {4.5, 20}, {19.5, 20}, {19.5, 10}});
        p.addRect(QRectF(9.5, 14, 5, 6));
        break;
    case LineIcon::restaurant:
        lineIconSegments(p, {{7, 3, 7, 21}});
        lineIconPolyline(p, {{4, 3}, {4, 8}});
        p.cubicTo(4, 10, 10, 10, 10, 8);
        p.lineTo(10, 3);
        lineIconPolyline(p, {{17, 21}, {17, 3}});
        p.cubicTo(14, 5, 14, 11, 17, 13);
        break;
    case LineIcon::tools:
        lineIconPolyline(p, {{3, 12}, {12, 4}, {21, 12}});
        lineIconPolyline(p, {{6, 10}, {6, 20}, {18, 20}, {18, 10}});
        lineIconSegments(p, {{10, 17, 14, 13}});
        p.addEllipse(QPointF(14.5, 12.5), 1.2, 1.2);
        break;
    case LineIcon::pharmacy:
        p.addRoundedRect(QRectF(4, 6, 16, 14), 2, 2);
        p.addRect(QRectF(8, 3, 8, 3));
        lineIconSegments(p, {{12, 10, 12, 16}, {9, 13, 15, 13}});
        break;
    case LineIcon::cart:
        lineIconPolyline(p, {{2, 4}, {5, 4}, {7.5, 15}, {18, 15}, {20.5, 7}, {6, 7}});
        p.addEllipse(QPointF(9, 19), 1.5, 1.5);
        p.addEllipse(QPointF(17, 19), 1.5, 1.5);
        break;
    case LineIcon::pointOfSale:
        f.addRoundedRect(QRectF(4, 3, 16, 7), 1.5, 1.5);
        p.addPath(f);
        p.addRoundedRect(QRectF(3, 13, 18, 8), 1.5, 1.5);
        lineIconSegments(p, {{12, 10, 12, 13}, {7, 17, 9, 17}, {11, 17, 13, 17}, {15, 17, 17, 17}});
        break;
    case LineIcon::monitor:
        p.addRoundedRect(QRectF(2, 4, 20, 13), 1.5, 1.5);
        lineIconSegments(p, {{12, 17, 12, 20}, {8, 20, 16, 20}});
        break;
    case LineIcon::dashboard:
        f.addRoundedRect(QRectF(3, 3, 8, 10), 1, 1);
        f.addRoundedRect(QRectF(13, 11, 8, 10), 1, 1);
        p.addPath(f);
        p.addRoundedRect(QRectF(13, 3, 8, 6), 1, 1);
        p.addRoundedRect(QRectF(3, 15, 8, 6), 1, 1);
        break;
    case LineIcon::longReceipt:
        lineIconPolyline(f, {{5, 3},
                             {5, 21},
                             {7.5, 19.5},
                             {10, 21},
                             {12, 19.5},
                             {14, 21},
                             {16.5, 19.5},
                             {19, 21},
                             {19, 3}});
        f.closeSubpath();
        p.addPath(f);
        lineIconSegments(p, {{8, 8, 16, 8}, {8, 12, 16, 12}, {8, 16, 13, 16}});
        break;
    case LineIcon::productBox:
        lineIconPolyline(f, {{3, 7.5}, {12, 3}, {21, 7.5}, {21, 17}, {12, 21.5}, {3, 17}});
        f.closeSubpath();
        p.addPath(f);
        lineIconSegments(p, {{3, 7.5, 12, 12}, {12, 12, 21, 7.5}, {12, 12, 12, 21.5}});
        break;
    case LineIcon::people:
        f.addEllipse(QPointF(9, 8), 3.5, 3.5);
        p.addPath(f);
        p.moveTo(2.5, 20);
        p.cubicTo(2.5, 15, 15.5, 15, 15.5, 20);
        p.addEllipse(QPointF(17, 8.5), 2.5, 2.5);
        p.moveTo(17, 14);
        p.cubicTo(20, 14, 21.5, 16.5, 21.5, 19);
        break;
    case LineIcon::warehouse:
        lineIconPolyline(
            f, {{3, 21}, {3, 8}, {12, 3}, {21, 8}, {21, 21}, {17, 21}, {17, 12}, {7, 12}, {7, 21}});
        f.closeSubpath();
        p.addPath(f);
        lineIconSegments(p, {{7, 15, 17, 15}, {7, 18, 17, 18}, {7, 21, 17, 21}});
        break;
    case LineIcon::insights:
        lineIconSegments(p, {{3, 20, 21, 20}});
        f.addRect(QRectF(5, 12, 3, 8));
        f.addRect(QRectF(10.5, 7, 3, 13));
        f.addRect(QRectF(16, 10, 3, 10));
        p.addPath(f);
        break;
    case LineIcon::campaign:
        lineIconPolyline(f, {{4, 9}, {9, 9}, {16, 4.5}, {16, 19.5}, {9, 15}, {4, 15}});
        f.closeSubpath();
        p.addPath(f);
        lineIconSegments(p, {{9, 15, 10.5, 20}, {19, 10, 21, 9}, {19, 14, 21, 15}});
        break;
    case LineIcon::requestQuote:
        lineIconPolyline(f, {{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}});
        f.closeSubpath();
        p.addPath(f);
        lineIconSegments(p, {{14, 3, 14, 8}, {14, 8, 19, 8}, {9, 12, 16, 12}, {9, 16, 14, 16}});
        break;
    case LineIcon::wallet:
        f.addRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        p.addPath(f);
        p.addRoundedRect(QRectF(14, 11, 7, 4), 1, 1);
        lineIconSegments(p, {{5, 6, 16, 3}});
        break;
    case LineIcon::payments:
        f.addRoundedRect(QRectF(2, 6, 17, 11), 1.5, 1.5);
        p.addPath(f);
        p.addEllipse(QPointF(10.5, 11.5), 2.5, 2.5);
        lineIconPolyline(p, {{5, 20}, {22, 20}, {22, 9}});
        break;
    case LineIcon::settings: {
        const QPointF centre(12, 12);
        for (int i = 0; i < 8; ++i) {
            QLineF ray(centre, centre + QPointF(9.5, 0));
            ray.setAngle(i * 45.0);
            QLineF inner(centre, centre + QPointF(6.5, 0));
            inner.setAngle(i * 45.0);
            lineIconSegments(p, {{inner.p2(), ray.p2()}});
        }
        f.addEllipse(centre, 6.5, 6.5);
        p.addEllipse(centre, 6.5, 6.5);
        p.addEllipse(centre, 2.5, 2.5);
        break;
    }
    case LineIcon::collections:
        f.addRoundedRect(QRectF(7, 3, 14, 14), 1.5, 1.5);
        p.addPath(f);
        lineIconPolyline(p, {{4, 7}, {4, 20}, {17, 20}});
        lineIconPolyline(p, {{12, 3}, {12, 10}, {14, 8.5}, {16, 10}, {16, 3}});
        break;
    case LineIcon::trendingUp:
        lineIconPolyline(p, {{3, 17}, {9, 11}, {13, 15}, {21, 7}});
        lineIconSegments(p, {{15, 7, 21, 7}, {21, 7, 21, 13}});
        break;
    case LineIcon::premium:
        f.addEllipse(QPointF(12, 9), 6, 6);
        p.addPath(f);
        lineIconPolyline(p, {{8, 14}, {7, 21}, {12, 19}, {17, 21}, {16, 14}});
        break;
    case LineIcon::offer:
        lineIconPolyline(f, {{3, 3}, {11, 3}, {21, 13}, {13, 21}, {3, 11}});
        f.closeSubpath();
        p.addPath(f);
        p.addEllipse(QPointF(7.5, 7.5), 1.5, 1.5);
        break;
    case LineIcon::giftCard:
        f.addRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        p.addPath(f);
        lineIconSegments(p, {{3, 11, 21, 11}, {9, 6, 9, 20}});
        p.moveTo(9, 11);
        p.cubicTo(5, 9, 6, 4, 9, 6);
        p.moveTo(9, 11);
        p.cubicTo(13, 9, 12, 4, 9, 6);
        break;
    case LineIcon::shoppingBag:
        lineIconPolyline(f, {{4, 8}, {20, 8}, {19, 21}, {5, 21}});
        f.closeSubpath();
        p.addPath(f);
        lineIconPolyline(p, {{8.5, 10}, {8.5, 6.5}});
        p.cubicTo(8.5, 2, 15.5, 2, 15.5, 6.5);
        p.lineTo(15.5, 10);
        break;
    case LineIcon::assignment:
        f.addRoundedRect(QRectF(4, 4, 16, 17), 1.5, 1.5);
        p.addPath(f);
        p.addRoundedRect(QRectF(9, 2.5, 6, 3), 1, 1);
        lineIconPolyline(p, {{8, 13}, {11, 16}, {16, 10}});
        break;
    case LineIcon::dateRange:
        f.addRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.addPath(f);
        lineIconSegments(p, {{3, 10, 21, 10},
                             {8, 3, 8, 7},
                             {16, 3, 16, 7},
                             {7, 14, 9, 14},
                             {11, 14, 13, 14},
                             {15, 14, 17, 14}});
        break;
    case LineIcon::globe:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.addEllipse(QPointF(12, 12), 3.8, 9);
        lineIconSegments(p, {{3, 12, 21, 12}, {4.5, 7.5, 19.5, 7.5}, {4.5, 16.5, 19.5, 16.5}});
        break;
    case LineIcon::barcodeScanner:
        lineIconPolyline(p, {{3, 8}, {3, 4}, {7, 4}});
        lineIconPolyline(p, {{17, 4}, {21, 4}, {21, 8}});
        lineIconPolyline(p, {{21, 16}, {21, 20}, {17, 20}});
        lineIconPolyline(p, {{7, 20}, {3, 20}, {3, 16}});
        lineIconSegments(p, {{7, 8, 7, 16},
                             {10, 8, 10, 16},
                             {12.5, 8, 12.5, 16},
                             {14.5, 8, 14.5, 16},
                             {17, 8, 17, 16}});
        break;
    case LineIcon::search:
        p.addEllipse(QPointF(10.5, 10.5), 6, 6);
        lineIconSegments(p, {{15, 15, 20, 20}});
        break;
    case LineIcon::save:
        lineIconPolyline(p, {{5, 4}, {16, 4}, {20, 8}, {20, 20}, {4, 20}, {4, 4}, {5, 4}});
        p.addRect(QRectF(8, 4, 7, 5));
        p.addRect(QRectF(7, 13, 10, 7));
        break;
    case LineIcon::calculator:
        f.addRoundedRect(QRectF(5, 2, 14, 20), 2, 2);
        p.addRoundedRect(QRectF(5, 2, 14, 20), 2, 2);
        p.addRect(QRectF(8, 5, 8, 4));
        lineIconSegments(p, {{8.5, 13, 9.5, 13},
                             {11.5, 13, 12.5, 13},
                             {14.5, 13, 15.5, 13},
                             {8.5, 17, 9.5, 17},
                             {11.5, 17, 12.5, 17},
                             {14.5, 17, 15.5, 17}});
        break;
    case LineIcon::history:
        p.moveTo(4.2, 14);
        p.arcTo(QRectF(4, 3, 18, 18), 190, -320);
        lineIconPolyline(p, {{1.5, 10}, {4.2, 13}, {7, 10}});
        lineIconSegments(p, {{13, 8, 13, 12}, {13, 12, 16, 14}});
        break;
    case LineIcon::play:
        shape.solid.moveTo(8, 5);
        shape.solid.lineTo(19, 12);
        shape.solid.lineTo(8, 19);
        shape.solid.closeSubpath();
        p.addPath(shape.solid);
        break;
    case LineIcon::stop:
        shape.solid.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        p.addPath(shape.solid);
        break;
    case LineIcon::arrowUpward:
        lineIconSegments(p, {{12, 20, 12, 4}});
        lineIconPolyline(p, {{6, 10}, {12, 4}, {18, 10}});
        break;
    case LineIcon::arrowDownward:
        lineIconSegments(p, {{12, 4, 12, 20}});
        lineIconPolyline(p, {{6, 14}, {12, 20}, {18, 14}});
        break;
    case LineIcon::note:
        lineIconPolyline(p,
                         {{14, 3}, {6, 3}, {6, 21}, {18, 21}, {18, 7}, {14, 3}, {14, 7}, {18, 7}});
        f.addPath(p);
        lineIconSegments(p, {{9, 12, 15, 12}, {9, 16, 15, 16}});
        break;
    case LineIcon::warning:
        lineIconPolyline(p, {{12, 3}, {22, 20}, {2, 20}, {12, 3}});
        f.addPath(p);
        lineIconSegments(p, {{12, 9, 12, 14}, {12, 17, 12, 17.2}});
        break;
    case LineIcon::schedule:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconSegments(p, {{12, 7, 12, 12}, {12, 12, 15.5, 14}});
        break;
    case LineIcon::bin:
        lineIconSegments(p, {{4, 6, 20, 6}, {10, 10, 10, 17}, {14, 10, 14, 17}});
        lineIconPolyline(p, {{9, 6}, {9, 3}, {15, 3}, {15, 6}});
        lineIconPolyline(p, {{6, 6}, {7, 21}, {17, 21}, {18, 6}});
        break;
    case LineIcon::flask:
        lineIconSegments(p, {{8, 3, 16, 3}, {7.5, 14, 16.5, 14}});
        lineIconPolyline(
            p, {{10, 3}, {10, 9}, {4.5, 19}, {5.5, 21}, {18.5, 21}, {19.5, 19}, {14, 9}, {14, 3}});
        break;
    case LineIcon::scale:
        p.addRoundedRect(QRectF(3, 9, 18, 12), 2, 2);
        lineIconSegments(p, {{5, 5, 19, 5}, {12, 5, 12, 9}});
        p.moveTo(8, 17);
        p.arcTo(QRectF(8, 12, 8, 8), 180, -180);
        lineIconSegments(p, {{12, 16, 13.5, 14}});
        break;
    case LineIcon::pause:
        lineIconSegments(p, {{9, 5, 9, 19}, {15, 5, 15, 19}});
        break;
    case LineIcon::chevronRight:
        lineIconPolyline(p, {{9, 5}, {16, 12}, {9, 19}});
        break;
    case LineIcon::info:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconSegments(p, {{12, 11, 12, 17}, {12, 7.5, 12, 7.7}});
        break;
    case LineIcon::offlinePin:
        p.addEllipse(QPointF(12, 12), 9, 9);
        lineIconPolyline(p, {{8.5, 10.5}, {11, 13}, {15.5, 8.5}});
        lineIconSegments(p, {{8, 16, 16, 16}});
        break;
    case LineIcon::volumeUp:
        lineIconPolyline(p, {{3, 9}, {7, 9}, {12, 5}, {12, 19}, {7, 15}, {3, 15}, {3, 9}});
        p.moveTo(15.5, 9);
        p.cubicTo(17, 10.5, 17, 13.5, 15.5, 15);
        p.moveTo(18, 6.5);
        p.cubicTo(21.5, 9.5, 21.5, 14.5, 18, 17.5);
        break;
    case LineIcon::lightbulb:
        p.moveTo(9, 17);
        p.lineTo(9, 14.5);
        p.cubicTo(6.5, 13, 5, 10.5, 5, 9);
        p.cubicTo(5, 5, 8, 2.5, 12, 2.5);
        p.cubicTo(16, 2.5, 19, 5, 19, 9);
        p.cubicTo(19, 10.5, 17.5, 13, 15, 14.5);
        p.lineTo(15, 17);
        p.closeSubpath();
        lineIconSegments(p, {{9.5, 20, 14.5, 20}, {10.5, 22.5, 13.5, 22.5}});
        break;
    case LineIcon::volumeOff:
        lineIconPolyline(p, {{3, 9}, {7, 9}, {12, 5}, {12, 19}, {7, 15}, {3, 15}, {3, 9}});
        lineIconSegments(p, {{15.5, 9.5, 20.5, 14.5}, {20.5, 9.5, 15.5, 14.5}});
        break;
    case LineIcon::iphone:
        p.addRoundedRect(QRectF(6.5, 2, 11, 20), 3, 3);
        lineIconSegments(p, {{10.5, 4.5, 13.5, 4.5}});
        break;
    case LineIcon::devices:
        lineIconPolyline(p, {{14, 17}, {3, 17}, {3, 5}, {17, 5}, {17, 8}});
        lineIconSegments(p, {{6, 20, 14, 20}});
        p.addRoundedRect(QRectF(16, 9, 6, 11), 1.5, 1.5);
        break;
    case LineIcon::bolt:
        lineIconPolyline(p,
                         {{13, 2}, {5, 14}, {11.5, 14}, {10.5, 22}, {19, 10}, {12.5, 10}, {13, 2}});
        break;
    }
    return shape;
}

} // namespace

void paintLineIcon(QPainter &painter, const QRectF &target, LineIcon icon, const QColor &color,
                   LineIconForm form)
{
    const LineIconShape shape = lineIconShapeFor(icon);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kLineIconGrid, target.height() / kLineIconGrid);
    if (form == LineIconForm::filled && !shape.filled.isEmpty())
        painter.fillPath(shape.filled, color);
    if (!shape.solid.isEmpty())
        painter.fillPath(shape.solid, color);
    painter.setPen(QPen(color, kLineIconStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.strokes);
    painter.restore();
}

QPixmap lineIconPixmap(LineIcon icon, const QColor &color, int size, qreal devicePixelRatio,
                       LineIconForm form)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintLineIcon(painter, QRectF(0, 0, size, size), icon, color, form);
    return pixmap;
}

namespace {

// Draws the icon at each size and look it is asked for, once, and keeps only those: drawn
// ahead at every usual size, each shared icon would hold a dozen pixmaps, most never shown,
// for as long as the program runs.
class LineIconEngine : public QIconEngine {
public:
    LineIconEngine(LineIcon icon, const QColor &color, const QColor &disabled, LineIconForm form)
        : m_icon(icon)
        , m_color(color)
        , m_disabled(disabled)
        , m_form(form)
    {}

    QIconEngine *clone() const override { return new LineIconEngine(*this); }
    QString key() const override { return QStringLiteral("kelvra-line-icon"); }
    bool isNull() override { return false; }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(0, std::min(size.width(), size.height()));
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Drawn &drawn : m_drawn) {
            if (drawn.mode == mode)
                sizes.append(drawn.pixmap.size());
        }
        return sizes;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = actualSize(size, mode, QIcon::Off).width();
        if (side == 0)
            return QPixmap();
        for (const Drawn &drawn : m_drawn) {
            if (drawn.mode == mode && drawn.pixmap.width() == side)
                return drawn.pixmap;
        }
        QPixmap made;
        if (mode == QIcon::Disabled && m_disabled.isValid()) {
            made = lineIconPixmap(m_icon, m_disabled, side, 1.0, m_form);
        } else {
            made = lineIconPixmap(m_icon, m_color, side, 1.0, m_form);
            // Another look without a colour of its own is the style's, as for any icon.
            if (mode != QIcon::Normal)
                made = styledLook(mode, made);
        }
        // A bound for a view that shows one icon at ever new sizes.
        if (m_drawn.size() >= kKept)
            m_drawn.removeFirst();
        m_drawn.append(Drawn{mode, made});
        return made;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), shown);
    }

private:
    static QPixmap styledLook(QIcon::Mode mode, const QPixmap &base)
    {
        auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (!application)
            return base;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, base, &option);
        return styled.isNull() ? base : styled;
    }

    struct Drawn {
        QIcon::Mode mode;
        QPixmap pixmap;
    };
    static constexpr qsizetype kKept = 8;

    LineIcon m_icon;
    QColor m_color;
    QColor m_disabled;
    LineIconForm m_form;
    QList<Drawn> m_drawn;
};

} // namespace

QIcon lineIcon(LineIcon icon, const QColor &color, const QColor &disabled, LineIconForm form)
{
    // One icon per icon and colours, shared: a list's rows ask for the same few icons over and
    // over (a cart line's buttons). GUI thread only, like QIcon.
    static QHash<QString, QIcon> drawn;
    const QString key = QString::number(int(icon)) + u':' + QString::number(int(form)) + u':' +
                        QString::number(color.rgba()) + u':' +
                        (disabled.isValid() ? QString::number(disabled.rgba()) : QString());
    if (const auto known = drawn.constFind(key); known != drawn.cend())
        return *known;
    QIcon result(new LineIconEngine(icon, color, disabled, form));
    // A bound for a program that cycles colours (themes): start over rather than grow.
    if (drawn.size() >= 512)
        drawn.clear();
    drawn.insert(key, result);
    return result;
}

} // namespace kelvra
