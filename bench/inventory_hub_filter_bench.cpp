// The restaurant inventory hub with 5,000 stock rows over three storage locations and 2,000
// ingredients, offscreen in a 1280 by 800 window. BM_InventoryHubFilter is one search
// keystroke: every tab's filter passes over its rows and the shown tab draws its frame; then
// the low-stock switch turned on and off again. Reported in ms per keystroke (aim: under
// 16 ms), with the counter `rows` (the rows behind the filters).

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
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <string>

using namespace kelvra;

namespace {

constexpr int kInventoryBenchStock = 5000;
constexpr int kInventoryBenchIngredients = 2000;

Json inventoryBenchAnswer(const char *kind)
{
    static const char *const names[] = {"Tomato", "Onion", "Basil", "Tuna",
                                        "Milk",   "Flour", "Lime",  "Coffee"};
    static const char *const locations[] = {"main", "bar", "cellar"};
    Json rows = Json::array();
    if (std::string(kind) == "stock") {
        for (int n = 0; n < kInventoryBenchStock; ++n)
            rows.push_back(Json{{"ingredient_id", n % kInventoryBenchIngredients},
                                {"name", std::string(names[n % 8]) + " " + std::to_string(n)},
                                {"quantity_on_hand", n % 40},
                                {"quantity_available", n % 40},
                                {"par_level", 20},
                                {"reorder_point", 8},
                                {"unit", "kg"},
                                {"location", locations[n % 3]}});
    } else {
        for (int n = 0; n < kInventoryBenchIngredients; ++n)
            rows.push_back(Json{{"id", n},
                                {"name", std::string(names[n % 8]) + " " + std::to_string(n)},
                                {"storage_unit", "kg"},
                                {"purchase_unit", "case"},
                                {"cost_per_unit", 12.5},
                                {"is_active", n % 9 != 0}});
    }
    return Json{{"data", std::move(rows)}};
}

void BM_InventoryHubFilter(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    test::FakeClock clock;
    test::FakeBackend backend;
    backend.setClock(clock);
    backend.onJson("GET", RestaurantInventoryApi::inventoryPath(), inventoryBenchAnswer("stock"));
    backend.onJson("GET", RestaurantInventoryApi::ingredientsPath(),
                   inventoryBenchAnswer("ingredients"));
    for (const QString &path :
         {RestaurantInventoryApi::suppliersPath(), RestaurantInventoryApi::wastePath(),
          PurchaseOrderApi::purchaseOrdersPath()})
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
    QCoro::waitFor(holder->load());

    auto screen = std::make_unique<InventoryHubScreen>(container);
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    QCoro::waitFor(holder->load());
    QApplication::processEvents();
    const int rows = screen->model(InventoryHubScreen::stockTab)->rowCount() +
                     screen->model(InventoryHubScreen::ingredientsTab)->rowCount();
    if (rows != kInventoryBenchStock + kInventoryBenchIngredients)
        state.SkipWithError("the hub did not load its rows");
    const QString keystrokes[] = {QStringLiteral("t"), QStringLiteral("to"), QStringLiteral("tom"),
                                  QStringLiteral("to")};
    std::size_t next = 0;
    int shown = 0;
    for (auto _ : state) {
        screen->searchField()->setText(keystrokes[next++ % 4]);
        screen->lowStockSwitch()->setChecked(true);
        screen->lowStockSwitch()->setChecked(false);
        screen->repaint();
        shown = screen->filter(InventoryHubScreen::stockTab)->rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["shown"] = shown;
    screen.reset();
    QApplication::processEvents();
}
BENCHMARK(BM_InventoryHubFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
