// Speed of order entry's menu copies: the "menus_" entry of 3,000 items (two modifier groups
// each) read back into records, as an offline start with empty tables does it, and one online
// item search reading 3,000 items in pages of 250 from the loopback fake. Wall-clock: both
// include the hops to the database worker and the pool.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/menu_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/menu_repository.h"
#include "foundation/utils/clock.h"
#include "support/fake_backend.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kMenuRepoBenchItems = 3000;
constexpr int kMenuRepoBenchPerCategory = 100;
constexpr int kMenuRepoBenchPageSize = 250;
const QString kMenuRepoBenchStore = QStringLiteral("R1");

ModifierGroupModel menuRepoBenchGroup(int n)
{
    QList<ModifierModel> options;
    for (int o = 0; o < 3; ++o)
        options << ModifierModel(ModifierModel::Fields{
            .id = QStringLiteral("G%1O%2").arg(n).arg(o),
            .name = QStringLiteral("Option %1").arg(o),
            .priceCents = toCents(0.5 * o),
        });
    return ModifierGroupModel(ModifierGroupModel::Fields{
        .id = QStringLiteral("G%1").arg(n),
        .name = QStringLiteral("Group %1").arg(n),
        .storeId = kMenuRepoBenchStore,
        .modifiers = std::move(options),
    });
}

// Every tenth item is a "Special", so a search for it finds 300.
MenuItemModel menuRepoBenchItem(int n)
{
    const QString categoryId = QStringLiteral("C%1").arg(n / kMenuRepoBenchPerCategory);
    return MenuItemModel(MenuItemModel::Fields{
        .id = QStringLiteral("I%1").arg(n),
        .name = (n % 10 == 0 ? QStringLiteral("Special %1") : QStringLiteral("Dish %1")).arg(n),
        .categoryId = categoryId,
        .priceCents = toCents(4.5 + n % 20),
        .menuId = QStringLiteral("M1"),
        .description = QStringLiteral("Freshly made house dish number %1").arg(n),
        .sku = QStringLiteral("SKU-%1").arg(n),
        .courseType = CourseType::main,
        .allergens = {QStringLiteral("gluten"), QStringLiteral("milk")},
        .modifierGroupIds = {QStringLiteral("G%1").arg(n % 7),
                             QStringLiteral("G%1").arg(n % 5 + 7)},
        .modifierGroups = {menuRepoBenchGroup(n % 7), menuRepoBenchGroup(n % 5 + 7)},
        .prepTimeMinutes = 10,
        .sortOrder = n % kMenuRepoBenchPerCategory,
    });
}

QList<RestaurantMenuModel> menuRepoBenchMenus()
{
    QList<MenuCategoryModel> categories;
    for (int c = 0; c * kMenuRepoBenchPerCategory < kMenuRepoBenchItems; ++c) {
        QList<MenuItemModel> items;
        for (int i = 0; i < kMenuRepoBenchPerCategory; ++i)
            items << menuRepoBenchItem(c * kMenuRepoBenchPerCategory + i);
        categories << MenuCategoryModel(MenuCategoryModel::Fields{
            .id = QStringLiteral("C%1").arg(c),
            .name = QStringLiteral("Category %1").arg(c),
            .menuId = QStringLiteral("M1"),
            .sortOrder = c,
            .items = std::move(items),
        });
    }
    return {RestaurantMenuModel(RestaurantMenuModel::Fields{
        .id = QStringLiteral("M1"),
        .name = QStringLiteral("All day"),
        .storeId = kMenuRepoBenchStore,
        .isDefault = true,
        .categories = std::move(categories),
    })};
}

struct MenuRepoBench {
    explicit MenuRepoBench(bool online)
    {
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), Clock::system());
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<MenuApi>(std::make_shared<ApiClient>(connection));
        repository = std::make_shared<MenuRepository>(
            api, database, [online] { return online; }, Clock::system());
    }

    QTemporaryDir dir;
    test::FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/menu_repository_bench.sqlite"));
    std::shared_ptr<MenuApi> api;
    std::shared_ptr<MenuRepository> repository;
};

void BM_MenuCopyDecode(benchmark::State &state)
{
    MenuRepoBench bench(false);
    Json entry = Json::array();
    for (const RestaurantMenuModel &menu : menuRepoBenchMenus())
        entry.push_back(menu.toJson());
    const QByteArray text = json::dump(entry);
    QCoro::waitFor(bench.database->cacheDao().set(cache_keys::menus(kMenuRepoBenchStore),
                                                  QString::fromUtf8(text)));
    qsizetype items = 0;
    for (auto _ : state) {
        bench.repository->clearCache();
        const QList<RestaurantMenuModel> menus =
            QCoro::waitFor(bench.repository->getMenus(kMenuRepoBenchStore));
        items = 0;
        for (const RestaurantMenuModel &menu : menus)
            for (const MenuCategoryModel &category : menu.categories())
                items += category.items().size();
        benchmark::DoNotOptimize(items);
    }
    if (items != kMenuRepoBenchItems)
        state.SkipWithError("the entry did not read back whole");
    state.counters["items"] = static_cast<double>(items);
    state.counters["entry_kb"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_MenuCopyDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuSearchOnline(benchmark::State &state)
{
    MenuRepoBench bench(true);
    constexpr int lastPage =
        (kMenuRepoBenchItems + kMenuRepoBenchPageSize - 1) / kMenuRepoBenchPageSize;
    std::vector<Json> pages;
    for (int page = 0; page < lastPage; ++page) {
        Json data = Json::array();
        for (int n = page * kMenuRepoBenchPageSize;
             n < std::min(kMenuRepoBenchItems, (page + 1) * kMenuRepoBenchPageSize); ++n)
            data.push_back(menuRepoBenchItem(n).toJson());
        pages.push_back(Json{{"data", std::move(data)},
                             {"meta", {{"current_page", page + 1}, {"last_page", lastPage}}}});
    }
    bench.backend.on("GET", MenuApi::itemsPath(),
                     [&pages](const test::RecordedRequest &request, const test::RouteParams &) {
                         const int page =
                             std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1,
                                        int(pages.size()));
                         return test::FakeResponse::json(200, pages[std::size_t(page - 1)]);
                     });
    qsizetype hits = 0;
    int requests = 0;
    for (auto _ : state) {
        bench.backend.clearRequests();
        const QList<MenuItemModel> found = QCoro::waitFor(
            bench.repository->searchItems(QStringLiteral("special"), QStringLiteral("M1")));
        hits = found.size();
        requests = bench.backend.count("GET", MenuApi::itemsPath());
        benchmark::DoNotOptimize(hits);
    }
    if (hits != kMenuRepoBenchItems / 10)
        state.SkipWithError("the search did not read every page");
    state.counters["items"] = kMenuRepoBenchItems;
    state.counters["requests"] = requests;
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_MenuSearchOnline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
