// One keystroke of order entry's item search at a large restaurant's size: 3,000 items of one
// menu (12 pages of 250 on the loopback fake, which answers from its own thread), loaded by the
// menu holder as an order screen loads it, then the query typed a letter at a time ("s" to
// "special"), each letter one search as the search field sends it. Reported per keystroke: the
// requests it sent, the wall time until its hits are in the state, and the GUI thread's CPU
// and longest block.

#include "bench_gui_thread.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/menu_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/menu_repository.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"
#include "support/fake_backend.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kSearchBenchItems = 3000;
constexpr int kSearchBenchPageSize = 250;

// Every tenth item is a "Special".
Json searchBenchItem(int n)
{
    return MenuItemModel(
               MenuItemModel::Fields{
                   .id = QStringLiteral("I%1").arg(n),
                   .name = (n % 10 == 0 ? QStringLiteral("Special %1") : QStringLiteral("Dish %1"))
                               .arg(n),
                   .categoryId = QStringLiteral("C%1").arg(n / 100),
                   .priceCents = toCents(4.5 + n % 20),
                   .menuId = QStringLiteral("M1"),
                   .description = QStringLiteral("Freshly made house dish number %1").arg(n),
                   .sku = QStringLiteral("SKU-%1").arg(n),
                   .sortOrder = n % 100,
               })
        .toJson();
}

void BM_OrderEntrySearchKeystroke(benchmark::State &state)
{
    QTemporaryDir dir;
    test::FakeBackend backend;
    constexpr int lastPage = (kSearchBenchItems + kSearchBenchPageSize - 1) / kSearchBenchPageSize;
    std::vector<Json> pages;
    for (int page = 0; page < lastPage; ++page) {
        Json data = Json::array();
        for (int n = page * kSearchBenchPageSize;
             n < std::min(kSearchBenchItems, (page + 1) * kSearchBenchPageSize); ++n)
            data.push_back(searchBenchItem(n));
        pages.push_back(Json{{"data", std::move(data)},
                             {"meta", {{"current_page", page + 1}, {"last_page", lastPage}}}});
    }
    std::atomic<int> itemReads{0};
    backend.on(
        "GET", MenuApi::itemsPath(),
        [&pages, &itemReads](const test::RecordedRequest &request, const test::RouteParams &) {
            ++itemReads;
            const int page = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1,
                                        int(pages.size()));
            return test::FakeResponse::json(200, pages[std::size_t(page - 1)]);
        });
    backend.onJson("GET", MenuApi::menusPath(),
                   Json{{"data",
                         {{{"id", "M1"},
                           {"name", "All day"},
                           {"is_default", true},
                           {"is_active", true},
                           {"categories", Json::array()}}}}});
    backend.onJson("GET", MenuApi::modifierGroupsPath(), Json{{"data", Json::array()}});
    const bench::BackendThread serving(backend);

    auto database = std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/search.sqlite"));
    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto api = std::make_shared<MenuApi>(std::make_shared<ApiClient>(connection));
    auto repository = std::make_shared<MenuRepository>(
        api, database, [] { return true; }, Clock::system());
    auto menu = std::make_shared<RestaurantMenuNotifier>(
        repository, [] { return std::optional<QString>(QStringLiteral("R1")); }, Clock::system());
    TaskScope tasks;
    tasks.start(menu->loadMenus(), QStringLiteral("load"));
    bench::waitUntil([&] { return tasks.isIdle(); }, 60000);
    if (menu->state().items.size() != kSearchBenchItems) {
        state.SkipWithError("the menu did not load");
        return;
    }

    const QString word = QStringLiteral("special");
    int letters = 0;
    qsizetype hits = 0;
    int requests = 0;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        const QString query = word.left(letters % word.size() + 1);
        const int before = itemReads.load();
        meter.start();
        tasks.start(menu->search(query), QStringLiteral("search"));
        bench::waitUntil([&] { return tasks.isIdle(); }, 60000);
        meter.stop();
        requests += itemReads.load() - before;
        hits = menu->state().searchResults.size();
        ++letters;
    }
    meter.report(state);
    state.counters["items"] = kSearchBenchItems;
    state.counters["requests"] = letters ? double(requests) / letters : 0.0;
    state.counters["hits_last"] = static_cast<double>(hits);
}
BENCHMARK(BM_OrderEntrySearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
