#include "features/restaurant/floor/ui/floor_plan_view.h"

#include "features/restaurant/floor/state/floor_canvas_model.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/theme_applier.h"
#include "ui_common/theme_redraw.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QLineF>
#include <QtCore/QPointer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPicture>
#include <QtGui/QPixmap>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kFloorViewControlsInset = 8;
constexpr int kFloorViewControlButton = 32;
constexpr double kFloorViewZoomInFactor = 1.25;
constexpr double kFloorViewZoomOutFactor = 0.8;
// One notch of a mouse wheel (120) zooms by this factor.
constexpr double kFloorViewWheelNotchFactor = 1.2;
constexpr double kFloorViewHandleSize = 18;
constexpr double kFloorViewHandleReach = 6;
constexpr double kFloorViewSquareRadius = 8;
constexpr double kFloorViewTextSideSpace = 4;
constexpr double kFloorViewLineGap = 2;
constexpr double kFloorViewTimeTotalGap = 6;
// Room around a cached table for its glow, shadow and handle, in canvas units.
constexpr double kFloorViewSpriteMargin = 12;

enum class FloorViewIcon { zoomOut, fit, zoomIn };

// Drawn like the application's line icons: a 24-unit grid, round 2-unit strokes.
QIcon floorViewIcon(FloorViewIcon icon, const QColor &color)
{
    constexpr int size = 20;
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (icon == FloorViewIcon::fit) {
        painter.drawPolyline(QPolygonF{{4, 9}, {4, 4}, {9, 4}});
        painter.drawPolyline(QPolygonF{{15, 4}, {20, 4}, {20, 9}});
        painter.drawPolyline(QPolygonF{{20, 15}, {20, 20}, {15, 20}});
        painter.drawPolyline(QPolygonF{{9, 20}, {4, 20}, {4, 15}});
    } else {
        painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        painter.drawLine(QLineF(15.5, 15.5, 20.5, 20.5));
        painter.drawLine(QLineF(7.5, 10.5, 13.5, 10.5));
        if (icon == FloorViewIcon::zoomIn)
            painter.drawLine(QLineF(10.5, 7.5, 10.5, 13.5));
    }
    painter.end();
    return QIcon(pixmap);
}

// `color` at `alpha` laid over `base`: an opaque colour.
QColor floorViewBlend(const QColor &color, const QColor &base, double alpha)
{
    const auto mix = [alpha](double over, double under) { return under + (over - under) * alpha; };
    return QColor::fromRgbF(static_cast<float>(mix(color.redF(), base.redF())),
                            static_cast<float>(mix(color.greenF(), base.greenF())),
                            static_cast<float>(mix(color.blueF(), base.blueF())));
}

QColor floorViewWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

double floorViewCornerRadius(TableShape shape, const QRectF &rect)
{
    const double half = std::min(rect.width(), rect.height()) / 2;
    // Round and oval: radius of half the width, which on a wider table meets the height's
    // half first and makes a stadium.
    if (shape == TableShape::round || shape == TableShape::oval)
        return half;
    return std::min(kFloorViewSquareRadius, half);
}

QPainterPath floorViewRoundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QRectF floorViewHandleRect(const QRectF &table)
{
    const double inset = kFloorViewHandleSize - kFloorViewHandleReach;
    return QRectF(table.right() - inset, table.bottom() - inset, kFloorViewHandleSize,
                  kFloorViewHandleSize);
}

// The fonts of one table size; tables of a floor mostly share a size, so they are kept.
struct FloorViewTextFonts {
    QFont name;
    QFont badge;
    QFont small;
    QFont seated;
    QFont total;
    QFont server;
    QFontMetricsF nameMetrics{name};
    QFontMetricsF badgeMetrics{badge};
    QFontMetricsF smallMetrics{small};
    QFontMetricsF seatedMetrics{seated};
    QFontMetricsF totalMetrics{total};
    QFontMetricsF serverMetrics{server};
};

QFont floorViewFont(int pixelSize, QFont::Weight weight)
{
    QFont font(AppTheme::fontFamily());
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(weight);
    return font;
}

FloorViewTextFonts floorViewFonts(int mainSize, int smallSize)
{
    QFont badge = floorViewFont(smallSize - 1, QFont::ExtraBold);
    badge.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return FloorViewTextFonts{
        .name = floorViewFont(mainSize, QFont::Bold),
        .badge = badge,
        .small = floorViewFont(smallSize, QFont::Normal),
        .seated = floorViewFont(smallSize, QFont::DemiBold),
        .total = floorViewFont(smallSize, QFont::Bold),
        .server = floorViewFont(smallSize - 1, QFont::Normal),
    };
}

