// The floor as cards at a large restaurant's size: 200 or 400 tables in eight sections, every
// fourth seated with an order (seated time, server and total), shown at 1600 by 1000. Measured:
// one table's status change as the screen hands it to the grid (the whole floor again),
// through the layout and the paint of the frame that follows, and the 30 s refresh that
// changes nothing but the time. Counted: the cards made anew per change (none expected).

#include "features/restaurant/floor/ui/floor_grid_view.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace kelvra {
namespace {

constexpr int kFloorGridBenchSections = 8;

FloorGridView::Data floorGridBenchData(int tables, const QDateTime &now)
{
    FloorGridView::Data data;
    FloorPlanModel::Fields plan;
    plan.id = QStringLiteral("P1");
    plan.name = QStringLiteral("Main");
    plan.storeId = QStringLiteral("21");
    for (int s = 0; s < kFloorGridBenchSections; ++s)
        plan.sections << FloorSectionModel({.id = QStringLiteral("S%1").arg(s),
                                            .name = QStringLiteral("Section %1").arg(s + 1),
                                            .floorPlanId = QStringLiteral("P1"),
                                            .color = QStringLiteral("#3366CC")});
    data.plan = FloorPlanModel(plan);
    for (int i = 0; i < tables; ++i) {
        TableModel::Fields fields;
        fields.id = QStringLiteral("T%1").arg(i);
        fields.name = QStringLiteral("Table %1").arg(i + 1);
        fields.floorPlanId = QStringLiteral("P1");
        fields.sectionId = QStringLiteral("S%1").arg(i % kFloorGridBenchSections);
        fields.seats = 2 + i % 5;
        fields.status = TableStatus::available;
        if (i % 4 == 0) {
            fields.status = TableStatus::occupied;
            fields.currentOrderId = QStringLiteral("O%1").arg(i);
            fields.guestCount = 1 + i % 4;
            fields.seatedAt = now.addSecs(-60 * (5 + i % 120));
            fields.currentTotalCents = 1250 + 100 * i;
            fields.serverName = QStringLiteral("Server %1").arg(i % 7);
        }
        data.allTables << TableModel(fields);
    }
    data.visibleTables = data.allTables;
    data.currencyCode = QStringLiteral("MVR");
    data.now = now;
    data.screenWidth = 1600;
    return data;
}

struct FloorGridBench {
    explicit FloorGridBench(int tables)
        : view(&clock, FloorGridView::Actions{})
    {
        applyTheme(*qApp, AppTheme::light());
        data = floorGridBenchData(tables, clock.now());
        view.resize(1600, 1000);
        view.setData(data);
        view.show();
        test::drainEvents();
    }
    // Hands the grid the floor and lets the frame after it be laid out and painted.
    void apply()
    {
        view.setData(data);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QList<QPointer<FloorTableCard>> cards() const
    {
        QList<QPointer<FloorTableCard>> out;
        for (FloorTableCard *card : view.cards())
            out << card;
        return out;
    }
    static double made(const QList<QPointer<FloorTableCard>> &before, const FloorGridView &view)
    {
        QSet<FloorTableCard *> kept;
        for (const QPointer<FloorTableCard> &card : before)
            if (card)
                kept.insert(card);
        double count = 0;
        for (FloorTableCard *card : view.cards())
            count += kept.contains(card) ? 0 : 1;
        return count;
    }

    test::FakeClock clock;
    FloorGridView view;
    FloorGridView::Data data;
};

void BM_FloorGridStatusChange(benchmark::State &state)
{
    FloorGridBench bench(int(state.range(0)));
    double made = 0;
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<QPointer<FloorTableCard>> before = bench.cards();
        // A free table seated, or a seated one cleared, in the middle of the floor.
        const qsizetype at = bench.data.allTables.size() / 2 + 1;
        TableModel::Fields fields = bench.data.allTables.at(at).fields();
        fields.status = fields.status == TableStatus::available ? TableStatus::occupied
                                                                : TableStatus::available;
        bench.data.allTables[at] = TableModel(fields);
        bench.data.visibleTables[at] = bench.data.allTables.at(at);
        state.ResumeTiming();
        bench.apply();
        state.PauseTiming();
        made += FloorGridBench::made(before, bench.view);
        ++changes;
        state.ResumeTiming();
    }
    state.counters["tables"] = double(bench.view.cards().size());
    state.counters["cards_made"] = changes ? made / changes : 0.0;
}
BENCHMARK(BM_FloorGridStatusChange)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_FloorGridRefresh(benchmark::State &state)
{
    FloorGridBench bench(int(state.range(0)));
    double made = 0;
    int refreshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<QPointer<FloorTableCard>> before = bench.cards();
        bench.clock.advance(std::chrono::seconds(30));
        bench.data.now = bench.clock.now();
        state.ResumeTiming();
        bench.apply();
        state.PauseTiming();
        made += FloorGridBench::made(before, bench.view);
        ++refreshes;
        state.ResumeTiming();
    }
    state.counters["tables"] = double(bench.view.cards().size());
    state.counters["cards_made"] = refreshes ? made / refreshes : 0.0;
}
BENCHMARK(BM_FloorGridRefresh)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvra
