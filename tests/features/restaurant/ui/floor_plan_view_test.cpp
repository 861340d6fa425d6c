// The floor canvas offscreen, driven by mouse events: the automatic fit and the zoom buttons
// with their limits, drags and resizes in edit mode reported once at release and snapped,
// taps, long presses (on the fake clock) and right clicks outside edit mode, panning, wheel
// and pinch zoom, the cursors, the painted fill by status and theme, and the legend's order
// and wrapping; pictures of a mixed floor in both themes and of edit mode.

#include "features/restaurant/floor/ui/floor_plan_view.h"

#include "features/restaurant/floor/state/floor_canvas_model.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

TableModel floorViewTable(const char *id, QRectF place, TableStatus status = TableStatus::available,
                          TableShape shape = TableShape::square)
{
    TableModel::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = u"T"_s + fields.id;
    fields.floorPlanId = u"P1"_s;
    fields.status = status;
    fields.shape = shape;
    TablePositionModel::Fields where;
    where.x = place.x();
    where.y = place.y();
    where.width = place.width();
    where.height = place.height();
    fields.position = TablePositionModel(where);
    return TableModel(fields);
}

struct FloorViewMove {
    QString tableId;
    double x;
    double y;
};

class FloorPlanViewTest : public ::testing::Test {
protected:
    FloorPlanViewTest()
        : m_sheet(qApp->styleSheet())
    {
        applyTheme(*qApp, AppTheme::light());
    }
    ~FloorPlanViewTest() override
    {
        view.reset();
        drainEvents();
        applyTheme(*qApp, AppTheme::light());
        qApp->setStyleSheet(m_sheet);
    }

    FloorPlanView *open(QList<TableModel> tables, QSize viewport = QSize(1200, 1000),
                        std::optional<FloorLayoutModel> layout = FloorLayoutModel())
    {
        FloorPlanView::Actions actions{
            .onTableTap = [this](const TableModel &table) { taps << table.id(); },
            .onTableLongPress = [this](const TableModel &table) { longPresses << table.id(); },
            .onTableMoved =
                [this](const TableModel &table, double x, double y) {
                    moves.append({table.id(), x, y});
                },
            .onTableResized =
                [this](const TableModel &table, double width, double height) {
                    resizes.append({table.id(), width, height});
                },
        };
        view = std::make_unique<FloorPlanView>(clock, std::move(actions));
        view->setLayout(std::move(layout));
        view->setTables(std::move(tables));
        view->resize(viewport);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        drainEvents();
        return view.get();
    }

    QPoint at(const QPointF &canvasPoint) const { return view->toViewport(canvasPoint).toPoint(); }
    QPoint centreOf(const char *id) const
    {
        return at(view->tableRect(QString::fromUtf8(id)).center());
    }
    // Just inside the handle's part beyond the table's corner.
    QPoint handleOf(const char *id) const
    {
        return at(view->tableRect(QString::fromUtf8(id)).bottomRight() + QPointF(3, 3));
    }
    // Press, move there in a few steps, and `beforeRelease` with the button still held.
    void drag(QPoint from, QPoint to, const std::function<void()> &beforeRelease = {})
    {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        constexpr int steps = 4;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(view.get(), from + (to - from) * i / steps);
        if (beforeRelease)
            beforeRelease();
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    }
    bool nothingReported() const
    {
        return taps.isEmpty() && longPresses.isEmpty() && moves.isEmpty() && resizes.isEmpty();
    }

    FakeClock clock;
    std::unique_ptr<FloorPlanView> view;
    QStringList taps;
    QStringList longPresses;
    QList<FloorViewMove> moves;
    QList<FloorViewMove> resizes;

private:
    QString m_sheet;
};

