// One frame of the floor canvas while a table is dragged in edit mode: 200 tables in mixed
// statuses, every fourth seated with an order (seated time and total), fitted into 1280 by
// 800 and painted offscreen into an image, the dragged table a pixel further each frame.

#include "features/restaurant/floor/ui/floor_plan_view.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace kelvra {
namespace {

constexpr int kFloorCanvasBenchTables = 200;
constexpr int kFloorCanvasBenchColumns = 20;

QList<TableModel> floorCanvasBenchTables(const QDateTime &now)
{
    const QList<TableStatus> &statuses = allTableStatuses();
    QList<TableModel> tables;
    for (int i = 0; i < kFloorCanvasBenchTables; ++i) {
        TableModel::Fields fields;
        fields.id = QStringLiteral("T%1").arg(i);
        fields.name = QStringLiteral("Table %1").arg(i + 1);
        fields.floorPlanId = QStringLiteral("P1");
        fields.seats = 2 + i % 5;
        fields.shape = i % 3 == 0 ? TableShape::round : TableShape::square;
        fields.status = statuses.at(i % statuses.size());
        TablePositionModel::Fields where;
        where.x = 20.0 + (i % kFloorCanvasBenchColumns) * 120;
        where.y = 20.0 + (i / kFloorCanvasBenchColumns) * 120;
        where.width = 90;
        where.height = 90;
        fields.position = TablePositionModel(where);
        if (i % 4 == 0) {
            fields.status = TableStatus::occupied;
            fields.currentOrderId = QStringLiteral("O%1").arg(i);
            fields.guestCount = 1 + i % 4;
            fields.seatedAt = now.addSecs(-60 * (5 + i % 120));
            fields.currentTotalCents = 1250 + 100 * i;
            fields.serverName = QStringLiteral("Server %1").arg(i % 7);
        }
        if (i % 10 == 0)
            fields.currentOrderStatus = QStringLiteral("ready");
        tables << TableModel(fields);
    }
    return tables;
}

void floorCanvasBenchMouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_FloorCanvasPaint(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    test::FakeClock clock;
    FloorPlanView view(clock, FloorPlanView::Actions{});
    view.setCurrencyCode(QStringLiteral("MVR"));
    view.setLayout(FloorLayoutModel());
    view.setTables(floorCanvasBenchTables(clock.now()));
    view.setSelectedTableId(QStringLiteral("T42"));
    view.setEditMode(true);
    view.resize(1280, 800);
    view.show();
    test::drainEvents();
    view.fit();

    // Pick up the table in the middle of the floor and start dragging it.
    const QString dragged = QStringLiteral("T110");
    QPointF pointer = view.toViewport(view.tableRect(dragged).center());
    floorCanvasBenchMouse(&view, QEvent::MouseButtonPress, pointer, Qt::LeftButton);
    const QRectF stored = view.tableRect(dragged);
    pointer += QPointF(12, 12);
    floorCanvasBenchMouse(&view, QEvent::MouseMove, pointer, Qt::LeftButton);
    if (view.tableRect(dragged) == stored) {
        state.SkipWithError("the table is not being dragged");
        return;
    }

    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    // The frame shown when the drag began.
    view.render(&frame);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the table never reaches the canvas's edge.
        pointer += QPointF((step++ / 40) % 2 == 0 ? 1 : -1, 0);
        floorCanvasBenchMouse(&view, QEvent::MouseMove, pointer, Qt::LeftButton);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    floorCanvasBenchMouse(&view, QEvent::MouseButtonRelease, pointer, Qt::NoButton);
    state.counters["tables"] = kFloorCanvasBenchTables;
}

BENCHMARK(BM_FloorCanvasPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kelvra
