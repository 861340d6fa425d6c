// Order entry's item search over the demo bistro's menu on the loopback fake, with one dish of
// accented name added through the backend as a manager adds it: once the menu's whole item list
// was read online, a search answers from it with the very items, in the very order, of the
// search that reads the backend's pages, and sends nothing; when the kept list is not known to
// be complete (a failed read, a clear, ten minutes on) the search reads the backend again.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/menu_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/menu_repository.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kSearchDemoItems = QStringLiteral("/api/v1/menu-items");

// The bistro's owner, as the restaurant client signs its requests.
class SearchDemoSignIn final : public Interceptor {
public:
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        request.setHeader("Authorization", "Bearer demo-restaurant.1001.21");
        co_return request;
    }
};

QStringList searchDemoIds(const QList<MenuItemModel> &items)
{
    QStringList ids;
    for (const MenuItemModel &item : items)
        ids << item.id() + QLatin1Char(':') + item.name();
    return ids;
}

class MenuSearchDemoTest : public ::testing::Test {
protected:
    MenuSearchDemoTest()
    {
        registerDemoRestaurantMenuRoutes(backend);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<SearchDemoSignIn>());
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        api = std::make_shared<MenuApi>(client);
        repository = std::make_shared<MenuRepository>(
            api, database, [this] { return online; }, clock);
        const Json dish{{"name", "Crème Brûlée"},
                        {"description", "Vanilla custard, caramelised sugar, Sauternes"},
                        {"category_id", "cat-3"},
                        {"menu_id", "menu-1"},
                        {"base_price", 95}};
        await(client->post(kSearchDemoItems, dish));
    }
    int itemReads() const { return backend.count("GET", kSearchDemoItems); }

    FakeClock clock;
    FakeBackend backend;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("menu_search.sqlite")));
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<MenuApi> api;
    std::shared_ptr<MenuRepository> repository;
    bool online = true;
};

struct SearchDemoQuery {
    const char *query;
    // The least the demo menu must answer, so the comparison is not of two empty lists.
    int atLeast;
};

} // namespace

TEST_F(MenuSearchDemoTest, TheLoadedMenuFindsWhatTheOnlineSearchFindsInItsOrder)
{
    const SearchDemoQuery queries[] = {
        {"Crème", 1},     // accents, as typed
        {"BRÛLÉE", 1},    // accents lower-cased
        {"creme", 0},     // no accent: the backend's match does not fold them either
        {"prawn", 1},     // part of a word
        {"TART", 3},      // Tuna Tartare, Lemon Tart, a tartare sauce: any case
        {"lime", 1},      // a description only
        {"chocolate", 2}, // a name and a description
        {"sauternes", 1}, // the added dish's description
        {"fish ", 1},     // the trailing blank counts: the query is not trimmed
        {"tart ", 0},     // so this one misses "Lemon Tart" at the end of its name
        {"bis-0", 0},     // the SKU is no part of this match
        {" ", 1},         {"zzz", 0},
    };
    // The searches that read the backend's pages, before anything is kept.
    QList<QStringList> onlineHits;
    for (const SearchDemoQuery &q : queries) {
        onlineHits << searchDemoIds(await(api->searchMenuItems(QString::fromUtf8(q.query))));
        EXPECT_GE(onlineHits.last().size(), q.atLeast) << q.query;
    }
    ASSERT_FALSE(repository->holdsCompleteItems());
    EXPECT_EQ(searchDemoIds(
                  await(repository->searchItems(QStringLiteral("TART"), QStringLiteral("menu-1")))),
              onlineHits.at(4))
        << "without the list the repository asks the backend";

    await(repository->getAllItems(QStringLiteral("21")));
    ASSERT_TRUE(repository->holdsCompleteItems());
    backend.clearRequests();
    for (int at = 0; at < int(std::size(queries)); ++at) {
        const QString query = QString::fromUtf8(queries[at].query);
        EXPECT_EQ(searchDemoIds(await(repository->searchItems(query, QStringLiteral("menu-1")))),
                  onlineHits.at(at))
            << queries[at].query;
    }
    EXPECT_EQ(itemReads(), 0) << "the kept list answers every keystroke";

    // The search of every menu trims and also looks at the SKU, from the kept list as from
    // the pages.
    for (const char *query : {"  Crème ", "tart", "bis-00"}) {
        const QString text = QString::fromUtf8(query);
        const QStringList kept = searchDemoIds(await(repository->searchAllItems(text)));
        EXPECT_EQ(itemReads(), 0) << query;
        repository->clearCache();
        EXPECT_EQ(searchDemoIds(await(repository->searchAllItems(text))), kept) << query;
        await(repository->getAllItems(QStringLiteral("21")));
        backend.clearRequests();
    }
}

TEST_F(MenuSearchDemoTest, TheBackendIsAskedAgainOnceTheKeptListIsNotKnownWhole)
{
    const QString store = QStringLiteral("21");
    const QString menu = QStringLiteral("menu-1");
    bool itemsDown = false;
    backend.onFilter(
        "GET", kSearchDemoItems,
        [&itemsDown](const RecordedRequest &, const RouteParams &, const auto &next) {
            return itemsDown ? FakeResponse::json(500, Json{{"message", "Down"}}) : next();
        });
    struct Case {
        const char *name;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"cleared", [this] { repository->clearCache(); }},
        {"ten minutes on",
         [this] { clock.advance(std::chrono::seconds(MenuRepository::kMemorySeconds)); }},
        {"a read that failed",
         [this, store, &itemsDown] {
             itemsDown = true;
             await(repository->getAllItems(store));
             itemsDown = false;
         }},
    };
    for (const Case &c : cases) {
        await(repository->getAllItems(store));
        ASSERT_TRUE(repository->holdsCompleteItems()) << c.name;
        c.after();
        EXPECT_FALSE(repository->holdsCompleteItems()) << c.name;
        backend.clearRequests();
        await(repository->searchItems(QStringLiteral("tart"), menu));
        EXPECT_GT(itemReads(), 0) << c.name;
    }

    // Offline the device's own search of the menu answers, kept list or not.
    await(repository->getAllItems(store));
    online = false;
    backend.clearRequests();
    const QList<MenuItemModel> local = await(repository->searchItems(QStringLiteral("tart"), menu));
    EXPECT_EQ(itemReads(), 0);
    for (const MenuItemModel &item : local)
        EXPECT_EQ(item.menuId(), menu) << item.name().toStdString();
}
