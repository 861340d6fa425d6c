#pragma once
// The floor canvas's rules without its widget: the canvas's size, the fitting and zoom limits,
// the grid snapping, the clamps of a table dragged or resized, the colours of the statuses and
// the text lines a drawn table shows.

#include "data/models/restaurant/floor_plan_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QTransform>

#include <optional>

namespace kelvra {

inline constexpr double kFloorCanvasGridSize = 20;
inline constexpr double kFloorCanvasMinTableSize = 60;
inline constexpr double kFloorCanvasMaxZoom = 3;
// Room kept right of and below the farthest table.
inline constexpr double kFloorCanvasTableMargin = 24;

// Where a table stands on the canvas: its stored place, or 50,50 at 80 by 80 without one.
QRectF floorCanvasStoredRect(const TableModel &table);

// The layout's size (the viewport's without a layout), at least 1 by 1, widened to hold every
// table's stored place with the margin to spare.
QSizeF floorCanvasSize(const QList<TableModel> &tables,
                       const std::optional<FloorLayoutModel> &layout, const QSizeF &viewport);

// The scale that shows the whole canvas, never above 1.
double floorCanvasFitScale(const QSizeF &viewport, const QSizeF &canvas);
// Half the fit scale, never above 0.5.
double floorCanvasMinimumZoom(double fitScale);
// The fit scale with the canvas centred in the viewport.
QTransform floorCanvasFitTransform(const QSizeF &viewport, const QSizeF &canvas);
// `transform`'s scale times `factor`, kept between the smallest zoom and 3, with the canvas
// point under `anchor` (a viewport point) kept under it.
QTransform floorCanvasZoomed(const QTransform &transform, double factor, const QPointF &anchor,
                             double minimumZoom);

// The nearest multiple of the grid; halves away from zero (50 -> 60, -50 -> -60).
double floorCanvasSnap(double value);

// One step of a drag: `position` moved by `movement`, kept on the canvas with the whole table.
QPointF floorCanvasDragStep(const QPointF &position, const QPointF &movement,
                            const QSizeF &tableSize, const QSizeF &canvas);
// One step of a resize with the top-left corner at `topLeft`: at least 60 each way, and no
// further than the canvas's edge unless that leaves less than 60.
QSizeF floorCanvasResizeStep(const QSizeF &size, const QPointF &movement, const QPointF &topLeft,
                             const QSizeF &canvas);
// What a finished resize reports: snapped, at least 60 each way.
QSizeF floorCanvasResizeResult(const QSizeF &size);

// The colour of a status, the one the grid, the chips and the legend use too.
QColor floorCanvasStatusColor(TableStatus status);
// The colour a table is drawn in: the food-ready colour while its food is ready, else that of
// its shown status among `floorTables` (none given: its own).
QColor floorCanvasTableColor(const TableModel &table, const QList<TableModel> &floorTables = {});
QColor floorCanvasFoodReadyColor();
// The fill of the "FOOD READY" badge.
QColor floorCanvasFoodReadyBadgeColor();

struct FloorCanvasTableLine {
    enum class Kind {
        name,
        foodReady,
        guests,
        // Seated time and total share one row when both are shown.
        seatedTime,
        total,
        server,
    };
    Kind kind;
    QString text;

    bool operator==(const FloorCanvasTableLine &) const = default;
};

// The texts of a drawn table, top to bottom: the name, "FOOD READY" when its order is ready,
// guests over seats, then for an occupied table with an order its seated time and (above 0)
// its total as "MVR 58", and the server's name when there is one.
QList<FloorCanvasTableLine> floorCanvasTableLines(const TableModel &table, const QDateTime &now,
                                                  const QString &currencyCode);

struct FloorCanvasLegendEntry {
    QString label;
    QColor color;

    bool operator==(const FloorCanvasLegendEntry &) const = default;
};

// The colour key in order; cleaning has no entry.
QList<FloorCanvasLegendEntry> floorCanvasLegendEntries();

} // namespace kelvra
