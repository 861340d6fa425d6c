// Order entry's menu over a loopback restaurant backend, a real SQLite file and a fake clock:
// how often the network is read, what the device keeps (rows and cache entries) and how every
// read falls back to those copies when offline or when the backend fails.

#include "data/repositories/restaurant/menu_repository.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/menu_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/database/app_database.h"
#include "support/async_test.h"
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

const QString kMenuRepoStore = QStringLiteral("21");
const QString kMenuRepoMenusPath = QStringLiteral("/api/v1/menus");
const QString kMenuRepoItemsPath = QStringLiteral("/api/v1/menu-items");
const QString kMenuRepoGroupsPath = QStringLiteral("/api/v1/modifier-groups");

Json menuRepoItem(const char *id, const char *name, const char *categoryId, const char *menuId,
                  const char *sku = nullptr)
{
    Json item{{"id", id},
              {"name", name},
              {"category_id", categoryId},
              {"base_price", 7.5},
              {"menu_id", menuId}};
    if (sku)
        item["sku"] = sku;
    return item;
}

// The backend's form, without "store_id": it is the store the request was made for.
Json menuRepoMenu(const char *id, int sortOrder, Json categories)
{
    return Json{{"id", id},
                {"name", std::string("Menu ") + id},
                {"sort_order", sortOrder},
                {"categories", std::move(categories)}};
}

Json menuRepoCategory(const char *id, const char *menuId, Json items)
{
    return Json{{"id", id},
                {"name", std::string("Category ") + id},
                {"menu_id", menuId},
                {"items", std::move(items)}};
}

// Lunch (M1: Burger I1 and Soup I7) and Drinks (M2: Cola I3).
Json menuRepoMenus(bool withSoup = true)
{
    Json mains = Json::array({menuRepoItem("I1", "Burger", "C1", "M1")});
    if (withSoup)
        mains.push_back(menuRepoItem("I7", "Soup", "C1", "M1"));
    return Json::array(
        {menuRepoMenu("M1", 1, Json::array({menuRepoCategory("C1", "M1", mains)})),
         menuRepoMenu("M2", 2,
                      Json::array({menuRepoCategory(
                          "C2", "M2", Json::array({menuRepoItem("I3", "Cola", "C2", "M2")}))}))});
}

Json menuRepoGroups(const char *name = "Sauces")
{
    return Json::array(
        {Json{{"id", "G1"},
              {"name", name},
              {"modifiers", Json::array({Json{{"id", "O1"}, {"name", "Ketchup"}}})}}});
}

template<typename Record> QStringList menuRepoIds(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids << record.id();
    return ids;
}

QStringList menuRepoItemIds(const QList<RestaurantMenuModel> &menus)
{
    QStringList ids;
    for (const RestaurantMenuModel &menu : menus)
        for (const MenuCategoryModel &category : menu.categories())
            ids += menuRepoIds(category.items());
    return ids;
}

class MenuRepositoryTest : public ::testing::Test {
protected:
    MenuRepositoryTest()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<MenuApi>(std::make_shared<ApiClient>(connection));
        repository = freshRepository();
        serveMenus(menuRepoMenus());
        backend.onJson("GET", kMenuRepoGroupsPath, Json{{"data", menuRepoGroups()}});
    }

    std::shared_ptr<MenuRepository> freshRepository()
    {
        return std::make_shared<MenuRepository>(
            api, database, [this] { return online; }, clock);
    }

    void serveMenus(Json menus)
    {
        backend.onJson("GET", kMenuRepoMenusPath, Json{{"data", menus}});
    }

    // The items in pages of `perPage`; `failingPage` answers 500.
    void serveItems(Json items, int perPage, int failingPage = 0)
    {
        const int lastPage = std::max(1, int((items.size() + perPage - 1) / perPage));
        backend.on("GET", kMenuRepoItemsPath,
                   [=](const RecordedRequest &request, const RouteParams &) {
                       const int page = std::max(1, request.queryValue("page").toInt());
                       if (page == failingPage)
                           return FakeResponse::json(500, Json{{"message", "Server Error"}});
                       Json data = Json::array();
                       for (std::size_t i = std::size_t(page - 1) * perPage;
                            i < items.size() && i < std::size_t(page) * perPage; ++i)
                           data.push_back(items[i]);
                       return FakeResponse::json(
                           200, Json{{"data", data}, {"meta", {{"last_page", lastPage}}}});
                   });
    }

    void putEntry(const QString &key, const QString &text)
    {
        await(database->cacheDao().set(key, text));
    }
    Json entry(const QString &key)
    {
        const std::optional<QString> text = await(database->cacheDao().get(key));
        return text ? json::parse(*text) : Json();
    }
    int menuReads() const { return backend.count("GET", kMenuRepoMenusPath); }
    int groupReads() const { return backend.count("GET", kMenuRepoGroupsPath); }
    RestaurantMenuDao &menuDao() { return database->restaurantMenuDao(); }

    QTemporaryDir dir;
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/menu_repository.sqlite"));
    bool online = true;
    std::shared_ptr<MenuApi> api;
    std::shared_ptr<MenuRepository> repository;
};

} // namespace