// What a drawn table's pixels depend on; a cached picture of it stays while this is equal.
struct FloorViewSpriteKey {
    QSizeF size;
    double scale = 1;
    qreal ratio = 1;
    TableShape shape = TableShape::square;
    QRgb color = 0;
    bool selected = false;
    bool editMode = false;
    const AppTheme *theme = nullptr;
    QList<FloorCanvasTableLine> lines;

    bool operator==(const FloorViewSpriteKey &) const = default;
};

struct FloorViewSprite {
    FloorViewSpriteKey key;
    QPixmap pixmap;
    bool used = false;
};

} // namespace

class FloorPlanView::Private {
public:
    enum class Press { none, table, handle, background };

    Private(FloorPlanView *view, Clock &clock, Actions actions)
        : clock(clock)
        , actions(std::move(actions))
        , longPressTimer(clock.createTimer())
        , themeRedraw(view, [this] { redrawInTheme(); })
    {}

    void redrawInTheme()
    {
        const ColorScheme &colors = appliedTheme().colors();
        zoomOut->setIcon(floorViewIcon(FloorViewIcon::zoomOut, colors.onSurface));
        fitFloor->setIcon(floorViewIcon(FloorViewIcon::fit, colors.onSurface));
        zoomIn->setIcon(floorViewIcon(FloorViewIcon::zoomIn, colors.onSurface));
        themeRedraw.drawn();
        if (controls)
            controls->parentWidget()->update();
    }

    const TableModel *find(const QString &id) const
    {
        const auto at = indexById.constFind(id);
        return at == indexById.constEnd() ? nullptr : &tables.at(*at);
    }

    QRectF drawnRect(const TableModel &table) const
    {
        const QRectF stored = floorCanvasStoredRect(table);
        return QRectF(dragPositions.value(table.id(), stored.topLeft()),
                      resizeSizes.value(table.id(), stored.size()));
    }

    void resetPointer()
    {
        longPressTimer->stop();
        press = Press::none;
        pressTableId.clear();
        moved = false;
        longPressed = false;
        repeatPress = false;
    }

    const FloorViewTextFonts &fontsFor(int mainSize, int smallSize)
    {
        const int key = mainSize * 100 + smallSize;
        auto at = fonts.find(key);
        if (at == fonts.end())
            at = fonts.insert(key, floorViewFonts(mainSize, smallSize));
        return *at;
    }

    Clock &clock;
    Actions actions;
    QList<TableModel> tables;
    QList<TableModel> floorTables;
    QHash<QString, qsizetype> indexById;
    std::optional<QString> selectedTableId;
    std::optional<FloorLayoutModel> layout;
    bool editMode = false;
    QString currencyCode;

    QTransform transform;
    std::optional<QSizeF> lastViewportSize;
    std::optional<QSizeF> lastCanvasSize;
    QHash<QString, QPointF> dragPositions;
    QHash<QString, QSizeF> resizeSizes;

    // The grid, recorded again only when its spacing, colour or extent changes, and its
    // pixels at the current zoom and pan (with the background under it), so that a frame of
    // a drag copies it instead of drawing every line again.
    QPicture grid;
    QSizeF gridCanvas;
    QColor gridColor;
    int gridGeneration = 0;
    QPixmap gridLayer;
    QTransform gridLayerTransform;
    QColor gridLayerBackground;
    int gridLayerGeneration = -1;
    // Each shown table's pixels at the current zoom; a frame copies the unchanged ones.
    QHash<QString, FloorViewSprite> sprites;

    Press press = Press::none;
    QString pressTableId;
    QPointF pressAt;
    QPointF lastAt;
    bool moved = false;
    bool longPressed = false;
    // The second press of a double click: a double tap does nothing.
    bool repeatPress = false;
    std::unique_ptr<ClockTimer> longPressTimer;

    QHash<int, FloorViewTextFonts> fonts;

    QFrame *controls = nullptr;
    QToolButton *zoomOut = nullptr;
    QToolButton *fitFloor = nullptr;
    QToolButton *zoomIn = nullptr;
    ThemeRedraw themeRedraw;
};

FloorPlanView::FloorPlanView(Clock &clock, Actions actions, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this, clock, std::move(actions)))
{
    setObjectName(u"floorPlanView"_s);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);

    d->controls = new QFrame(this);
    d->controls->setObjectName(u"floorPlanZoomControls"_s);
    auto *row = new QHBoxLayout(d->controls);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    const auto addButton = [&](const QString &name, auto slot) {
        auto *button = new QToolButton(d->controls);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setAutoRaise(true);
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(kFloorViewControlButton, kFloorViewControlButton);
        connect(button, &QToolButton::clicked, this, slot);
        row->addWidget(button);
        return button;
    };
    d->zoomOut = addButton(u"Zoom out"_s, [this] { zoomOut(); });
    d->fitFloor = addButton(u"Fit floor"_s, [this] { fit(); });
    d->zoomIn = addButton(u"Zoom in"_s, [this] { zoomIn(); });
    d->redrawInTheme();
}