TEST_F(FloorPlanViewTest, FitsItselfAndTheButtonsZoomWithinTheirLimits)
{
    FloorPlanView *canvas = open({floorViewTable("1", QRectF(100, 100, 80, 80))}, QSize(500, 400));
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.5) << "fitted when first shown";
    EXPECT_EQ(canvas->viewTransform().dx(), 0);
    EXPECT_EQ(canvas->viewTransform().dy(), 0);
    EXPECT_DOUBLE_EQ(canvas->minimumZoom(), 0.25);

    // In this order, at the top right corner 8 px in.
    QToolButton *zoomOut = canvas->zoomOutButton();
    QToolButton *fitFloor = canvas->fitButton();
    QToolButton *zoomIn = canvas->zoomInButton();
    EXPECT_EQ(zoomOut->accessibleName(), u"Zoom out"_s);
    EXPECT_EQ(fitFloor->toolTip(), u"Fit floor"_s);
    EXPECT_EQ(zoomIn->accessibleName(), u"Zoom in"_s);
    EXPECT_LT(zoomOut->mapTo(canvas, QPoint()).x(), fitFloor->mapTo(canvas, QPoint()).x());
    EXPECT_LT(fitFloor->mapTo(canvas, QPoint()).x(), zoomIn->mapTo(canvas, QPoint()).x());
    const QRect group = zoomIn->parentWidget()->geometry();
    EXPECT_EQ(group.top(), 8);
    EXPECT_EQ(canvas->width() - 1 - group.right(), 8);

    // The canvas point under the viewport's centre stays there.
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.625);
    EXPECT_EQ(canvas->toViewport(QPointF(500, 400)), QPointF(250, 200));
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(canvas->scale(), 3);
    QTest::mouseClick(fitFloor, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.5);
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.25);

    // More room than the canvas needs: natural size, centred.
    canvas->resize(1200, 1000);
    drainEvents();
    EXPECT_DOUBLE_EQ(canvas->scale(), 1);
    EXPECT_EQ(canvas->viewTransform().dx(), 100);
    EXPECT_EQ(canvas->viewTransform().dy(), 100);
    EXPECT_DOUBLE_EQ(canvas->minimumZoom(), 0.5);
}

TEST_F(FloorPlanViewTest, TheUsersZoomStaysUntilTheTablesWidenTheCanvas)
{
    const TableModel table = floorViewTable("1", QRectF(100, 100, 80, 80));
    FloorPlanView *canvas = open({table}, QSize(500, 400));
    canvas->zoomIn();
    const QTransform chosen = canvas->viewTransform();
    canvas->setTables({table, floorViewTable("2", QRectF(600, 500, 80, 80))});
    drainEvents();
    EXPECT_EQ(canvas->viewTransform(), chosen) << "a refresh within the canvas keeps the zoom";

    canvas->setTables({table, floorViewTable("2", QRectF(950, 100, 80, 80))});
    EXPECT_EQ(canvas->canvasSize(), QSizeF(1054, 800));
    EXPECT_EQ(canvas->viewTransform(), chosen) << "fitted after the frame, not at once";
    drainEvents();
    EXPECT_DOUBLE_EQ(canvas->scale(), 500.0 / 1054);
    EXPECT_NEAR(canvas->viewTransform().dx(), 0, 1e-9);
    EXPECT_NEAR(canvas->viewTransform().dy(), (400 - 800 * 500.0 / 1054) / 2, 1e-9);
}

