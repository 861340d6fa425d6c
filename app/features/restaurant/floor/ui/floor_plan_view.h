#pragma once
// The floor drawn as its plan: tables at their stored places and sizes over a grid, in a
// viewport that pans and zooms and fits the whole floor by itself when first shown, when its
// space changes and when the tables widen the canvas. In edit mode tables are dragged and
// resized by a corner handle; the result, snapped to the grid, is reported once when the
// gesture ends. The view never changes a table itself: the owner's data decides where it is
// drawn afterwards. Painted by hand (no widget per table), so 200 tables cost one paint.

#include "data/models/restaurant/floor_plan_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QTransform>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDateTime;
class QPainter;
class QToolButton;

namespace kelvra {

class Clock;
struct FloorCanvasTableLine;

class FloorPlanView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const TableModel &)> onTableTap;
        std::function<void(const TableModel &)> onTableLongPress;
        std::function<void(const TableModel &, double x, double y)> onTableMoved;
        std::function<void(const TableModel &, double width, double height)> onTableResized;
    };

    static constexpr double kGridSize = 20;
    static constexpr double kMinTableSize = 60;
    static constexpr double kMaxZoom = 3;

    // `clock` gives the seated times; `currencyCode` prefixes a seated table's total.
    FloorPlanView(Clock &clock, Actions actions, QWidget *parent = nullptr);
    ~FloorPlanView() override;

    // The owner passes new data whenever its own changes; zoom and pan stay. `floorTables`:
    // every table of the floor, whose states a joined table's colour follows.
    void setTables(QList<TableModel> tables, QList<TableModel> floorTables = {});
    void setSelectedTableId(std::optional<QString> tableId);
    void setLayout(std::optional<FloorLayoutModel> layout);
    void setEditMode(bool editMode);
    void setCurrencyCode(QString currencyCode);

    // The canvas: the layout's size (or the viewport's without one), widened to hold every
    // table with 24 units to spare.
    QSizeF canvasSize() const;
    double scale() const;
    QTransform viewTransform() const;
    // What the three buttons do: zoom by 0.8, fit, zoom by 1.25.
    void zoomOut();
    void fit();
    void zoomIn();
    double fitScale() const;
    double minimumZoom() const;

    // Where a table is drawn, in canvas units (its drag or resize state included); empty for
    // a table the view does not have.
    QRectF tableRect(const QString &tableId) const;
    // The point of the widget where a canvas point is drawn.
    QPointF toViewport(const QPointF &canvasPoint) const;

    static double snap(double value);

    QToolButton *zoomOutButton() const;
    QToolButton *fitButton() const;
    QToolButton *zoomInButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Plain wheel zooms about the pointer, as a pinch does.
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Hit {
        QString tableId; // empty: the background
        bool onHandle = false;
    };

    void zoomAround(const QPointF &anchor, double factor);
    void fitWhenSizesChange();
    Hit hitTest(const QPointF &viewportPoint) const;
    void showCursorFor(const QPointF &viewportPoint);
    // Copies the table's cached picture, drawing it first when its look changed.
    void paintTable(QPainter &painter, const TableModel &table, const QRectF &rect,
                    const QDateTime &now);
    void drawTable(QPainter &painter, const QList<FloorCanvasTableLine> &lines,
                   const QColor &statusColor, bool selected, TableShape shape, const QRectF &rect);
    void paintTableText(QPainter &painter, const QList<FloorCanvasTableLine> &lines,
                        const QRectF &rect, const QColor &statusColor);
    void paintHandle(QPainter &painter, const QRectF &table);

    class Private;
    std::unique_ptr<Private> d;
};

// The colour key under the canvas: eight entries, no entry for cleaning.
class TableStatusLegend : public QWidget {
    Q_OBJECT

public:
    explicit TableStatusLegend(QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where each entry is drawn at the current width, in entry order.
    QList<QRect> entryRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QList<QRect> layoutEntries(int width) const;
};

} // namespace kelvra