FloorPlanView::~FloorPlanView() = default;

void FloorPlanView::setTables(QList<TableModel> tables, QList<TableModel> floorTables)
{
    d->tables = std::move(tables);
    d->floorTables = std::move(floorTables);
    d->indexById.clear();
    for (qsizetype i = 0; i < d->tables.size(); ++i)
        d->indexById.insert(d->tables.at(i).id(), i);
    fitWhenSizesChange();
    update();
}

void FloorPlanView::setSelectedTableId(std::optional<QString> tableId)
{
    if (d->selectedTableId == tableId)
        return;
    d->selectedTableId = std::move(tableId);
    update();
}

void FloorPlanView::setLayout(std::optional<FloorLayoutModel> layout)
{
    d->layout = std::move(layout);
    fitWhenSizesChange();
    update();
}

void FloorPlanView::setEditMode(bool editMode)
{
    if (d->editMode == editMode)
        return;
    d->editMode = editMode;
    // A gesture begun in the other mode ends without a report.
    d->resetPointer();
    d->dragPositions.clear();
    d->resizeSizes.clear();
    unsetCursor();
    update();
}

void FloorPlanView::setCurrencyCode(QString currencyCode)
{
    if (d->currencyCode == currencyCode)
        return;
    d->currencyCode = std::move(currencyCode);
    update();
}

QSizeF FloorPlanView::canvasSize() const
{
    return floorCanvasSize(d->tables, d->layout, QSizeF(size()));
}

double FloorPlanView::scale() const
{
    return std::max(std::abs(d->transform.m11()), std::abs(d->transform.m22()));
}

QTransform FloorPlanView::viewTransform() const
{
    return d->transform;
}

void FloorPlanView::zoomOut()
{
    zoomAround(QRectF(rect()).center(), kFloorViewZoomOutFactor);
}

void FloorPlanView::fit()
{
    d->transform = floorCanvasFitTransform(QSizeF(size()), canvasSize());
    update();
}

void FloorPlanView::zoomIn()
{
    zoomAround(QRectF(rect()).center(), kFloorViewZoomInFactor);
}

double FloorPlanView::fitScale() const
{
    return floorCanvasFitScale(QSizeF(size()), canvasSize());
}

double FloorPlanView::minimumZoom() const
{
    return floorCanvasMinimumZoom(fitScale());
}

QRectF FloorPlanView::tableRect(const QString &tableId) const
{
    const TableModel *table = d->find(tableId);
    return table ? d->drawnRect(*table) : QRectF();
}

QPointF FloorPlanView::toViewport(const QPointF &canvasPoint) const
{
    return d->transform.map(canvasPoint);
}

double FloorPlanView::snap(double value)
{
    return floorCanvasSnap(value);
}

QToolButton *FloorPlanView::zoomOutButton() const
{
    return d->zoomOut;
}

QToolButton *FloorPlanView::fitButton() const
{
    return d->fitFloor;
}

QToolButton *FloorPlanView::zoomInButton() const
{
    return d->zoomIn;
}

void FloorPlanView::zoomAround(const QPointF &anchor, double factor)
{
    d->transform = floorCanvasZoomed(d->transform, factor, anchor, minimumZoom());
    update();
}

void FloorPlanView::fitWhenSizesChange()
{
    const QSizeF viewport(size());
    const QSizeF canvas = canvasSize();
    if (d->lastViewportSize == viewport && d->lastCanvasSize == canvas)
        return;
    d->lastViewportSize = viewport;
    d->lastCanvasSize = canvas;
    // After the frame, and only if nothing changed again meanwhile (a newer check is queued
    // then).
    QMetaObject::invokeMethod(
        this,
        [this, viewport, canvas] {
            if (d->lastViewportSize != viewport || d->lastCanvasSize != canvas)
                return;
            if (!isVisible()) {
                // Fitted when shown instead.
                d->lastViewportSize.reset();
                return;
            }
            if (QSizeF(size()) == viewport && canvasSize() == canvas)
                fit();
        },
        Qt::QueuedConnection);
}

