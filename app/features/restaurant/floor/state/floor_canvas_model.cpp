#include "features/restaurant/floor/state/floor_canvas_model.h"

#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "foundation/utils/format/formatting.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The badge a shade darker than the food-ready fill it sits on.
constexpr QRgb kFloorCanvasFoodReadyBadgeRgb = 0xFFBF360C;

} // namespace

QRectF floorCanvasStoredRect(const TableModel &table)
{
    if (const std::optional<TablePositionModel> &position = table.position())
        return QRectF(position->x(), position->y(), position->width(), position->height());
    return QRectF(50, 50, 80, 80);
}

QSizeF floorCanvasSize(const QList<TableModel> &tables,
                       const std::optional<FloorLayoutModel> &layout, const QSizeF &viewport)
{
    double width = layout ? static_cast<double>(layout->width()) : viewport.width();
    double height = layout ? static_cast<double>(layout->height()) : viewport.height();
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    for (const TableModel &table : tables) {
        const QRectF rect = floorCanvasStoredRect(table);
        width = std::max(width, rect.right() + kFloorCanvasTableMargin);
        height = std::max(height, rect.bottom() + kFloorCanvasTableMargin);
    }
    return QSizeF(width, height);
}

double floorCanvasFitScale(const QSizeF &viewport, const QSizeF &canvas)
{
    // A viewport not laid out yet would give 0 and a zoom range of nothing.
    const double width = std::max(viewport.width(), 1.0);
    const double height = std::max(viewport.height(), 1.0);
    return std::min({width / canvas.width(), height / canvas.height(), 1.0});
}

double floorCanvasMinimumZoom(double fitScale)
{
    return std::min(fitScale / 2, 0.5);
}

QTransform floorCanvasFitTransform(const QSizeF &viewport, const QSizeF &canvas)
{
    const double scale = floorCanvasFitScale(viewport, canvas);
    const double dx = (viewport.width() - canvas.width() * scale) / 2;
    const double dy = (viewport.height() - canvas.height() * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QTransform floorCanvasZoomed(const QTransform &transform, double factor, const QPointF &anchor,
                             double minimumZoom)
{
    const double current = std::max(std::abs(transform.m11()), std::abs(transform.m22()));
    const double scale = std::clamp(current * factor, minimumZoom, kFloorCanvasMaxZoom);
    const QPointF canvasPoint = transform.inverted().map(anchor);
    const QPointF offset = anchor - canvasPoint * scale;
    return QTransform(scale, 0, 0, scale, offset.x(), offset.y());
}

double floorCanvasSnap(double value)
{
    // std::round takes halves away from zero.
    return std::round(value / kFloorCanvasGridSize) * kFloorCanvasGridSize;
}

QPointF floorCanvasDragStep(const QPointF &position, const QPointF &movement,
                            const QSizeF &tableSize, const QSizeF &canvas)
{
    const QPointF moved = position + movement;
    return QPointF(std::clamp(moved.x(), 0.0, std::max(0.0, canvas.width() - tableSize.width())),
                   std::clamp(moved.y(), 0.0, std::max(0.0, canvas.height() - tableSize.height())));
}

QSizeF floorCanvasResizeStep(const QSizeF &size, const QPointF &movement, const QPointF &topLeft,
                             const QSizeF &canvas)
{
    const double least = kFloorCanvasMinTableSize;
    return QSizeF(std::clamp(size.width() + movement.x(), least,
                             std::max(least, canvas.width() - topLeft.x())),
                  std::clamp(size.height() + movement.y(), least,
                             std::max(least, canvas.height() - topLeft.y())));
}

QSizeF floorCanvasResizeResult(const QSizeF &size)
{
    return QSizeF(std::max(floorCanvasSnap(size.width()), kFloorCanvasMinTableSize),
                  std::max(floorCanvasSnap(size.height()), kFloorCanvasMinTableSize));
}

QColor floorCanvasStatusColor(TableStatus status)
{
    return floorStatusColor(status);
}

QColor floorCanvasTableColor(const TableModel &table, const QList<TableModel> &floorTables)
{
    return floorTableColor(table, floorTables);
}

QColor floorCanvasFoodReadyColor()
{
    return QColor::fromRgba(kFloorFoodReadyRgb);
}

QColor floorCanvasFoodReadyBadgeColor()
{
    return QColor::fromRgba(kFloorCanvasFoodReadyBadgeRgb);
}

QList<FloorCanvasTableLine> floorCanvasTableLines(const TableModel &table, const QDateTime &now,
                                                  const QString &currencyCode)
{
    using Kind = FloorCanvasTableLine::Kind;
    QList<FloorCanvasTableLine> lines{{Kind::name, table.name()}};
    if (table.isFoodReady())
        lines.append({Kind::foodReady, u"FOOD READY"_s});
    lines.append({Kind::guests, QString::number(table.guestCount().value_or(0)) + u'/' +
                                    QString::number(table.seats())});
    if (table.status() == TableStatus::occupied && table.currentOrderId()) {
        if (const std::optional<QString> seated = table.seatedDurationFormatted(now))
            lines.append({Kind::seatedTime, *seated});
        if (const std::optional<std::int64_t> total = table.currentTotalCents();
            total && *total > 0)
            lines.append({Kind::total, formatMoneyWholeCents(*total, currencyCode)});
    }
    if (const std::optional<QString> &server = table.serverName(); server && !server->isEmpty())
        lines.append({Kind::server, *server});
    return lines;
}

QList<FloorCanvasLegendEntry> floorCanvasLegendEntries()
{
    return {
        {u"Available"_s, floorStatusColor(TableStatus::available)},
        {u"Seated"_s, floorStatusColor(TableStatus::occupied)},
        {u"Ordered"_s, floorStatusColor(TableStatus::ordered)},
        {u"Check"_s, floorStatusColor(TableStatus::checkPresented)},
        {u"Food Ready"_s, floorCanvasFoodReadyColor()},
        {u"Reserved"_s, floorStatusColor(TableStatus::reserved)},
        {u"Dirty"_s, floorStatusColor(TableStatus::dirty)},
        {u"Blocked"_s, floorStatusColor(TableStatus::blocked)},
    };
}

} // namespace kelvra
