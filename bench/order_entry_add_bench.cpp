// One menu tap on a long check: the order screen open on an order of 10, 100 or 200 lines (as a
// banquet's), and one line added through the order holder as a tap adds it (saving, the
// server's answer, the order read again), with the screen following every change. The fake
// answers from its own thread and the wait sleeps in the event loop, so the GUI thread's CPU
// and its longest block are the screen's and the holder's own work. Counted per add: the
// order pane's rows made anew (one expected: the added line).

#include "bench_gui_thread.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/order_item_row.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/entries/restaurant_context_provider.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <string>

using namespace kelvra;

namespace {

constexpr auto kOrderAddBenchOrderId = "banquet-1";

Json orderAddBenchLine(int index)
{
    const char *statuses[] = {"pending", "sent", "cooking", "pending"};
    const char *status = statuses[index % 4];
    const bool fired = std::string(status) != "pending";
    return Json{
        {"id", "line-" + std::to_string(index)},
        {"order_id", kOrderAddBenchOrderId},
        {"menu_item_id", "dish-" + std::to_string(index)},
        {"menu_item_name", "Dish " + std::to_string(index)},
        {"quantity", 1 + index % 3},
        {"unit_price", 12.5},
        {"total_price", 12.5 * (1 + index % 3)},
        {"created_at", "2026-12-15T08:00:00Z"},
        {"status", status},
        {"is_fired", fired},
        {"course_status", "pending"},
        {"course_id", "course-" + std::to_string(index % 3)},
        {"course_name", "Course " + std::to_string(index % 3)},
        {"modifiers", index % 5 == 0
                          ? Json::array({Json{{"id", "m-1"}, {"name", "Extra"}, {"price", 1.0}}})
                          : Json::array()}};
}

Json orderAddBenchOrder(int lines)
{
    Json items = Json::array();
    for (int i = 0; i < lines; ++i)
        items.push_back(orderAddBenchLine(i));
    return Json{{"data", Json{{"id", kOrderAddBenchOrderId},
                              {"restaurant_id", "21"},
                              {"order_number", "2001"},
                              {"status", "open"},
                              {"order_type", "dine_in"},
                              {"table_id", nullptr},
                              {"guest_count", 40},
                              {"created_at", "2026-12-15T08:00:00Z"},
                              {"updated_at", "2026-12-15T08:00:00Z"},
                              {"currency", "MVR"},
                              {"subtotal", 12.5 * lines},
                              {"tax", 0.0},
                              {"total", 12.5 * lines},
                              {"items", std::move(items)}}}};
}

QCoro::Task<> orderAddBenchRun(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

void orderAddBenchAwait(QCoro::Task<> task)
{
    bool done = false;
    auto running = orderAddBenchRun(std::move(task), done);
    bench::waitUntil([&done] { return done; });
}

void BM_OrderEntryAddAtLines(benchmark::State &state)
{
    const int lines = int(state.range(0));
    applyTheme(*qApp, AppTheme::light());
    QTemporaryDir dir;
    test::FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));
    test::FakeBackend backend;
    // The lines the server holds; an add answers with one more.
    std::atomic<int> held{lines};
    backend.on("GET", QStringLiteral("/api/v1/orders/:orderId"),
               [&held](const test::RecordedRequest &, const test::RouteParams &) {
                   test::FakeResponse response;
                   response.body = orderAddBenchOrder(held.load());
                   return response;
               });
    backend.on("POST", QStringLiteral("/api/v1/orders/:orderId/items"),
               [&held](const test::RecordedRequest &, const test::RouteParams &) {
                   const int added = held.fetch_add(1);
                   test::FakeResponse response;
                   response.status = 201;
                   response.body = Json{
                       {"data", Json{{"item", Json{{"id", "line-" + std::to_string(added)}}}}}};
                   return response;
               });
    const bench::BackendThread serving(backend);

    auto database = std::make_shared<AppDatabase>(
        dir.path() + QStringLiteral("/order_entry_add_bench.sqlite"), AppDatabase::Options{});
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

    TableModel::Fields counter;
    counter.name = QStringLiteral("Banquet");
    counter.seats = 40;
    RestaurantOrderEntryArgs args{TableModel(counter), QString::fromLatin1(kOrderAddBenchOrderId),
                                  RestaurantOrderType::dineIn};
    double rowsMade = 0;
    {
        TableOrderScreen screen(container, router, std::move(args));
        screen.resize(1600, 1000);
        screen.show();
        const auto shown = [&](int count) {
            bench::waitUntil([&] {
                const CurrentOrderState current = container.read(currentOrderProvider);
                return current.order && current.order->items().size() == count &&
                       !current.isSaving && !current.isLoading;
            });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        };
        shown(lines);
        const auto notifier = container.notifier(currentOrderProvider);
        int adds = 0;
        bench::GuiThreadMeter meter;
        for (auto _ : state) {
            // Guarded: a deleted row's address may come back for a new one.
            QList<QPointer<OrderItemRow>> before;
            for (OrderItemRow *row : screen.orderPane()->rows())
                before.append(row);
            RestaurantNewOrderLine line;
            line.menuItemId = QStringLiteral("banquet-dish-%1").arg(adds);
            line.menuItemName = QStringLiteral("Banquet dish %1").arg(adds);
            line.quantity = 1;
            line.unitPrice = Money::fromCents(1250, QStringLiteral("MVR"));
            meter.start();
            orderAddBenchAwait(notifier->addItem(line));
            // What the tap's turn leaves for the loop: the deletes and the layout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            meter.stop();
            QSet<OrderItemRow *> kept;
            for (const QPointer<OrderItemRow> &row : before)
                if (row)
                    kept.insert(row);
            for (OrderItemRow *row : screen.orderPane()->rows())
                rowsMade += kept.contains(row) ? 0 : 1;
            ++adds;
            // Back to the same size for the next add, unmeasured.
            state.PauseTiming();
            held.store(lines);
            orderAddBenchAwait(notifier->loadOrderById(QString::fromLatin1(kOrderAddBenchOrderId)));
            shown(lines);
            state.ResumeTiming();
        }
        meter.report(state);
        state.counters["lines"] = lines;
        state.counters["rows_made"] = adds ? rowsMade / adds : 0.0;
    }
    database->close();
}

} // namespace

BENCHMARK(BM_OrderEntryAddAtLines)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