FloorPlanView::Hit FloorPlanView::hitTest(const QPointF &viewportPoint) const
{
    const QPointF point = d->transform.inverted().map(viewportPoint);
    // Later tables lie over earlier ones, each with its own handle.
    for (qsizetype i = d->tables.size() - 1; i >= 0; --i) {
        const TableModel &table = d->tables.at(i);
        const QRectF drawn = d->drawnRect(table);
        if (d->editMode && floorViewHandleRect(drawn).contains(point))
            return Hit{table.id(), true};
        if (drawn.contains(point))
            return Hit{table.id(), false};
    }
    return Hit{};
}

void FloorPlanView::showCursorFor(const QPointF &viewportPoint)
{
    const Hit hit = hitTest(viewportPoint);
    if (hit.tableId.isEmpty())
        unsetCursor();
    else if (!d->editMode)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(hit.onHandle ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

void FloorPlanView::mousePressEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    if (event->button() == Qt::RightButton) {
        event->accept();
        const Hit hit = hitTest(position);
        if (d->editMode || hit.tableId.isEmpty() || !d->actions.onTableLongPress)
            return;
        if (const TableModel *table = d->find(hit.tableId)) {
            const TableModel pressed = *table;
            d->actions.onTableLongPress(pressed);
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    d->resetPointer();
    const Hit hit = hitTest(position);
    d->press = hit.tableId.isEmpty() ? Private::Press::background
               : hit.onHandle        ? Private::Press::handle
                                     : Private::Press::table;
    d->pressTableId = hit.tableId;
    d->pressAt = position;
    d->lastAt = position;
    if (!d->editMode && d->press == Private::Press::table) {
        d->longPressTimer->start(gesture::kLongPressDelay, false, [this] {
            if (d->editMode || d->press != Private::Press::table || d->moved)
                return;
            d->longPressed = true;
            const TableModel *table = d->find(d->pressTableId);
            if (!table || !d->actions.onTableLongPress)
                return;
            const TableModel pressed = *table;
            d->actions.onTableLongPress(pressed);
        });
    }
}

void FloorPlanView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !d->editMode) {
        d->longPressTimer->stop();
        d->repeatPress = true;
    }
}

void FloorPlanView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    if (!(event->buttons() & Qt::LeftButton) || d->press == Private::Press::none) {
        showCursorFor(position);
        return;
    }
    event->accept();
    if (!d->moved) {
        if (QLineF(d->pressAt, position).length() <= gesture::kTouchSlop)
            return;
        // The whole way from the press counts, so the table stays under the pointer.
        d->moved = true;
        d->longPressTimer->stop();
        d->lastAt = d->pressAt;
        if (d->editMode) {
            const TableModel *table = d->find(d->pressTableId);
            if (!table) {
                d->press = Private::Press::none;
                return;
            }
            const QRectF drawn = d->drawnRect(*table);
            if (d->press == Private::Press::table)
                d->dragPositions.insert(table->id(), drawn.topLeft());
            else if (d->press == Private::Press::handle)
                d->resizeSizes.insert(table->id(), drawn.size());
        }
    }
    const QPointF movement = position - d->lastAt;
    d->lastAt = position;
    if (!d->editMode) {
        // Panning has no bounds.
        d->transform *= QTransform::fromTranslate(movement.x(), movement.y());
        update();
        return;
    }
    const TableModel *table = d->find(d->pressTableId);
    if (!table)
        return;
    const QPointF canvasMovement = movement / scale();
    const QRectF drawn = d->drawnRect(*table);
    if (d->press == Private::Press::table) {
        auto at = d->dragPositions.find(table->id());
        if (at == d->dragPositions.end())
            return;
        *at = floorCanvasDragStep(*at, canvasMovement, drawn.size(), canvasSize());
    } else if (d->press == Private::Press::handle) {
        auto at = d->resizeSizes.find(table->id());
        if (at == d->resizeSizes.end())
            return;
        *at = floorCanvasResizeStep(*at, canvasMovement, drawn.topLeft(), canvasSize());
    } else {
        return;
    }
    update();
}

void FloorPlanView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const Private::Press press = d->press;
    const QString tableId = d->pressTableId;
    const bool tapped = !d->moved && !d->longPressed && !d->repeatPress;
    d->resetPointer();
    const QPointer<FloorPlanView> alive(this);
    if (d->editMode) {
        // The view shows the stored place again; the owner's data decides where it goes.
        if (press == Private::Press::table) {
            const std::optional<QPointF> dropped =
                d->dragPositions.contains(tableId)
                    ? std::optional<QPointF>(d->dragPositions.take(tableId))
                    : std::nullopt;
            update();
            const TableModel *table = d->find(tableId);
            if (dropped && table && d->actions.onTableMoved) {
                const TableModel moved = *table;
                d->actions.onTableMoved(moved, snap(dropped->x()), snap(dropped->y()));
            }
        } else if (press == Private::Press::handle) {
            const std::optional<QSizeF> resized =
                d->resizeSizes.contains(tableId)
                    ? std::optional<QSizeF>(d->resizeSizes.take(tableId))
                    : std::nullopt;
            update();
            const TableModel *table = d->find(tableId);
            if (resized && table && d->actions.onTableResized) {
                const TableModel changed = *table;
                const QSizeF reported = floorCanvasResizeResult(*resized);
                d->actions.onTableResized(changed, reported.width(), reported.height());
            }
        }
    } else if (press == Private::Press::table && tapped && d->actions.onTableTap) {
        if (const TableModel *table = d->find(tableId)) {
            const TableModel pressed = *table;
            d->actions.onTableTap(pressed);
        }
    }
    if (alive)
        showCursorFor(event->position());
}