TEST_F(FloorPlanViewTest, AnEditDragReportsOnceAtReleaseSnappedAndStaysOnTheCanvas)
{
    FloorPlanView *canvas = open({floorViewTable("1", QRectF(100, 100, 80, 80)),
                                  floorViewTable("2", QRectF(400, 300, 90, 90))});
    canvas->setEditMode(true);
    ASSERT_DOUBLE_EQ(canvas->scale(), 1);
    struct Case {
        const char *table;
        QPointF by; // canvas units at scale 1
        QPointF reported;
    };
    const Case cases[] = {
        {"1", QPointF(-53, 33), QPointF(40, 140)},
        {"1", QPointF(-50, -50), QPointF(60, 60)},
        {"1", QPointF(-400, -300), QPointF(0, 0)},
        // Held at 910 by 710, the far edges on the canvas's; snapped past them.
        {"2", QPointF(2000, 2000), QPointF(920, 720)},
    };
    for (const Case &c : cases) {
        moves.clear();
        const QString id = QString::fromUtf8(c.table);
        const QRectF before = canvas->tableRect(id);
        const QPoint from = centreOf(c.table);
        drag(from, from + c.by.toPoint(), [&] {
            EXPECT_TRUE(moves.isEmpty()) << "nothing reported while dragging";
            const QRectF during = canvas->tableRect(id);
            EXPECT_GE(during.left(), 0);
            EXPECT_GE(during.top(), 0);
            EXPECT_LE(during.right(), canvas->canvasSize().width());
            EXPECT_LE(during.bottom(), canvas->canvasSize().height());
        });
        ASSERT_EQ(moves.size(), 1) << c.table << " by " << c.by.x() << "," << c.by.y();
        EXPECT_EQ(moves.at(0).tableId, id);
        EXPECT_EQ(QPointF(moves.at(0).x, moves.at(0).y), c.reported);
        EXPECT_EQ(canvas->tableRect(id), before) << "the owner's data decides the place";
    }
    EXPECT_TRUE(taps.isEmpty());
    EXPECT_TRUE(resizes.isEmpty());
}

TEST_F(FloorPlanViewTest, AResizeSnapsAtReleaseAndNeverGoesBelowTheSmallestSide)
{
    // T2 stands 30 units from the right edge of the canvas.
    FloorPlanView *canvas = open({floorViewTable("1", QRectF(100, 100, 100, 100)),
                                  floorViewTable("2", QRectF(970, 500, 6, 60))});
    canvas->setEditMode(true);
    ASSERT_EQ(canvas->canvasSize().width(), 1000);

    const QPoint corner = handleOf("1");
    drag(corner, corner + QPoint(-29, -31), [&] {
        EXPECT_EQ(canvas->tableRect(u"1"_s).size(), QSizeF(71, 69));
        EXPECT_TRUE(resizes.isEmpty());
    });
    ASSERT_EQ(resizes.size(), 1);
    EXPECT_EQ(resizes.at(0).tableId, u"1"_s);
    EXPECT_EQ(QSizeF(resizes.at(0).x, resizes.at(0).y), QSizeF(80, 60));
    EXPECT_TRUE(moves.isEmpty()) << "the handle does not move the table";

    drag(corner, corner + QPoint(-90, -90),
         [&] { EXPECT_EQ(canvas->tableRect(u"1"_s).size(), QSizeF(60, 60)); });
    EXPECT_EQ(QSizeF(resizes.at(1).x, resizes.at(1).y), QSizeF(60, 60));

    const QPoint edge = handleOf("2");
    drag(edge, edge + QPoint(50, 0), [&] { EXPECT_EQ(canvas->tableRect(u"2"_s).width(), 60); });
    ASSERT_EQ(resizes.size(), 3);
    EXPECT_EQ(QSizeF(resizes.at(2).x, resizes.at(2).y), QSizeF(60, 60));
    EXPECT_EQ(canvas->tableRect(u"1"_s), QRectF(100, 100, 100, 100));
}

TEST_F(FloorPlanViewTest, EditModeIgnoresTapsAndLongPressesAndDoesNotPan)
{
    FloorPlanView *canvas = open({floorViewTable("1", QRectF(100, 100, 80, 80))});
    canvas->setEditMode(true);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf("1"));
    QTest::mouseClick(canvas, Qt::RightButton, {}, centreOf("1"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, centreOf("1"));
    clock.advance(600ms);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, centreOf("1"));
    // A press that barely moves is no drag.
    drag(centreOf("1"), centreOf("1") + QPoint(3, 3));
    EXPECT_TRUE(nothingReported());

    const QTransform before = canvas->viewTransform();
    drag(at(QPointF(600, 600)), at(QPointF(700, 650)));
    EXPECT_EQ(canvas->viewTransform(), before) << "no panning in edit mode";

    // Pinch zoom still works.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              QPointF(600, 500), QPointF(600, 500), QPointF(600, 500), 0.5,
                              QPointF());
    QApplication::sendEvent(canvas, &pinch);
    EXPECT_DOUBLE_EQ(canvas->scale(), 1.5);
    EXPECT_TRUE(nothingReported());
}

