// The inventory hub's "Purchase Orders" tab with 2,000 orders served in pages of 50, offscreen
// in a 1280 by 800 window. BM_PurchaseOrdersTab is the holder's page loop reading every page
// over loopback into the tab's model, then one search keystroke over the orders and the tab's
// frame drawn. Reported as `page_ms` (per page read into the model) and `keystroke_ms` (per
// keystroke), aim under 16 ms each, with the counter `rows`.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/purchase_order_api.h"
#include "data/api/restaurant/restaurant_inventory_api.h"
#include "data/repositories/restaurant/restaurant_inventory_repository.h"
#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"
#include "features/restaurant/inventory/ui/inventory_hub_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/recorded_request.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <string>

using namespace kelvra;

namespace {

constexpr int kPurchaseOrderBenchOrders = 2000;
constexpr int kPurchaseOrderBenchPage = 50;

Json purchaseOrderBenchPage(int page)
{
    static const char *const suppliers[] = {"Tomkins Farm", "Malé Fish Market", "Island Dry Goods",
                                            "Reef Dairy"};
    static const char *const statuses[] = {"draft",   "submitted", "confirmed",
                                           "partial", "received",  "cancelled"};
    Json rows = Json::array();
    const int first = (page - 1) * kPurchaseOrderBenchPage;
    for (int n = first; n < first + kPurchaseOrderBenchPage && n < kPurchaseOrderBenchOrders; ++n)
        rows.push_back(Json{{"id", n + 1},
                            {"po_number", "PO-" + std::to_string(10000 + n)},
                            {"supplier", {{"id", n % 4}, {"name", suppliers[n % 4]}}},
                            {"status", statuses[n % 6]},
                            {"total", std::to_string(100 + n % 900) + ".50"}});
    return Json{{"data", std::move(rows)},
                {"meta", {{"last_page", kPurchaseOrderBenchOrders / kPurchaseOrderBenchPage}}}};
}

void BM_PurchaseOrdersTab(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    test::FakeClock clock;
    test::FakeBackend backend;
    backend.setClock(clock);
    backend.on("GET", PurchaseOrderApi::purchaseOrdersPath(),
               [](const test::RecordedRequest &request, const test::RouteParams &) {
                   return test::FakeResponse::json(
                       200,
                       purchaseOrderBenchPage(request.queryValue(QStringLiteral("page")).toInt()));
               });
    for (const QString &path :
         {RestaurantInventoryApi::inventoryPath(), RestaurantInventoryApi::ingredientsPath(),
          RestaurantInventoryApi::suppliersPath(), RestaurantInventoryApi::wastePath()})
        backend.onJson("GET", path, Json{{"data", Json::array()}});
    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto client = std::make_shared<ApiClient>(connection);
    auto holder = std::make_shared<RestaurantInventoryNotifier>(
        std::make_shared<RestaurantInventoryRepository>(
            std::make_shared<RestaurantInventoryApi>(client),
            std::make_shared<PurchaseOrderApi>(client)));
    ProviderContainer container;
    container.overrideProvider(clockProvider, [&clock](Ref &) -> Clock * { return &clock; });
    container.overrideProvider(restaurantInventoryProvider, [holder](Ref &) { return holder; });

    auto screen = std::make_unique<InventoryHubScreen>(container);
    screen->resize(1280, 800);
    screen->show();
    screen->tabs()->setCurrentIndex(InventoryHubScreen::ordersTab);
    QApplication::processEvents();
    QCoro::waitFor(holder->load());
    QApplication::processEvents();

    const QString keystrokes[] = {QStringLiteral("p"), QStringLiteral("pa"), QStringLiteral("par"),
                                  QStringLiteral("pa")};
    std::size_t next = 0;
    double loadSeconds = 0;
    double keystrokeSeconds = 0;
    int rows = 0;
    for (auto _ : state) {
        // A fresh holder state each time, so every page is read and every card built again.
        holder->forget();
        QApplication::processEvents();
        const auto loadStart = std::chrono::steady_clock::now();
        QCoro::waitFor(holder->loadSection(QStringLiteral("purchaseOrders")));
        QApplication::processEvents();
        const auto typed = std::chrono::steady_clock::now();
        screen->searchField()->setText(keystrokes[next++ % 4]);
        screen->repaint();
        const auto done = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(typed - loadStart).count();
        keystrokeSeconds += std::chrono::duration<double>(done - typed).count();
        rows = screen->model(InventoryHubScreen::ordersTab)->rowCount();
    }
    if (rows != kPurchaseOrderBenchOrders)
        state.SkipWithError("the tab did not read every order");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["page_ms"] =
        loadSeconds * 1000 / iterations / (kPurchaseOrderBenchOrders / kPurchaseOrderBenchPage);
    state.counters["keystroke_ms"] = keystrokeSeconds * 1000 / iterations;
    state.counters["rows"] = rows;
    screen.reset();
    QApplication::processEvents();
}
BENCHMARK(BM_PurchaseOrdersTab)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