void FloorPlanView::wheelEvent(QWheelEvent *event)
{
    double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        notches = event->pixelDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    event->accept();
    zoomAround(event->position(), std::pow(kFloorViewWheelNotchFactor, notches));
}

bool FloorPlanView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        // Pinching zooms in edit mode too.
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomAround(gesture->position(), 1.0 + gesture->value());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void FloorPlanView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->controls->adjustSize();
    d->controls->move(width() - d->controls->width() - kFloorViewControlsInset,
                      kFloorViewControlsInset);
    fitWhenSizesChange();
}

void FloorPlanView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitWhenSizesChange();
}

void FloorPlanView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    d->themeRedraw.changed(event);
}

void FloorPlanView::paintEvent(QPaintEvent *event)
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);

    const QSizeF canvas = canvasSize();
    const QColor gridColor = floorViewWithAlpha(colors.outlineVariant, 0.3);
    if (d->gridGeneration == 0 || d->gridCanvas != canvas || d->gridColor != gridColor) {
        d->grid = QPicture();
        QPainter recorder(&d->grid);
        recorder.setPen(QPen(gridColor, 0.5));
        QList<QLineF> lines;
        for (double x = 0; x <= canvas.width(); x += kFloorCanvasGridSize)
            lines.append(QLineF(x, 0, x, canvas.height()));
        for (double y = 0; y <= canvas.height(); y += kFloorCanvasGridSize)
            lines.append(QLineF(0, y, canvas.width(), y));
        recorder.drawLines(lines);
        recorder.end();
        d->gridCanvas = canvas;
        d->gridColor = gridColor;
        ++d->gridGeneration;
    }
    const QSize layerSize = (QSizeF(size()) * ratio).toSize();
    if (d->gridLayerGeneration != d->gridGeneration || d->gridLayer.size() != layerSize ||
        d->gridLayer.devicePixelRatio() != ratio || d->gridLayerTransform != d->transform ||
        d->gridLayerBackground != colors.background) {
        d->gridLayer = QPixmap(layerSize);
        d->gridLayer.setDevicePixelRatio(ratio);
        d->gridLayer.fill(colors.background);
        QPainter layer(&d->gridLayer);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setTransform(d->transform);
        layer.drawPicture(0, 0, d->grid);
        layer.end();
        d->gridLayerGeneration = d->gridGeneration;
        d->gridLayerTransform = d->transform;
        d->gridLayerBackground = colors.background;
    }
    painter.drawPixmap(QPointF(0, 0), d->gridLayer);

    // A table's glow and handle reach a little beyond it.
    const QRectF visible = d->transform.inverted().mapRect(QRectF(event->rect()));
    const QDateTime now = d->clock.now();
    for (FloorViewSprite &sprite : d->sprites)
        sprite.used = false;
    for (const TableModel &table : std::as_const(d->tables)) {
        const QRectF drawn = d->drawnRect(table);
        if (!drawn
                 .adjusted(-kFloorViewSpriteMargin, -kFloorViewSpriteMargin, kFloorViewSpriteMargin,
                           kFloorViewSpriteMargin)
                 .intersects(visible))
            continue;
        paintTable(painter, table, drawn, now);
    }
    d->sprites.removeIf([](const auto &entry) { return !entry.value().used; });

    painter.setRenderHint(QPainter::Antialiasing);
    // The raised group behind the zoom buttons.
    const QRectF group = QRectF(d->controls->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(floorViewWithAlpha(Qt::black, theme.isDark() ? 0.3 : 0.12));
    painter.drawRoundedRect(group.translated(0, 2), 10, 10);
    painter.setBrush(colors.surface);
    painter.setPen(QPen(colors.outlineVariant, 1));
    painter.drawRoundedRect(group, 10, 10);
}

