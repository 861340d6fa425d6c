// The active orders page's 10 s tick when nothing changed: the store's 50 open orders of 6
// lines each read from the loopback fake and compared with what the last refresh stored, on a
// page that shows them all in its pooled list. Counted per tick: the list model's updates and
// the rows changed (none expected: an unchanged answer writes nothing, so nothing is drawn
// again), the GUI thread's CPU and its longest block (the fake answers from its own thread and
// the wait sleeps in the event loop). Wall-clock, the request and the hop to the database
// worker included. The tick is
// the one the page's timer runs; the clock does not move, so no age changes either.

#include "bench_gui_thread.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/active_orders_controller.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "features/restaurant/orders/ui/active_orders_screen.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/entries/restaurant_context_provider.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

using namespace kelvra;

namespace {

constexpr int kActiveTickBenchOrders = 50;
constexpr int kActiveTickBenchLines = 6;

Json activeTickBenchOrder(int index)
{
    const std::string id = "tick-order-" + std::to_string(index);
    Json lines = Json::array();
    for (int i = 0; i < kActiveTickBenchLines; ++i)
        lines.push_back(Json{
            {"id", id + "-line-" + std::to_string(i)},
            {"order_id", id},
            {"menu_item_id", "menu-" + std::to_string(i)},
            {"menu_item_name", "Dish " + std::to_string(i)},
            {"quantity", 1 + i % 3},
            {"unit_price", 4.5},
            {"total_price", 4.5 * (1 + i % 3)},
            {"created_at", "2026-12-15T06:00:00Z"},
            {"status", i < 3 ? "sent" : "pending"},
            {"is_fired", i < 3},
            {"modifiers",
             Json::array(
                 {Json{{"id", "mod-1"}, {"name", "Extra"}, {"price", 0.5}, {"quantity", 1}}})}});
    // Spread over the morning, a minute apart.
    const int minute = index % 60;
    const std::string created =
        std::string("2026-12-15T07:") + (minute < 10 ? "0" : "") + std::to_string(minute) + ":00Z";
    return Json{{"id", id},
                {"restaurant_id", "21"},
                {"order_number", "R-" + std::to_string(1000 + index)},
                {"server_id", "staff-1"},
                {"server_name", "Ana"},
                {"status", index % 2 ? "sent" : "open"},
                {"order_type", index % 3 ? "dine_in" : "takeout"},
                {"table_id", index % 3 ? Json("T" + std::to_string(index)) : Json(nullptr)},
                {"table_name", index % 3 ? Json(std::to_string(index)) : Json(nullptr)},
                {"guest_count", 2},
                {"created_at", created},
                {"updated_at", created},
                {"currency", "MVR"},
                {"items", std::move(lines)},
                {"subtotal", 40.0},
                {"tax", 3.2},
                {"total", 43.2}};
}

void BM_ActiveOrdersRefreshTick(benchmark::State &state)
{
    QTemporaryDir dir;
    test::FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));
    test::FakeBackend backend;
    Json list = Json::array();
    for (int i = 0; i < kActiveTickBenchOrders; ++i)
        list.push_back(activeTickBenchOrder(i));
    backend.onJson("GET", QStringLiteral("/api/v1/orders"), Json{{"data", list}});
    // Answered from its own thread: the GUI thread's figures are the page's work alone.
    const bench::BackendThread serving(backend);

    auto database = std::make_shared<AppDatabase>(
        dir.path() + QStringLiteral("/active_orders_tick_bench.sqlite"), AppDatabase::Options{});
    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto api = std::make_shared<RestaurantOrderApi>(std::make_shared<ApiClient>(connection));
    RestaurantOfflineSalesSetup setup;
    setup.database = database;
    setup.restaurantId = QStringLiteral("21");
    setup.staffScope = QStringLiteral("1001_staff-1");
    setup.scopeCheck = [] { return true; };
    auto engine = std::make_shared<RestaurantOfflineSales>(std::move(setup), clock);
    auto repository = std::make_shared<RestaurantOrderRepository>(
        api, database, [] { return true; }, restaurantOfflineDraftsOf(engine), clock);

    ProviderContainer container;
    container.overrideProvider(clockProvider, [&clock](Ref &) -> Clock * { return &clock; });
    container.overrideProvider(selectedRestaurantIdProvider, [](Ref &) -> std::optional<QString> {
        return QStringLiteral("21");
    });
    container.overrideProvider(restaurantOrderRepositoryProvider,
                               [repository](Ref &) { return repository; });
    RouterSettings settings;
    settings.routes = {
        Route::screen(QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("Home"))};
    settings.initialLocation = QStringLiteral("/");
    Router router(settings);

    {
        ActiveOrdersScreen screen(container, router);
        screen.resize(1280, 4000);
        screen.show();
        ActiveOrdersController &controller = screen.controller();
        const auto settle = [&](int finished) {
            bench::waitUntil([&] {
                return controller.refreshesFinished() >= finished &&
                       controller.view().rows.size() >= kActiveTickBenchOrders;
            });
        };
        // The first refresh stores every order; each measured tick finds none changed.
        settle(1);
        int changedRows = 0;
        QObject::connect(screen.rowsModel(), &QAbstractItemModel::dataChanged,
                         [&changedRows](const QModelIndex &first, const QModelIndex &last) {
                             changedRows += last.row() - first.row() + 1;
                         });
        const int updatesBefore = screen.modelUpdates();
        int ticks = 0;
        bench::GuiThreadMeter meter;
        for (auto _ : state) {
            meter.start();
            controller.refreshNow();
            settle(controller.refreshesFinished() + 1);
            meter.stop();
            ++ticks;
        }
        meter.report(state);
        state.counters["orders"] = double(controller.view().rows.size());
        state.counters["rows_changed"] = ticks ? double(changedRows) / ticks : 0.0;
        state.counters["model_updates"] =
            ticks ? double(screen.modelUpdates() - updatesBefore) / ticks : 0.0;
    }
    database->close();
}

} // namespace

BENCHMARK(BM_ActiveOrdersRefreshTick)->Unit(benchmark::kMillisecond);
