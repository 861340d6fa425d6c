// The floor canvas's rules from plain records: the canvas widened by its tables, the fit and
// zoom limits, snapping with halves away from zero, the clamps of drags and resizes, the
// colours by status and the lines a drawn table shows (the store's currency, a future seating
// as 0m).

#include "features/restaurant/floor/state/floor_canvas_model.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

TableModel floorCanvasTable(const char *id, std::optional<QRectF> place,
                            TableStatus status = TableStatus::available)
{
    TableModel::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = u"T"_s + fields.id;
    fields.floorPlanId = u"P1"_s;
    fields.status = status;
    if (place)
        fields.position = TablePositionModel(
            {.x = place->x(), .y = place->y(), .width = place->width(), .height = place->height()});
    return TableModel(fields);
}

FloorLayoutModel floorCanvasLayout(int width, int height)
{
    FloorLayoutModel::Fields fields;
    fields.width = width;
    fields.height = height;
    return FloorLayoutModel(fields);
}

TEST(FloorCanvasModel, CanvasIsTheLayoutWidenedByEveryTable)
{
    struct Case {
        const char *what;
        std::optional<FloorLayoutModel> layout;
        QList<TableModel> tables;
        QSizeF expected;
    };
    const Case cases[] = {
        {"a table past the right edge",
         floorCanvasLayout(1000, 800),
         {floorCanvasTable("1", QRectF(950, 100, 80, 80))},
         QSizeF(1054, 800)},
        {"a table past both edges",
         floorCanvasLayout(1000, 800),
         {floorCanvasTable("1", QRectF(10, 10, 60, 60)),
          floorCanvasTable("2", QRectF(990, 790, 100, 50))},
         QSizeF(1114, 864)},
        {"no layout: the viewport", std::nullopt, {}, QSizeF(500, 400)},
        {"a table without a place stands at 50,50 at 80 by 80",
         floorCanvasLayout(100, 100),
         {floorCanvasTable("1", std::nullopt)},
         QSizeF(154, 154)},
        {"an empty layout is at least 1 by 1", floorCanvasLayout(0, -5), {}, QSizeF(1, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floorCanvasSize(c.tables, c.layout, QSizeF(500, 400)), c.expected) << c.what;
    EXPECT_EQ(floorCanvasStoredRect(floorCanvasTable("1", std::nullopt)), QRectF(50, 50, 80, 80));
}

TEST(FloorCanvasModel, FitCentresTheCanvasAndZoomStaysWithinItsLimits)
{
    const QSizeF canvas(1000, 800);
    const QTransform fitted = floorCanvasFitTransform(QSizeF(500, 400), canvas);
    EXPECT_DOUBLE_EQ(fitted.m11(), 0.5);
    EXPECT_DOUBLE_EQ(fitted.dx(), 0);
    EXPECT_DOUBLE_EQ(fitted.dy(), 0);
    EXPECT_DOUBLE_EQ(floorCanvasMinimumZoom(0.5), 0.25);

    // Never enlarged to fit, and the smallest zoom never above 0.5.
    const QTransform roomy = floorCanvasFitTransform(QSizeF(1200, 1000), canvas);
    EXPECT_DOUBLE_EQ(roomy.m11(), 1);
    EXPECT_DOUBLE_EQ(roomy.dx(), 100);
    EXPECT_DOUBLE_EQ(roomy.dy(), 100);
    EXPECT_DOUBLE_EQ(floorCanvasMinimumZoom(1), 0.5);
    EXPECT_DOUBLE_EQ(floorCanvasFitScale(QSizeF(0, 0), canvas), 0.001) << "a viewport of 1";

    // The canvas point under the anchor stays there.
    const QPointF anchor(250, 200);
    const QPointF under = fitted.inverted().map(anchor);
    const QTransform zoomed = floorCanvasZoomed(fitted, 1.25, anchor, 0.25);
    EXPECT_DOUBLE_EQ(zoomed.m11(), 0.625);
    EXPECT_NEAR(zoomed.map(under).x(), anchor.x(), 1e-9);
    EXPECT_NEAR(zoomed.map(under).y(), anchor.y(), 1e-9);
    EXPECT_DOUBLE_EQ(floorCanvasZoomed(fitted, 100, anchor, 0.25).m11(), 3);
    EXPECT_DOUBLE_EQ(floorCanvasZoomed(fitted, 0.01, anchor, 0.25).m11(), 0.25);
}

TEST(FloorCanvasModel, SnapRoundsToTheGridWithHalvesAwayFromZero)
{
    const std::pair<double, double> cases[] = {
        {47, 40}, {133, 140}, {50, 60},   {49.9, 40}, {30, 40},
        {0, 0},   {-50, -60}, {-49, -40}, {71, 80},   {69, 60},
    };
    for (const auto &[value, snapped] : cases)
        EXPECT_DOUBLE_EQ(floorCanvasSnap(value), snapped) << value;
}

TEST(FloorCanvasModel, DragsStayOnTheCanvasAndResizesKeepTheSmallestSide)
{
    const QSizeF canvas(1000, 800);
    const QSizeF table(80, 80);
    EXPECT_EQ(floorCanvasDragStep(QPointF(100, 100), QPointF(-53, 33), table, canvas),
              QPointF(47, 133));
    EXPECT_EQ(floorCanvasDragStep(QPointF(10, 10), QPointF(-40, -40), table, canvas),
              QPointF(0, 0));
    EXPECT_EQ(floorCanvasDragStep(QPointF(900, 700), QPointF(300, 300), table, canvas),
              QPointF(920, 720));
    EXPECT_EQ(floorCanvasDragStep(QPointF(0, 0), QPointF(30, 30), QSizeF(1200, 900), canvas),
              QPointF(0, 0))
        << "a table larger than the canvas stays at its corner";

    EXPECT_EQ(floorCanvasResizeStep(QSizeF(100, 100), QPointF(-29, -31), QPointF(100, 100), canvas),
              QSizeF(71, 69));
    EXPECT_EQ(floorCanvasResizeStep(QSizeF(100, 100), QPointF(-80, -80), QPointF(100, 100), canvas),
              QSizeF(60, 60));
    EXPECT_EQ(floorCanvasResizeStep(QSizeF(100, 100), QPointF(500, 500), QPointF(700, 600), canvas),
              QSizeF(300, 200));
    EXPECT_EQ(floorCanvasResizeStep(QSizeF(6, 6), QPointF(50, 0), QPointF(970, 100), canvas),
              QSizeF(60, 60))
        << "30 units from the edge still grows to 60";

    EXPECT_EQ(floorCanvasResizeResult(QSizeF(71, 69)), QSizeF(80, 60));
    EXPECT_EQ(floorCanvasResizeResult(QSizeF(60, 45)), QSizeF(60, 60));
}

// The layout draws each service state in the colour the grid, the chips and the legend give it,
// and no two states a glance could mistake (seated and check presented once were two teals).
TEST(FloorCanvasModel, EachServiceStateHasOneColourOfItsOwn)
{
    const TableStatus statuses[] = {
        TableStatus::available,      TableStatus::occupied, TableStatus::ordered,
        TableStatus::checkPresented, TableStatus::reserved, TableStatus::dirty,
        TableStatus::cleaning,       TableStatus::blocked,
    };
    QList<std::pair<QString, QColor>> shown;
    for (const TableStatus status : statuses) {
        EXPECT_EQ(floorCanvasStatusColor(status), floorStatusColor(status))
            << tableStatusName(status).toStdString();
        const TableModel table = floorCanvasTable("1", std::nullopt, status);
        EXPECT_EQ(floorCanvasTableColor(table), floorTableColor(table))
            << tableStatusName(status).toStdString();
        shown.append({tableStatusName(status), floorStatusColor(status)});
    }

    TableModel::Fields ready = floorCanvasTable("1", std::nullopt, TableStatus::blocked).fields();
    ready.currentOrderId = u"O1"_s;
    ready.currentOrderStatus = u"ready"_s;
    EXPECT_EQ(floorCanvasTableColor(TableModel(ready)), floorCanvasFoodReadyColor());
    EXPECT_EQ(floorTableColor(TableModel(ready)), floorCanvasFoodReadyColor());
    ready.currentOrderId.reset();
    EXPECT_EQ(floorCanvasTableColor(TableModel(ready)), floorStatusColor(TableStatus::blocked))
        << "ready without an order is not food ready";
    shown.append({u"food ready"_s, floorCanvasFoodReadyColor()});

    QStringList labels;
    for (const FloorCanvasLegendEntry &entry : floorCanvasLegendEntries())
        labels << entry.label;
    EXPECT_EQ(labels, (QStringList{u"Available"_s, u"Seated"_s, u"Ordered"_s, u"Check"_s,
                                   u"Food Ready"_s, u"Reserved"_s, u"Dirty"_s, u"Blocked"_s}));
    const QList<FloorCanvasLegendEntry> legend = floorCanvasLegendEntries();
    EXPECT_EQ(legend.at(1).color, floorStatusColor(TableStatus::occupied));
    EXPECT_EQ(legend.at(3).color, floorStatusColor(TableStatus::checkPresented));
    EXPECT_EQ(legend.at(4).color, floorCanvasFoodReadyColor());
    for (const FloorStatusChipEntry &chip : floorStatusChipEntries()) {
        if (chip.status)
            EXPECT_TRUE(std::any_of(legend.begin(), legend.end(),
                                    [&](const FloorCanvasLegendEntry &entry) {
                                        return entry.color == floorStatusColor(*chip.status);
                                    }))
                << chip.label.toStdString();
    }

    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QColor &a = shown.at(i).second;
            const QColor &b = shown.at(j).second;
            const double distance =
                std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
            EXPECT_GE(distance, 80.0)
                << shown.at(i).first.toStdString() << " and " << shown.at(j).first.toStdString();
        }
    }
}

