// The active orders screen's ten-second refresh: the store's 50 open orders of 6 lines each read
// from the loopback fake, one of them changed since the last refresh, stored into a database
// file. Counted per refresh: the orders answered, the transactions the device ran and the order
// rows it wrote (the unchanged ones are not written again). Wall-clock, hops to the database
// worker included.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "foundation/utils/clock.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "support/fake_backend.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <string>

using namespace kelvra;

namespace {

constexpr int kOrdersRefreshBenchOrders = 50;
constexpr int kOrdersRefreshBenchLines = 6;

Json ordersRefreshBenchOrder(int index, int revision)
{
    const std::string id = "order-" + std::to_string(index);
    Json lines = Json::array();
    for (int i = 0; i < kOrdersRefreshBenchLines; ++i) {
        const int quantity = 1 + (i + (i == 0 ? revision : 0)) % 3;
        lines.push_back(Json{
            {"id", id + "-line-" + std::to_string(i)},
            {"order_id", id},
            {"menu_item_id", "menu-" + std::to_string(i)},
            {"menu_item_name", "Dish " + std::to_string(i)},
            {"quantity", quantity},
            {"unit_price", 4.5},
            {"total_price", 4.5 * quantity},
            {"created_at", "2026-12-15T12:00:00Z"},
            {"status", "pending"},
            {"is_fired", false},
            {"modifiers",
             Json::array(
                 {Json{{"id", "mod-1"}, {"name", "Extra"}, {"price", 0.5}, {"quantity", 1}}})}});
    }
    return Json{{"id", id},
                {"restaurant_id", "21"},
                {"order_number", "R-" + std::to_string(index)},
                {"server_id", "staff-1"},
                {"server_name", "Ana"},
                {"status", "open"},
                {"order_type", "dine_in"},
                {"table_id", "T" + std::to_string(index)},
                {"created_at", "2026-12-15T12:00:00Z"},
                {"updated_at", "2026-12-15T12:00:00Z"},
                {"currency", "MVR"},
                {"items", std::move(lines)},
                {"subtotal", 40.0},
                {"tax", 3.2},
                {"total", 43.2 + revision}};
}

void BM_RestaurantOrdersRefresh(benchmark::State &state)
{
    QTemporaryDir dir;
    test::FakeBackend backend;
    int revision = 0;
    backend.on("GET", QStringLiteral("/api/v1/orders"),
               [&revision](const test::RecordedRequest &, const test::RouteParams &) {
                   Json list = Json::array();
                   for (int i = 0; i < kOrdersRefreshBenchOrders; ++i)
                       list.push_back(ordersRefreshBenchOrder(i, i == 0 ? revision : 0));
                   return test::FakeResponse::json(200, Json{{"data", std::move(list)}});
               });

    std::atomic<int> transactions = 0;
    std::atomic<int> orderWrites = 0;
    AppDatabase::Options options;
    options.traceStatement = [&](const QString &sql) {
        if (sql.startsWith(QLatin1String("BEGIN")))
            ++transactions;
        else if (sql.startsWith(QLatin1String("INSERT INTO \"restaurant_orders\"")))
            ++orderWrites;
    };
    auto database = std::make_shared<AppDatabase>(
        dir.path() + QStringLiteral("/restaurant_orders_refresh_bench.sqlite"), options);
    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto api = std::make_shared<RestaurantOrderApi>(std::make_shared<ApiClient>(connection));
    RestaurantOfflineSalesSetup setup;
    setup.database = database;
    setup.restaurantId = QStringLiteral("21");
    setup.staffScope = QStringLiteral("1001_staff-1");
    setup.scopeCheck = [] { return true; };
    auto engine = std::make_shared<RestaurantOfflineSales>(std::move(setup), Clock::system());
    auto repository = std::make_shared<RestaurantOrderRepository>(
        api, database, [] { return true; }, restaurantOfflineDraftsOf(engine), Clock::system());

    // The first refresh stores every order; each measured one finds one order changed.
    QCoro::waitFor(repository->refreshOrders(QStringLiteral("21")));
    int refreshes = 0;
    transactions = 0;
    orderWrites = 0;
    for (auto _ : state) {
        ++revision;
        QCoro::waitFor(repository->refreshOrders(QStringLiteral("21")));
        ++refreshes;
    }
    state.counters["orders"] = kOrdersRefreshBenchOrders;
    state.counters["transactions"] = refreshes ? double(transactions) / refreshes : 0.0;
    state.counters["orders_written"] = refreshes ? double(orderWrites) / refreshes : 0.0;
    database->close();
}

} // namespace

BENCHMARK(BM_RestaurantOrdersRefresh)->Unit(benchmark::kMillisecond);
