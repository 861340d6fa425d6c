// The stock screen's levels tab over a large store: 100,000 levels (50,000 variants at two
// locations, one in twenty a pack of six over a plain variant). The tab's model (shown figures,
// search texts) is built once per change of the levels or the catalogue, outside the timing;
// build_ms reports it. BM_InventoryLevelsSearch is one keystroke with the low-stock view on,
// BM_InventoryLevelsSort one sort by "On hand"; ms is per keystroke or sort (aim: under 16).
// BM_InventoryPagedListPage is one move to the next page of 50 adjustments, drawn in the light
// theme into the rows of the page before, as the adjustments tab draws it.
// BM_InventoryPagedListFirstPage is the first page of 50 adjustments arriving in a list shown
// with its loading ring, until every row is on screen. Both report the GUI thread's CPU
// (gui_cpu_ms) and its longest stretch of work between two sleeps (gui_block_ms, aim: under 16).

#include "bench_gui_thread.h"
#include "features/inventory/state/inventory_levels_model.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "features/inventory/ui/inventory_stock_screen.h"
#include "foundation/state/family.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <benchmark/benchmark.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

constexpr int kViewBenchVariants = 50'000;
constexpr int kViewBenchLocations = 2;

struct LevelsFixture {
    QList<InventoryLevel> levels;
    PagedRows<ProductModel> catalogue;
};

const LevelsFixture &levelsFixture()
{
    static const LevelsFixture fixture = [] {
        LevelsFixture made;
        QList<ProductModel> products;
        products.reserve(kViewBenchVariants / 2);
        // Two variants a product: a plain one, and every tenth product a pack of six over it.
        for (int p = 0; p < kViewBenchVariants / 2; ++p) {
            const std::string id = std::to_string(p);
            const bool pack = p % 10 == 0;
            Json variants = Json::array(
                {Json{{"id", "v-" + id + "-a"}, {"title", "Single"}, {"price", 2}},
                 pack ? Json{{"id", "v-" + id + "-b"},
                             {"title", "6 pack"},
                             {"price", 11},
                             {"is_pack_variant", true},
                             {"parent_variant_id", "v-" + id + "-a"},
                             {"pack_quantity", 6}}
                      : Json{{"id", "v-" + id + "-b"}, {"title", "Large"}, {"price", 3}}});
            products << ProductModel::fromJson(
                Json{{"id", "p-" + id}, {"title", "Product " + id}, {"variants", variants}});
        }
        made.catalogue = PagedRows<ProductModel>(products);
        made.levels.reserve(kViewBenchVariants * kViewBenchLocations);
        for (int location = 0; location < kViewBenchLocations; ++location) {
            for (int v = 0; v < kViewBenchVariants; ++v) {
                const std::string product = std::to_string(v / 2);
                const std::string variant = "v-" + product + (v % 2 ? "-b" : "-a");
                made.levels << InventoryLevel::fromJson(
                    Json{{"variant_id", variant},
                         {"product_id", "p-" + product},
                         {"product_title", "Product " + product},
                         {"variant_title", v % 2 ? "6 pack" : "Single"},
                         {"sku", "SKU-" + std::to_string(v)},
                         {"available", (v * 7 + location) % 40},
                         {"committed", v % 3},
                         {"on_hand", (v * 7 + location) % 40 + v % 3},
                         {"location_id", location ? "loc-back" : "loc-main"},
                         {"location_name", location ? "Back store" : "Main floor"},
                         {"low_stock_threshold", 10},
                         {"out_of_stock_threshold", 0}});
            }
        }
        return made;
    }();
    return fixture;
}

std::unique_ptr<InventoryLevelsModel> builtModel(benchmark::State &state)
{
    const LevelsFixture &fixture = levelsFixture();
    QElapsedTimer timer;
    timer.start();
    auto model = std::make_unique<InventoryLevelsModel>(fixture.levels, fixture.catalogue);
    state.counters["build_ms"] = double(timer.nsecsElapsed()) / 1e6;
    state.counters["levels"] = double(model->size());
    return model;
}