TEST(FloorCanvasModel, TableLinesShowTimeAndTotalOnlyForASeatedOrder)
{
    using Kind = FloorCanvasTableLine::Kind;
    using Fields = TableModel::Fields;
    const QDateTime now(QDate(2026, 12, 15), QTime(20, 0), Qt::UTC);
    Fields base = floorCanvasTable("4", std::nullopt, TableStatus::occupied).fields();
    base.seats = 4;
    base.currentOrderId = u"O1"_s;
    base.serverName = u"Aisha"_s;
    base.guestCount = 2;
    base.seatedAt = now.addSecs(-75 * 60);
    base.currentTotalCents = 5760;
    const auto with = [&base](const std::function<void(Fields &)> &change) {
        Fields fields = base;
        change(fields);
        return TableModel(fields);
    };
    struct Case {
        const char *what;
        TableModel table;
        QString currency;
        QList<FloorCanvasTableLine> lines;
    };
    const Case cases[] = {
        {"seated with an order",
         TableModel(base),
         u"MVR"_s,
         {{Kind::name, u"T4"_s},
          {Kind::guests, u"2/4"_s},
          {Kind::seatedTime, u"1h 15m"_s},
          {Kind::total, u"MVR 58"_s},
          {Kind::server, u"Aisha"_s}}},
        {"the store's own currency",
         with([](Fields &f) { f.currentTotalCents = 1250; }),
         u"USD"_s,
         {{Kind::name, u"T4"_s},
          {Kind::guests, u"2/4"_s},
          {Kind::seatedTime, u"1h 15m"_s},
          {Kind::total, u"USD 13"_s},
          {Kind::server, u"Aisha"_s}}},
        {"seated without an order",
         with([](Fields &f) { f.currentOrderId.reset(); }),
         u"MVR"_s,
         {{Kind::name, u"T4"_s}, {Kind::guests, u"2/4"_s}, {Kind::server, u"Aisha"_s}}},
        {"ordered",
         with([](Fields &f) { f.status = TableStatus::ordered; }),
         u"MVR"_s,
         {{Kind::name, u"T4"_s}, {Kind::guests, u"2/4"_s}, {Kind::server, u"Aisha"_s}}},
        {"no total, a seating ahead of the clock, no server or guests",
         with([&now](Fields &f) {
             f.serverName.reset();
             f.guestCount.reset();
             f.seatedAt = now.addSecs(300);
             f.currentTotalCents = 0;
         }),
         u"MVR"_s,
         {{Kind::name, u"T4"_s}, {Kind::guests, u"0/4"_s}, {Kind::seatedTime, u"0m"_s}}},
        {"food ready, no seating time",
         with([](Fields &f) {
             f.currentOrderStatus = u"ready"_s;
             f.seatedAt.reset();
         }),
         u"MVR"_s,
         {{Kind::name, u"T4"_s},
          {Kind::foodReady, u"FOOD READY"_s},
          {Kind::guests, u"2/4"_s},
          {Kind::total, u"MVR 58"_s},
          {Kind::server, u"Aisha"_s}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floorCanvasTableLines(c.table, now, c.currency), c.lines) << c.what;
}

} // namespace
} // namespace kelvra::test