void FloorPlanView::paintTable(QPainter &painter, const TableModel &table, const QRectF &rect,
                               const QDateTime &now)
{
    const AppTheme &theme = appliedTheme();
    const qreal ratio = devicePixelRatioF();
    FloorViewSpriteKey key{
        .size = rect.size(),
        .scale = scale(),
        .ratio = ratio,
        .shape = table.shape(),
        .color = floorCanvasTableColor(table, d->floorTables).rgba(),
        .selected = d->selectedTableId && *d->selectedTableId == table.id(),
        .editMode = d->editMode,
        .theme = &theme,
        .lines = floorCanvasTableLines(table, now, d->currencyCode),
    };
    FloorViewSprite &sprite = d->sprites[table.id()];
    sprite.used = true;
    const double margin = kFloorViewSpriteMargin;
    if (sprite.pixmap.isNull() || sprite.key != key) {
        const QSizeF logical = (rect.size() + QSizeF(2 * margin, 2 * margin)) * key.scale;
        sprite.pixmap = QPixmap((logical * ratio).toSize() + QSize(1, 1));
        sprite.pixmap.setDevicePixelRatio(ratio);
        sprite.pixmap.fill(Qt::transparent);
        QPainter picture(&sprite.pixmap);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.scale(key.scale, key.scale);
        picture.translate(margin, margin);
        drawTable(picture, key.lines, QColor::fromRgba(key.color), key.selected, table.shape(),
                  QRectF(QPointF(0, 0), rect.size()));
        picture.end();
        sprite.key = std::move(key);
    }
    // On whole device pixels, so the copy is not resampled.
    const QPointF at = d->transform.map(rect.topLeft() - QPointF(margin, margin)) * ratio;
    painter.drawPixmap(QPointF(std::round(at.x()), std::round(at.y())) / ratio, sprite.pixmap);
}

void FloorPlanView::drawTable(QPainter &painter, const QList<FloorCanvasTableLine> &lines,
                              const QColor &statusColor, bool selected, TableShape shape,
                              const QRectF &rect)
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    const double radius = floorViewCornerRadius(shape, rect);

    painter.setPen(Qt::NoPen);
    if (selected) {
        // A glow in the primary colour (spread 2, blur 8), as rings fading outwards.
        for (int ring = 3; ring >= 0; --ring) {
            const double grow = 2 + ring * 2;
            painter.setBrush(floorViewWithAlpha(colors.primary, 0.3 / 4));
            painter.drawPath(
                floorViewRoundedRect(rect.adjusted(-grow, -grow, grow, grow), radius + grow));
        }
    } else {
        painter.setBrush(floorViewWithAlpha(Qt::black, 0.05));
        painter.drawPath(
            floorViewRoundedRect(rect.translated(0, 2).adjusted(-1, -1, 1, 1), radius + 1));
        painter.drawPath(floorViewRoundedRect(rect.translated(0, 2), radius));
    }

    const double borderWidth = selected ? 3 : 2;
    const QColor border = selected || d->editMode ? colors.primary : statusColor;
    const double half = borderWidth / 2;
    painter.setBrush(floorViewBlend(statusColor, colors.surface, theme.isDark() ? 0.22 : 0.14));
    painter.setPen(QPen(border, borderWidth));
    painter.drawPath(floorViewRoundedRect(rect.adjusted(half, half, -half, -half),
                                          std::max(0.0, radius - half)));

    paintTableText(painter, lines, rect, statusColor);
    // Part of the table's picture, so a later table covers it as it covers the table.
    if (d->editMode)
        paintHandle(painter, rect);
}

void FloorPlanView::paintTableText(QPainter &painter, const QList<FloorCanvasTableLine> &lines,
                                   const QRectF &rect, const QColor &statusColor)
{
    using Kind = FloorCanvasTableLine::Kind;
    const ColorScheme &colors = appliedTheme().colors();
    const double side = std::min(rect.width(), rect.height());
    const int mainSize = static_cast<int>(std::lround(std::clamp(0.16 * side, 11.0, 18.0)));
    const int smallSize = static_cast<int>(std::lround(std::clamp(0.12 * side, 9.0, 13.0)));
    const FloorViewTextFonts &fonts = d->fontsFor(mainSize, smallSize);
    const double width = std::max(0.0, rect.width() - 2 * kFloorViewTextSideSpace);

    struct Row {
        QList<FloorCanvasTableLine> parts;
        double height = 0;
    };
    QList<Row> rows;
    for (const FloorCanvasTableLine &line : lines) {
        // Seated time and total share a row when they fit side by side.
        if (line.kind == Kind::total && !rows.isEmpty() &&
            rows.last().parts.constFirst().kind == Kind::seatedTime &&
            fonts.seatedMetrics.horizontalAdvance(rows.last().parts.constFirst().text) +
                    kFloorViewTimeTotalGap + fonts.totalMetrics.horizontalAdvance(line.text) <=
                width) {
            rows.last().parts.append(line);
            rows.last().height = std::max(rows.last().height, fonts.totalMetrics.height());
            continue;
        }
        double height = 0;
        switch (line.kind) {
        case Kind::name:
            height = fonts.nameMetrics.height();
            break;
        case Kind::foodReady:
            height = fonts.badgeMetrics.height() + 4;
            break;
        case Kind::guests:
            height = fonts.smallMetrics.height();
            break;
        case Kind::seatedTime:
            height = fonts.seatedMetrics.height();
            break;
        case Kind::total:
            height = fonts.totalMetrics.height();
            break;
        case Kind::server:
            height = fonts.serverMetrics.height();
            break;
        }
        rows.append(Row{{line}, height});
    }
    const auto totalHeight = [&rows] {
        double sum = 0;
        for (const Row &row : rows)
            sum += row.height;
        return sum + kFloorViewLineGap * std::max<qsizetype>(0, rows.size() - 1);
    };
    // A small table keeps its first lines rather than spilling over its edge.
    while (rows.size() > 1 && totalHeight() > rect.height() - 4)
        rows.removeLast();

    const auto fontOf = [&fonts](Kind kind) -> const QFont & {
        switch (kind) {
        case Kind::name:
            return fonts.name;
        case Kind::foodReady:
            return fonts.badge;
        case Kind::seatedTime:
            return fonts.seated;
        case Kind::total:
            return fonts.total;
        case Kind::server:
            return fonts.server;
        case Kind::guests:
            break;
        }
        return fonts.small;
    };
    const auto metricsOf = [&fonts](Kind kind) -> const QFontMetricsF & {
        switch (kind) {
        case Kind::name:
            return fonts.nameMetrics;
        case Kind::foodReady:
            return fonts.badgeMetrics;
        case Kind::seatedTime:
            return fonts.seatedMetrics;
        case Kind::total:
            return fonts.totalMetrics;
        case Kind::server:
            return fonts.serverMetrics;
        case Kind::guests:
            break;
        }
        return fonts.smallMetrics;
    };
    const auto colorOf = [&](Kind kind) {
        switch (kind) {
        case Kind::name:
            return colors.onSurface;
        case Kind::foodReady:
            return QColor(Qt::white);
        case Kind::seatedTime:
            return statusColor;
        case Kind::total:
            return colors.primary;
        case Kind::guests:
        case Kind::server:
            break;
        }
        return colors.onSurfaceVariant;
    };

    double y = rect.center().y() - totalHeight() / 2;
    painter.setBrush(Qt::NoBrush);
    for (const Row &row : std::as_const(rows)) {
        const Kind first = row.parts.constFirst().kind;
        if (first == Kind::foodReady) {
            const QFontMetricsF &metrics = fonts.badgeMetrics;
            const QString text = row.parts.constFirst().text;
            const double badgeWidth =
                std::min(width, metrics.horizontalAdvance(text) + 2 * kFloorViewTextSideSpace);
            const QRectF badge(rect.center().x() - badgeWidth / 2, y, badgeWidth, row.height);
            painter.setPen(Qt::NoPen);
            painter.setBrush(floorCanvasFoodReadyBadgeColor());
            painter.drawRoundedRect(badge, 4, 4);
            painter.setBrush(Qt::NoBrush);
            painter.setFont(fonts.badge);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter,
                             metrics.elidedText(text, Qt::ElideRight, badgeWidth));
        } else if (row.parts.size() == 2) {
            constexpr double gap = kFloorViewTimeTotalGap;
            const FloorCanvasTableLine &time = row.parts.at(0);
            const FloorCanvasTableLine &total = row.parts.at(1);
            const double timeWidth = fonts.seatedMetrics.horizontalAdvance(time.text);
            const double totalWidth = fonts.totalMetrics.horizontalAdvance(total.text);
            double x = rect.center().x() - (timeWidth + gap + totalWidth) / 2;
            painter.setFont(fonts.seated);
            painter.setPen(colorOf(time.kind));
            painter.drawText(QRectF(x, y, timeWidth + 1, row.height), Qt::AlignCenter, time.text);
            x += timeWidth + gap;
            painter.setFont(fonts.total);
            painter.setPen(colorOf(total.kind));
            painter.drawText(QRectF(x, y, totalWidth + 1, row.height), Qt::AlignCenter, total.text);
        } else {
            const FloorCanvasTableLine &line = row.parts.constFirst();
            painter.setFont(fontOf(line.kind));
            painter.setPen(colorOf(line.kind));
            const QString text =
                line.kind == Kind::name || line.kind == Kind::server
                    ? metricsOf(line.kind).elidedText(line.text, Qt::ElideRight, width)
                    : line.text;
            painter.drawText(QRectF(rect.left() + kFloorViewTextSideSpace, y, width, row.height),
                             Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        y += row.height + kFloorViewLineGap;
    }
}

void FloorPlanView::paintHandle(QPainter &painter, const QRectF &table)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QRectF handle = floorViewHandleRect(table);
    painter.setPen(Qt::NoPen);
    painter.setBrush(floorViewWithAlpha(Qt::black, 0.2));
    painter.drawRoundedRect(handle.translated(0, 1), 4, 4);
    painter.setBrush(colors.primary);
    painter.setPen(QPen(colors.surface, 2));
    painter.drawRoundedRect(handle.adjusted(1, 1, -1, -1), 3, 3);
    // An expand mark: a diagonal with an arrowhead at each end.
    const QRectF mark = handle.adjusted(5, 5, -5, -5);
    painter.setPen(QPen(colors.onPrimary, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QLineF(mark.bottomLeft(), mark.topRight()));
    const double head = mark.width() * 0.45;
    painter.drawPolyline(QPolygonF{mark.topRight() + QPointF(-head, 0), mark.topRight(),
                                   mark.topRight() + QPointF(0, head)});
    painter.drawPolyline(QPolygonF{mark.bottomLeft() + QPointF(0, -head), mark.bottomLeft(),
                                   mark.bottomLeft() + QPointF(head, 0)});
}

// ---- legend --------------------------------------------------------------------------------

namespace {

constexpr int kFloorLegendSwatch = 12;
constexpr int kFloorLegendSwatchGap = 6;
constexpr int kFloorLegendEntryGap = 16;
constexpr int kFloorLegendRowGap = 8;

QFont floorLegendFont()
{
    return appliedTheme().font(TextStyleRole::labelSmall);
}

} // namespace

TableStatusLegend::TableStatusLegend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tableStatusLegend"_s);
    QStringList labels;
    for (const FloorCanvasLegendEntry &entry : floorCanvasLegendEntries())
        labels << entry.label;
    setAccessibleName(labels.join(u", "_s));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QRect> TableStatusLegend::layoutEntries(int width) const
{
    const QFontMetrics metrics(floorLegendFont());
    const int rowHeight = std::max(kFloorLegendSwatch, metrics.height());
    QList<QRect> rects;
    int x = 0;
    int y = 0;
    for (const FloorCanvasLegendEntry &entry : floorCanvasLegendEntries()) {
        const int entryWidth =
            kFloorLegendSwatch + kFloorLegendSwatchGap + metrics.horizontalAdvance(entry.label);
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += rowHeight + kFloorLegendRowGap;
        }
        rects.append(QRect(x, y, entryWidth, rowHeight));
        x += entryWidth + kFloorLegendEntryGap;
    }
    return rects;
}