TEST_F(MenuRepositoryTest, MenusAreReadOncePerTenMinutesAndKeptOnTheDevice)
{
    const QList<RestaurantMenuModel> first = await(repository->getMenus(kMenuRepoStore));
    EXPECT_EQ(menuRepoIds(first), (QStringList{"M1", "M2"}));
    clock.advance(5min);
    EXPECT_EQ(await(repository->getMenus(kMenuRepoStore)), first);
    EXPECT_EQ(menuReads(), 1);
    clock.advance(5min);
    await(repository->getMenus(kMenuRepoStore));
    EXPECT_EQ(menuReads(), 2);

    // The rows sit under the store asked for, though the backend named none.
    const QList<RestaurantMenuModel> rows = await(menuDao().getMenus(kMenuRepoStore));
    EXPECT_EQ(menuRepoIds(rows), (QStringList{"M1", "M2"}));
    EXPECT_EQ(menuRepoItemIds(rows), (QStringList{"I1", "I7", "I3"}));
    Json written = Json::array();
    for (const RestaurantMenuModel &menu : first)
        written.push_back(menu.toJson());
    EXPECT_EQ(entry(cache_keys::menus(kMenuRepoStore)), written);

    // A new repository offline answers from the rows, without a request.
    online = false;
    backend.clearRequests();
    const auto offline = freshRepository();
    const QList<RestaurantMenuModel> served = await(offline->getMenus(kMenuRepoStore));
    EXPECT_EQ(menuRepoIds(served), (QStringList{"M1", "M2"}));
    EXPECT_EQ(menuRepoItemIds(served), (QStringList{"I1", "I7", "I3"}));
    EXPECT_TRUE(backend.requests().isEmpty());

    // Soup is gone from the backend: its row goes with the next read, so it is not sold
    // offline.
    online = true;
    serveMenus(menuRepoMenus(false));
    clock.advance(10min);
    await(repository->getMenus(kMenuRepoStore));
    EXPECT_EQ(menuRepoItemIds(await(menuDao().getMenus(kMenuRepoStore))),
              (QStringList{"I1", "I3"}));
    EXPECT_TRUE(await(menuDao().searchItems("Soup", "M1")).isEmpty());

    // Offline, the memory answers however old it is.
    online = false;
    clock.advance(5h);
    EXPECT_EQ(menuRepoItemIds(await(repository->getMenus(kMenuRepoStore))),
              (QStringList{"I1", "I3"}));
    EXPECT_EQ(menuReads(), 1);
}

TEST_F(MenuRepositoryTest, AFailingMenusReadFallsBackToTheCopies)
{
    await(repository->getMenus(kMenuRepoStore));
    backend.on("GET", kMenuRepoMenusPath, FakeResponse::json(500, Json{{"message", "down"}}));
    const auto later = freshRepository();
    EXPECT_EQ(menuRepoIds(await(later->getMenus(kMenuRepoStore))), (QStringList{"M1", "M2"}));

    // Nothing in memory nor in the tables: a failing table read is the caller's to see.
    const auto broken = freshRepository();
    await(database->run(
        [](SqliteConnection &c) { c.execute(QStringLiteral("DROP TABLE restaurant_menus")); }));
    EXPECT_ANY_THROW(await(broken->getMenus(kMenuRepoStore)));
}