void BM_InventoryLevelsSearch(benchmark::State &state)
{
    const std::unique_ptr<InventoryLevelsModel> model = builtModel(state);
    // The keystrokes of "product 12", one a pass.
    const QString typed = QStringLiteral("product 12");
    qsizetype length = 1;
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<qsizetype> rows =
            model->filtered(InventoryStockView::lowStock, typed.left(length));
        shown = rows.size();
        benchmark::DoNotOptimize(rows.data());
        length = length % typed.size() + 1;
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_InventoryLevelsSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InventoryLevelsSort(benchmark::State &state)
{
    const std::unique_ptr<InventoryLevelsModel> model = builtModel(state);
    const QList<qsizetype> all = model->filtered(InventoryStockView::all, {});
    bool ascending = true;
    for (auto _ : state) {
        const QList<qsizetype> rows = model->sorted(all, InventoryStockColumn::onHand, ascending);
        benchmark::DoNotOptimize(rows.data());
        ascending = !ascending;
    }
}
BENCHMARK(BM_InventoryLevelsSort)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pages of 50 made at once, as a loaded page is.
PaginatedResult<InventoryAdjustment> benchAdjustmentPage(int page)
{
    QList<InventoryAdjustment> rows;
    for (int i = 0; i < 50; ++i) {
        const std::string id = std::to_string(page * 50 + i);
        rows << InventoryAdjustment::fromJson(
            Json{{"id", "adj-" + id},
                 {"variant_id", "v-" + id},
                 {"product_title", "Product " + id},
                 {"reason", i % 2 ? "damaged" : "received"},
                 {"quantity_before", 10},
                 {"quantity_adjusted", i % 2 ? -3 : 6},
                 {"quantity_after", i % 2 ? 7 : 16},
                 {"location", {{"id", "loc-main"}, {"name", "Main floor"}}},
                 {"user", {{"name", "Demo manager"}}},
                 {"created_at", "2026-12-29T09:00:00Z"}});
    }
    return PaginatedResult<InventoryAdjustment>(std::move(rows),
                                                PaginatedMeta(page, 1'000'000, 50'000'000));
}

const Family<int, FutureProvider<PaginatedResult<InventoryAdjustment>>> benchAdjustmentPages(
    [](Ref &, const int &page) -> QCoro::Task<PaginatedResult<InventoryAdjustment>> {
        co_return benchAdjustmentPage(page);
    });

void BM_InventoryPagedListPage(benchmark::State &state)
{
    // Styled as the app styles it: without the theme's sheet the rows are polished and measured
    // by the plain style, and the figure would hang on whether a benchmark before applied it.
    applyTheme(*qApp, AppTheme::light());
    ProviderContainer container;
    using List = InventoryPagedList<InventoryAdjustment>;
    List list(
        container, QStringLiteral("all"),
        [](int page) -> const List::PageEntry & { return benchAdjustmentPages(page); },
        [](QWidget *parent, const InventoryAdjustment &adjustment) {
            return inventoryAdjustmentRow(parent, adjustment, {});
        },
        QStringLiteral("No adjustments"));
    // As the adjustments tab does: the next page fills the rows on screen again.
    list.setItemRefill([](QWidget *row, const InventoryAdjustment &adjustment) {
        return refillInventoryAdjustmentRow(row, adjustment, {});
    });
    list.resize(900, 700);
    list.show();
    bench::waitUntil([&] { return list.rows().size() == 50; });
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        const int before = list.page();
        meter.start();
        list.nextButton()->click();
        bench::waitUntil([&] {
            return list.page() != before && list.rows().size() == 50 && !list.isLoadingShown();
        });
        meter.stop();
    }
    meter.report(state);
    state.counters["rows_per_page"] = double(list.rows().size());
}
BENCHMARK(BM_InventoryPagedListPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first page as the tab meets it: the list is on screen with its loading ring, the page's
// answer lands (when the gate fires), and the rows are made from nothing.
QTimer &benchAnswerGate()
{
    static QTimer gate;
    gate.setSingleShot(true);
    return gate;
}

const Family<int, FutureProvider<PaginatedResult<InventoryAdjustment>>> benchLateAdjustmentPages(
    [](Ref &, const int &page) -> QCoro::Task<PaginatedResult<InventoryAdjustment>> {
        co_await qCoro(&benchAnswerGate(), &QTimer::timeout);
        co_return benchAdjustmentPage(page);
    });

void BM_InventoryPagedListFirstPage(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    using List = InventoryPagedList<InventoryAdjustment>;
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    host.resize(900, 700);
    host.show();
    QCoreApplication::processEvents();
    bench::GuiThreadMeter meter;
    double rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProviderContainer container;
        auto *list = new List(
            container, QStringLiteral("all"),
            [](int page) -> const List::PageEntry & { return benchLateAdjustmentPages(page); },
            [](QWidget *parent, const InventoryAdjustment &adjustment) {
                return inventoryAdjustmentRow(parent, adjustment, {});
            },
            QStringLiteral("No adjustments"), &host);
        // As the adjustments tab makes them.
        list->setTurnBudget(kAdjustmentRowsTurnBudget);
        column->addWidget(list);
        bench::waitUntil([&] { return list->isVisible() && list->isLoadingShown(); });
        state.ResumeTiming();
        meter.start();
        benchAnswerGate().start(0);
        bench::waitUntil([&] { return list->rows().size() == 50 && !list->isLoadingShown(); });
        meter.stop();
        state.PauseTiming();
        rows = double(list->rows().size());
        delete list;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    meter.report(state);
    state.counters["rows_per_page"] = rows;
}
BENCHMARK(BM_InventoryPagedListFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