QList<QRect> TableStatusLegend::entryRects() const
{
    return layoutEntries(width());
}

int TableStatusLegend::heightForWidth(int width) const
{
    const QList<QRect> rects = layoutEntries(width);
    return rects.isEmpty() ? 0 : rects.constLast().bottom() + 1;
}

QSize TableStatusLegend::sizeHint() const
{
    const QList<QRect> rects = layoutEntries(std::numeric_limits<int>::max());
    return QSize(rects.constLast().right() + 1, rects.constLast().bottom() + 1);
}

QSize TableStatusLegend::minimumSizeHint() const
{
    int widest = 0;
    for (const QRect &rect : layoutEntries(0))
        widest = std::max(widest, rect.width());
    return QSize(widest, heightForWidth(widest));
}

void TableStatusLegend::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(floorLegendFont());
    const QList<FloorCanvasLegendEntry> entries = floorCanvasLegendEntries();
    const QList<QRect> rects = entryRects();
    for (qsizetype i = 0; i < entries.size() && i < rects.size(); ++i) {
        const QRect &rect = rects.at(i);
        const QRectF swatch(rect.left(), rect.center().y() - kFloorLegendSwatch / 2.0 + 0.5,
                            kFloorLegendSwatch, kFloorLegendSwatch);
        painter.setPen(Qt::NoPen);
        painter.setBrush(entries.at(i).color);
        painter.drawRoundedRect(swatch, 3, 3);
        painter.setPen(colors.onSurfaceVariant);
        painter.drawText(rect.adjusted(kFloorLegendSwatch + kFloorLegendSwatchGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, entries.at(i).label);
    }
}

void TableStatusLegend::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

} // namespace kelvra

#include "moc_floor_plan_view.cpp"