TEST_F(MenuRepositoryTest, OfflineWithoutCopiesOrWithAnUnreadableEntryGivesNoMenus)
{
    online = false;
    EXPECT_TRUE(await(repository->getMenus(kMenuRepoStore)).isEmpty());
    // The memory stayed empty: an entry written now is read.
    Json stored = Json::array();
    for (const Json &menu : menuRepoMenus())
        stored.push_back(RestaurantMenuModel::fromJson(menu).toJson());
    putEntry(cache_keys::menus(kMenuRepoStore), QString::fromUtf8(json::dump(stored)));
    EXPECT_EQ(menuRepoItemIds(await(repository->getMenus(kMenuRepoStore))),
              (QStringList{"I1", "I7", "I3"}));

    for (const char *text :
         {"[{\"id\": \"M1\", \"name\": ", "{\"id\": \"M1\"}", "[1]", "[{\"id\": \"M1\"}]"}) {
        SCOPED_TRACE(text);
        putEntry(cache_keys::menus(kMenuRepoStore), QString::fromUtf8(text));
        EXPECT_TRUE(await(freshRepository()->getMenus(kMenuRepoStore)).isEmpty());
    }
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(MenuRepositoryTest, ModifierGroupsComeFromMemoryOnlyWithinTenMinutesOfAMenusRead)
{
    await(repository->getModifierGroups(kMenuRepoStore));
    await(repository->getModifierGroups(kMenuRepoStore));
    EXPECT_EQ(groupReads(), 2);

    await(repository->getMenus(kMenuRepoStore));
    backend.onJson("GET", kMenuRepoGroupsPath, Json{{"data", menuRepoGroups("Dips")}});
    clock.advance(9min);
    const QList<ModifierGroupModel> kept = await(repository->getModifierGroups(kMenuRepoStore));
    EXPECT_EQ(kept.value(0).name(), "Sauces");
    EXPECT_EQ(groupReads(), 2);
    clock.advance(1min);
    EXPECT_EQ(await(repository->getModifierGroups(kMenuRepoStore)).value(0).name(), "Dips");
    EXPECT_EQ(groupReads(), 3);

    // Saved on the device under the store read for (the backend names none), for the offline
    // reads and the lookups by id.
    EXPECT_EQ(await(menuDao().getModifierGroups(kMenuRepoStore)).value(0).name(), "Dips");
    EXPECT_EQ(menuRepoIds(await(repository->getModifierGroupsByIds({"G1", "G9"}))),
              QStringList{"G1"});
    online = false;
    EXPECT_EQ(await(freshRepository()->getModifierGroups(kMenuRepoStore)).value(0).name(), "Dips");
    EXPECT_EQ(groupReads(), 3);

    // A failing read answers with the memory, else the table.
    online = true;
    backend.on("GET", kMenuRepoGroupsPath, FakeResponse::json(503, Json::object()));
    clock.advance(20min);
    EXPECT_EQ(await(repository->getModifierGroups(kMenuRepoStore)).value(0).name(), "Dips");
    EXPECT_EQ(menuRepoIds(await(freshRepository()->getModifierGroups(kMenuRepoStore))),
              QStringList{"G1"});
}

TEST_F(MenuRepositoryTest, ClearingForcesTheNextReadsToTheNetwork)
{
    await(repository->getMenus(kMenuRepoStore));
    await(repository->getModifierGroups(kMenuRepoStore));
    await(repository->getModifierGroups(kMenuRepoStore));
    ASSERT_EQ(menuReads(), 1);
    ASSERT_EQ(groupReads(), 1);

    repository->clearCache();
    await(repository->getModifierGroups(kMenuRepoStore));
    await(repository->getMenus(kMenuRepoStore));
    EXPECT_EQ(groupReads(), 2);
    EXPECT_EQ(menuReads(), 2);
}

TEST_F(MenuRepositoryTest, ItemsComeFromEveryPageElseFromTheCopies)
{
    Json items = Json::array();
    for (int i = 1; i <= 5; ++i)
        items.push_back(
            menuRepoItem(QStringLiteral("P%1").arg(i).toUtf8().constData(), "Dish", "C1", "M1"));
    serveItems(items, 2);
    const QList<MenuItemModel> all = await(repository->getAllItems(kMenuRepoStore));
    EXPECT_EQ(menuRepoIds(all), (QStringList{"P1", "P2", "P3", "P4", "P5"}));
    Json written = Json::array();
    for (const MenuItemModel &item : all)
        written.push_back(item.toJson());
    EXPECT_EQ(entry(cache_keys::restaurantMenuItems(kMenuRepoStore)), written);
    EXPECT_EQ(await(menuDao().getItemsForCategory("C1")).size(), 5);

    // Page 2 fails: the cached items answer.
    serveItems(items, 2, 2);
    EXPECT_EQ(await(repository->getAllItems(kMenuRepoStore)), all);
    EXPECT_EQ(menuReads(), 0);

    // Without cached items, the menus' items, one per id where the later copy wins.
    await(database->cacheDao().remove(cache_keys::restaurantMenuItems(kMenuRepoStore)));
    Json menus = menuRepoMenus();
    menus[1]["categories"][0]["items"].push_back(menuRepoItem("I1", "Burger XL", "C2", "M2"));
    serveMenus(menus);
    const QList<MenuItemModel> gathered = await(repository->getAllItems(kMenuRepoStore));
    EXPECT_EQ(menuRepoIds(gathered), (QStringList{"I1", "I7", "I3"}));
    EXPECT_EQ(gathered.value(0).name(), "Burger XL");
}

TEST_F(MenuRepositoryTest, OfflineCachedItemsSkipWhatIsNoObject)
{
    online = false;
    const Json item = MenuItemModel::fromJson(menuRepoItem("I1", "Burger", "C1", "M1")).toJson();
    putEntry(cache_keys::restaurantMenuItems(kMenuRepoStore),
             QString::fromUtf8(json::dump(Json::array({item, 4, "text"}))));
    EXPECT_EQ(menuRepoIds(await(repository->getAllItems(kMenuRepoStore))), QStringList{"I1"});

    // An unreadable entry counts as none: the menus' copy answers.
    putEntry(cache_keys::restaurantMenuItems(kMenuRepoStore), QStringLiteral("[{\"id\": 1"));
    EXPECT_TRUE(await(repository->getAllItems(kMenuRepoStore)).isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(MenuRepositoryTest, SearchesOnlineReachEveryMenuAndOfflineOnlyTheGivenOne)
{
    serveItems(Json::array({menuRepoItem("I1", "Fries", "C1", "M1"),
                            menuRepoItem("I2", "Curly fries", "C2", "M2"),
                            menuRepoItem("I3", "Large side", "C2", "M2", "SIDE-FRIES-L"),
                            menuRepoItem("I4", "Cola", "C2", "M2")}),
               3);

    // Blank: nothing is asked. The whole backend's search also looks at the SKU.
    EXPECT_TRUE(await(repository->searchAllItems("  \t ")).isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(menuRepoIds(await(repository->searchAllItems(" FRIES "))),
              (QStringList{"I1", "I2", "I3"}));
    EXPECT_TRUE(await(menuDao().getItemsForCategory("C2")).isEmpty()) << "nothing saved";

    EXPECT_EQ(menuRepoIds(await(repository->searchItems("fries", "M1"))),
              (QStringList{"I1", "I2"}));
    online = false;
    EXPECT_EQ(menuRepoIds(await(repository->searchItems("fries", "M1"))), QStringList{"I1"});
    EXPECT_EQ(menuRepoIds(await(repository->searchItems("fries", "M2"))), QStringList{"I2"});

    // Backend failures: the local search, and nothing for the whole backend's.
    online = true;
    backend.on("GET", kMenuRepoItemsPath, FakeResponse::json(500, Json::object()));
    EXPECT_EQ(menuRepoIds(await(repository->searchItems("fries", "M1"))), QStringList{"I1"});
    EXPECT_TRUE(await(repository->searchAllItems("fries")).isEmpty());
}