TEST_F(FloorPlanViewTest, OutsideEditModeTapsLongPressesAndPans)
{
    FloorPlanView *canvas = open({floorViewTable("1", QRectF(100, 100, 80, 80)),
                                  floorViewTable("2", QRectF(150, 150, 80, 80))});
    // T2 lies over T1 where they meet.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(QPointF(170, 170)));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(QPointF(120, 120)));
    EXPECT_EQ(taps, (QStringList{u"2"_s, u"1"_s}));

    QTest::mouseClick(canvas, Qt::RightButton, {}, centreOf("1"));
    EXPECT_EQ(longPresses, QStringList{u"1"_s});
    QTest::mousePress(canvas, Qt::LeftButton, {}, centreOf("2"));
    clock.advance(499ms);
    EXPECT_EQ(longPresses.size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(longPresses, (QStringList{u"1"_s, u"2"_s}));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, centreOf("2"));
    EXPECT_EQ(taps.size(), 2) << "the release that ends a long press is no tap";

    // A drag pans, from a table or the background, and reports nothing.
    const QTransform before = canvas->viewTransform();
    drag(centreOf("1"), centreOf("1") + QPoint(40, -30));
    EXPECT_EQ(canvas->viewTransform().dx(), before.dx() + 40);
    EXPECT_EQ(canvas->viewTransform().dy(), before.dy() - 30);
    drag(at(QPointF(600, 600)), at(QPointF(600, 600)) + QPoint(-100, 0));
    EXPECT_EQ(canvas->viewTransform().dx(), before.dx() - 60);
    clock.advance(1s);
    EXPECT_EQ(taps.size(), 2);
    EXPECT_EQ(longPresses.size(), 2);
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(canvas->tableRect(u"1"_s), QRectF(100, 100, 80, 80));

    // A plain wheel zooms about the pointer, within the same limits.
    const QPoint pointer = centreOf("1");
    const double scaleBefore = canvas->scale();
    QWheelEvent wheel(pointer, canvas->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_GT(canvas->scale(), scaleBefore);
    EXPECT_NEAR(canvas->toViewport(QPointF(140, 140)).x(), pointer.x(), 1.0);
    for (int i = 0; i < 20; ++i) {
        QWheelEvent out(pointer, canvas->mapToGlobal(pointer), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &out);
    }
    EXPECT_DOUBLE_EQ(canvas->scale(), canvas->minimumZoom());
}

TEST_F(FloorPlanViewTest, CursorsTellWhatAPressWouldDo)
{
    FloorPlanView *canvas = open({floorViewTable("1", QRectF(100, 100, 80, 80))});
    const auto hover = [canvas](QPoint where) {
        QMouseEvent move(QEvent::MouseMove, where, canvas->mapToGlobal(where), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        return canvas->cursor().shape();
    };
    EXPECT_EQ(hover(centreOf("1")), Qt::PointingHandCursor);
    EXPECT_EQ(hover(at(QPointF(500, 500))), Qt::ArrowCursor);
    canvas->setEditMode(true);
    EXPECT_EQ(hover(centreOf("1")), Qt::SizeAllCursor);
    EXPECT_EQ(hover(handleOf("1")), Qt::SizeFDiagCursor);
}

// Mixed statuses with a seated order, food ready, a selected table and the round shapes.
QList<TableModel> floorViewMixedFloor(const QDateTime &now)
{
    QList<TableModel> tables{
        floorViewTable("1", QRectF(40, 40, 100, 100)),
        floorViewTable("2", QRectF(180, 40, 120, 80), TableStatus::occupied, TableShape::round),
        floorViewTable("3", QRectF(340, 40, 100, 100), TableStatus::ordered, TableShape::round),
        floorViewTable("4", QRectF(480, 40, 160, 100), TableStatus::checkPresented,
                       TableShape::rectangle),
        floorViewTable("5", QRectF(40, 200, 100, 100), TableStatus::reserved),
        floorViewTable("6", QRectF(180, 200, 100, 100), TableStatus::dirty),
        floorViewTable("7", QRectF(340, 200, 100, 100), TableStatus::cleaning, TableShape::oval),
        floorViewTable("8", QRectF(480, 200, 100, 100), TableStatus::blocked),
        floorViewTable("9", QRectF(620, 200, 120, 120), TableStatus::occupied),
    };
    TableModel::Fields seated = tables[1].fields();
    seated.currentOrderId = u"O2"_s;
    seated.guestCount = 3;
    seated.seatedAt = now.addSecs(-47 * 60);
    seated.currentTotalCents = 5760;
    seated.serverName = u"Mariyam Ibrahim"_s;
    tables[1] = TableModel(seated);
    TableModel::Fields ready = tables[8].fields();
    ready.currentOrderId = u"O9"_s;
    ready.currentOrderStatus = u"ready"_s;
    ready.guestCount = 4;
    ready.seats = 6;
    ready.seatedAt = now.addSecs(-95 * 60);
    ready.currentTotalCents = 123450;
    tables[8] = TableModel(ready);
    return tables;
}

// Every service state drawn side by side: each table's fill tells its state apart from every
// other's at a glance, in both themes (seated and check presented were once two near teals).
TEST_F(FloorPlanViewTest, EachServiceStateIsFilledInAColourOfItsOwn)
{
    struct Drawn {
        const char *id;
        TableStatus status;
        bool foodReady = false;
    };
    const Drawn drawn[] = {
        {"1", TableStatus::available},     {"2", TableStatus::occupied},
        {"3", TableStatus::ordered},       {"4", TableStatus::checkPresented},
        {"5", TableStatus::reserved},      {"6", TableStatus::dirty},
        {"7", TableStatus::cleaning},      {"8", TableStatus::blocked},
        {"9", TableStatus::ordered, true},
    };
    QList<TableModel> tables;
    for (int i = 0; i < std::ssize(drawn); ++i) {
        TableModel::Fields fields =
            floorViewTable(drawn[i].id, QRectF(40 + (i % 5) * 140, 40 + (i / 5) * 160, 100, 100),
                           drawn[i].status)
                .fields();
        if (drawn[i].foodReady) {
            fields.currentOrderId = u"O9"_s;
            fields.currentOrderStatus = u"ready"_s;
        }
        tables.append(TableModel(fields));
    }
    FloorPlanView *canvas = open(tables, QSize(1000, 500));
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        drainEvents();
        const QImage image = render(canvas);
        QList<QColor> fills;
        for (const Drawn &table : drawn) {
            const QRectF rect = canvas->tableRect(QString::fromUtf8(table.id));
            fills.append(image.pixelColor(at(rect.topLeft() + QPointF(8, 8))));
        }
        for (int i = 0; i < fills.size(); ++i) {
            for (int j = i + 1; j < fills.size(); ++j) {
                const QColor &a = fills.at(i);
                const QColor &b = fills.at(j);
                EXPECT_GE(std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue()),
                          12.0)
                    << drawn[i].id << " " << a.name().toStdString() << " and " << drawn[j].id << " "
                    << b.name().toStdString() << (theme->isDark() ? " dark" : " light");
            }
        }
        EXPECT_FALSE(saveSnapshot(canvas, theme->isDark() ? u"floor_layout_states_dark"_s
                                                          : u"floor_layout_states_light"_s)
                         .isEmpty());
    }
    applyTheme(*qApp, AppTheme::light());
    drainEvents();
}

TEST_F(FloorPlanViewTest, TablesAreFilledWithTheirStatusOverTheSurface)
{
    const auto near = [](QColor a, QColor b, int tolerance = 3) {
        return std::abs(a.red() - b.red()) <= tolerance &&
               std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    };
    const auto blend = [](QColor over, QColor base, double alpha) {
        return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * alpha,
                                base.greenF() + (over.greenF() - base.greenF()) * alpha,
                                base.blueF() + (over.blueF() - base.blueF()) * alpha);
    };
    FloorPlanView *canvas = open(floorViewMixedFloor(clock.now()), QSize(1000, 500));
    ASSERT_DOUBLE_EQ(canvas->scale(), 0.625);
    canvas->setCurrencyCode(u"MVR"_s);
    canvas->setSelectedTableId(u"5"_s);
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        drainEvents();
        const QImage image = render(canvas);
        const ColorScheme &colors = theme->colors();
        const double alpha = theme->isDark() ? 0.22 : 0.14;
        // Just inside a square table's border, clear of its text.
        const auto fillOf = [&](const char *id) {
            const QRectF rect = canvas->tableRect(QString::fromUtf8(id));
            return image.pixelColor(at(rect.topLeft() + QPointF(8, 8)));
        };
        EXPECT_TRUE(near(fillOf("1"),
                         blend(floorStatusColor(TableStatus::available), colors.surface, alpha)))
            << fillOf("1").name().toStdString();
        EXPECT_TRUE(
            near(fillOf("8"), blend(floorStatusColor(TableStatus::blocked), colors.surface, alpha)))
            << fillOf("8").name().toStdString();
        EXPECT_TRUE(near(fillOf("9"), blend(floorCanvasFoodReadyColor(), colors.surface, alpha)))
            << "food ready has its colour whatever the status";
        // The selected table's border is the primary colour.
        const QRectF selected = canvas->tableRect(u"5"_s);
        EXPECT_TRUE(
            near(image.pixelColor(at(QPointF(selected.left() + 1.5, selected.center().y()))),
                 colors.primary));
        EXPECT_FALSE(saveSnapshot(canvas, theme->isDark() ? u"floor_plan_canvas_dark"_s
                                                          : u"floor_plan_canvas_light"_s)
                         .isEmpty());
    }
    applyTheme(*qApp, AppTheme::light());
    drainEvents();
    canvas->setEditMode(true);
    canvas->setSelectedTableId(std::nullopt);
    const QPoint corner = handleOf("1");
    QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas, corner + QPoint(20, 12));
    QTest::mouseMove(canvas, corner + QPoint(40, 24));
    const QImage editing = render(canvas);
    // The handle's square in the primary colour over the table's corner, as it grows.
    EXPECT_TRUE(near(editing.pixelColor(at(canvas->tableRect(u"1"_s).bottomRight())),
                     AppTheme::light().colors().primary, 12))
        << editing.pixelColor(at(canvas->tableRect(u"1"_s).bottomRight())).name().toStdString();
    EXPECT_FALSE(saveSnapshot(canvas, u"floor_plan_canvas_edit"_s).isEmpty());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, corner + QPoint(40, 24));
    ASSERT_EQ(resizes.size(), 1);
    // 40 by 24 pixels at the fit scale of 0.625 are 64 by 38.4 units: 164 by 138.4, snapped.
    EXPECT_EQ(QSizeF(resizes.at(0).x, resizes.at(0).y), QSizeF(160, 140));
}

TEST_F(FloorPlanViewTest, TheLegendKeepsItsOrderAndWraps)
{
    TableStatusLegend legend;
    legend.resize(2000, legend.heightForWidth(2000));
    const QList<QRect> row = legend.entryRects();
    ASSERT_EQ(row.size(), 8);
    for (qsizetype i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row.at(i).top(), row.at(0).top());
        EXPECT_EQ(row.at(i).left(), row.at(i - 1).right() + 1 + 16);
    }
    const int narrow = row.at(0).width() + row.at(1).width() + 16 + 10;
    legend.resize(narrow, legend.heightForWidth(narrow));
    const QList<QRect> wrapped = legend.entryRects();
    EXPECT_EQ(wrapped.at(1).top(), wrapped.at(0).top());
    EXPECT_EQ(wrapped.at(2).left(), 0);
    EXPECT_EQ(wrapped.at(2).top(), wrapped.at(0).bottom() + 1 + 8);
    EXPECT_GT(legend.heightForWidth(narrow), legend.heightForWidth(2000));
    EXPECT_FALSE(saveSnapshot(&legend, u"floor_plan_canvas_legend"_s).isEmpty());
}

} // namespace
} // namespace kelvra::test
