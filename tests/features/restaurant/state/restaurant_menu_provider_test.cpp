// Order entry's menu holder over the real menu repository, the restaurant client on loopback,
// a temporary database and the fake clock: the default menu choice, the category and search
// rules, the modifier groups of an item, the 20-second limit with the device's copies behind
// it, and outcomes dropped after a store change.

#include "features/restaurant/menu/state/restaurant_menu_provider.h"

#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/database/sqlite_connection.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/background_task.h"
#include "session/auth_state.h"
#include "session/entries/menu_repository_provider.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kMenuHolderMenusPath = u"/api/v1/menus"_s;
const QString kMenuHolderItemsPath = u"/api/v1/menu-items"_s;
const QString kMenuHolderGroupsPath = u"/api/v1/modifier-groups"_s;

Json menuHolderItem(const QString &id, const QString &name, bool active = true,
                    const QString &menuId = u"M1"_s)
{
    return Json{{"id", id.toStdString()},
                {"name", name.toStdString()},
                {"base_price", 4.5},
                {"menu_id", menuId.toStdString()},
                {"is_active", active}};
}

Json menuHolderMenu(const QString &id, bool active, bool isDefault, Json categories = Json::array())
{
    return Json{{"id", id.toStdString()},
                {"name", ("Menu " + id).toStdString()},
                {"is_active", active},
                {"is_default", isDefault},
                {"categories", std::move(categories)}};
}

Json menuHolderGroup(const QString &id, const QString &name)
{
    return Json{{"id", id.toStdString()}, {"name", name.toStdString()}};
}

QStringList menuHolderIds(const auto &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids << record.id();
    return ids;
}

class RestaurantMenuProviderTest : public SessionHolderFixture {
protected:
    RestaurantMenuProviderTest()
    {
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        const auto answer = [this](Json data) {
            FakeResponse response = FakeResponse::json(200, Json{{"data", std::move(data)}});
            return response.withDelay(silent ? 24h : delay);
        };
        restaurant.on(
            "GET", kMenuHolderMenusPath,
            [this, answer](const RecordedRequest &, const RouteParams &) { return answer(menus); });
        restaurant.on(
            "GET", kMenuHolderItemsPath,
            [this, answer](const RecordedRequest &, const RouteParams &) { return answer(items); });
        restaurant.on("GET", kMenuHolderGroupsPath,
                      [this, answer](const RecordedRequest &, const RouteParams &) {
                          return answer(groups);
                      });
        start(restaurantSession(u"21"_s));
    }

    // Reads left waiting on a silent backend end with the client's own time limits; what the
    // repository asks after them is answered at once. Before the settle: it waits for replies,
    // and would wait out its whole limit for ones only the clock ends.
    void TearDown() override
    {
        silent = false;
        clock.advance(2min);
        waitUntil([] { return runningBackgroundTasks() == 0; });
        SessionHolderFixture::TearDown();
    }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = id, .name = "Reef"}),
                          .selectedStoreBackend = StoreBackend::restaurant});
    }

    std::shared_ptr<RestaurantMenuNotifier> menu()
    {
        return container.notifier(restaurantMenuProvider);
    }
    RestaurantMenuState menuState() { return container.read(restaurantMenuProvider); }
    QList<MenuItemModel> shown() { return container.read(categoryItemsProvider); }
    RestaurantMenuDao &dao() { return database->restaurantMenuDao(); }
    void execute(const QString &sql)
    {
        await(database->run([sql](SqliteConnection &c) { c.execute(sql); }));
    }
    // The menus already read stay in the repository's memory for minutes: a new repository
    // (and with it a new holder) reads the backend again.
    void freshRepository() { container.invalidate(menuRepositoryProvider); }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"menu_holder.sqlite"_s));
    Json menus = Json::array();
    Json items = Json::array();
    Json groups = Json::array();
    std::chrono::milliseconds delay{0};
    bool silent = false;
};

} // namespace

TEST_F(RestaurantMenuProviderTest, ALoadReadsAllThreeAtOnceAndSelectsTheDefaultMenu)
{
    struct Case {
        const char *name;
        Json menus;
        std::optional<QString> selected;
    };
    const Case cases[] = {
        {"active default wins over the first active and an inactive default",
         Json::array({menuHolderMenu("A", true, false), menuHolderMenu("B", true, true),
                      menuHolderMenu("C", false, true)}),
         u"B"_s},
        {"the first active without an active default",
         Json::array({menuHolderMenu("A", false, true), menuHolderMenu("B", true, false),
                      menuHolderMenu("C", true, false)}),
         u"B"_s},
        {"the first menu when none is active",
         Json::array({menuHolderMenu("A", false, false), menuHolderMenu("B", false, true)}),
         u"A"_s},
        {"no menus, no selection", Json::array(), std::nullopt},
    };
    items = Json::array({menuHolderItem("i1", "Soup"), menuHolderItem("i2", "Old soup", false),
                         menuHolderItem("i3", "Tea", true, "M9")});
    groups = Json::array({menuHolderGroup("g1", "Sauces")});
    delay = 2s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRepository();
        menus = c.menus;
        // Left from before: the load clears the category and the search.
        menu()->selectCategory(u"C1"_s);
        EXPECT_TRUE(menuState().selectedCategoryId);
        restaurant.clearRequests();

        auto loading = menu()->loadMenus();
        ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 3; }))
            << "the three reads wait for their answers at the same time";
        EXPECT_TRUE(menuState().isLoading);
        clock.advance(delay);
        await(std::move(loading));

        const RestaurantMenuState state = menuState();
        EXPECT_FALSE(state.isLoading);
        EXPECT_EQ(state.error, std::nullopt);
        EXPECT_EQ(state.selectedMenuId, c.selected);
        EXPECT_EQ(state.menus.size(), c.menus.size());
        EXPECT_EQ(menuHolderIds(state.modifierGroups), QStringList{u"g1"_s});
        EXPECT_EQ(menuHolderIds(state.items), (QStringList{u"i1"_s, u"i2"_s, u"i3"_s}));
        EXPECT_EQ(state.selectedCategoryId, std::nullopt);
        EXPECT_EQ(state.searchQuery, std::nullopt);
        EXPECT_EQ(state.lastUpdated, clock.now());
        if (!c.selected) {
            EXPECT_EQ(state.selectedMenu(), std::nullopt);
            EXPECT_TRUE(state.categories().isEmpty());
            EXPECT_EQ(menuHolderIds(state.categoryItems()), (QStringList{u"i1"_s, u"i3"_s}));
        }
    }
}

TEST_F(RestaurantMenuProviderTest, CategoriesShowTheirActiveItemsAndAllItemsSpanEveryMenu)
{
    menus = Json::array({menuHolderMenu(
        "M1", true, true,
        Json::array({Json{{"id", "C1"},
                          {"name", "Soups"},
                          {"items", Json::array({menuHolderItem("i1", "Soup"),
                                                 menuHolderItem("i2", "Old soup", false)})}},
                     Json{{"id", "C2"}, {"name", "Drinks"}}}))});
    items = Json::array({menuHolderItem("i1", "Soup"), menuHolderItem("i2", "Old soup", false),
                         menuHolderItem("i3", "Tea", true, "M9")});
    await(menu()->loadMenus());
    ASSERT_EQ(menuState().selectedMenuId, u"M1"_s);
    EXPECT_EQ(menuHolderIds(menuState().categories()), (QStringList{u"C1"_s, u"C2"_s}));

    struct Case {
        const char *name;
        std::optional<QString> category;
        QStringList shown;
    };
    const Case cases[] = {
        {"all items: the active ones of every menu", std::nullopt, {u"i1"_s, u"i3"_s}},
        {"a category: its active embedded items", u"C1"_s, {u"i1"_s}},
        {"a category without items", u"C2"_s, {}},
        {"a category the menu does not have", u"C404"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.category)
            menu()->selectCategory(*c.category);
        else
            menu()->selectAllItems();
        const RestaurantMenuState state = menuState();
        EXPECT_EQ(state.selectedCategoryId, c.category);
        EXPECT_EQ(menuHolderIds(state.categoryItems()), c.shown);
        EXPECT_EQ(menuHolderIds(shown()), c.shown);
        EXPECT_EQ(state.selectedCategory().has_value(),
                  c.category == u"C1"_s || c.category == u"C2"_s);
    }
}

TEST_F(RestaurantMenuProviderTest, SearchesTheSelectedMenuOrEveryItemAndShowsTheHits)
{
    Json chips = menuHolderItem("i4", "Chips", true, "M1");
    chips["sku"] = "FRIES-01";
    items = Json::array({menuHolderItem("i1", "Soup"), menuHolderItem("i2", "Old soup", false),
                         menuHolderItem("i3", "Soup of the day", true, "M9"), chips});

    // No menu at all: every item of the backend is searched, its SKU included.
    await(menu()->loadMenus());
    ASSERT_EQ(menuState().selectedMenuId, std::nullopt);
    await(menu()->search(u"fries"_s));
    EXPECT_EQ(menuHolderIds(shown()), QStringList{u"i4"_s});
    // Blanks search too: the whole-backend search trims them away and finds nothing.
    restaurant.clearRequests();
    await(menu()->search(u"  "_s));
    EXPECT_EQ(menuState().searchQuery, u"  "_s);
    EXPECT_TRUE(menuState().isSearching());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(restaurant.count("GET", kMenuHolderItemsPath), 0);

    // With a selected menu: names and descriptions, hits of other menus and inactive ones too.
    freshRepository();
    menus = Json::array({menuHolderMenu("M1", true, true)});
    await(menu()->loadMenus());
    ASSERT_EQ(menuState().selectedMenuId, u"M1"_s);
    menu()->selectCategory(u"C1"_s);
    await(menu()->search(u"Soup"_s));
    RestaurantMenuState state = menuState();
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.searchQuery, u"Soup"_s) << "kept as typed";
    EXPECT_EQ(state.selectedCategoryId, u"C1"_s) << "a search leaves the category alone";
    EXPECT_EQ(menuHolderIds(shown()), (QStringList{u"i1"_s, u"i2"_s, u"i3"_s}));
    await(menu()->search(u"fries"_s));
    EXPECT_TRUE(shown().isEmpty()) << "the menu search does not look at SKUs";

    // An empty text clears at once, without a request; so does choosing a category.
    await(menu()->search(u"Soup"_s));
    restaurant.clearRequests();
    auto clearing = menu()->search(QString());
    state = menuState();
    EXPECT_EQ(state.searchQuery, std::nullopt);
    EXPECT_TRUE(state.searchResults.isEmpty());
    EXPECT_FALSE(state.isLoading);
    await(std::move(clearing));
    EXPECT_TRUE(restaurant.requests().isEmpty());
    await(menu()->search(u"Soup"_s));
    menu()->selectAllItems();
    EXPECT_EQ(menuState().searchQuery, std::nullopt);
    EXPECT_EQ(menuHolderIds(shown()), (QStringList{u"i1"_s, u"i3"_s, u"i4"_s}));
}

TEST_F(RestaurantMenuProviderTest, AnItemsGroupsComeEmbeddedFromTheStateOrFromTheDatabase)
{
    groups = Json::array({menuHolderGroup("g1", "Sauces")});
    await(menu()->loadMenus());
    ASSERT_EQ(menuHolderIds(menuState().modifierGroups), QStringList{u"g1"_s});
    // Only on the device: the state does not hold it.
    await(dao().saveModifierGroup(ModifierGroupModel::fromJson(menuHolderGroup("g2", "Sides"))));

    const auto item = [](Json extra) {
        Json json = menuHolderItem("i1", "Burger");
        json.update(extra);
        MenuItemModel record = MenuItemModel::fromJson(json);
        return record;
    };
    MenuItemModel embedded = item(Json{{"modifier_group_ids", Json::array({"g1"})}});
    MenuItemModel::Fields fields = embedded.fields();
    fields.modifierGroups = {ModifierGroupModel::fromJson(menuHolderGroup("e1", "Cheese")),
                             ModifierGroupModel::fromJson(menuHolderGroup("e2", "Bread"))};
    embedded = MenuItemModel(fields);

    struct Case {
        const char *name;
        MenuItemModel item;
        QStringList groups;
    };
    const Case cases[] = {
        {"embedded groups, the ids not looked at", embedded, {u"e1"_s, u"e2"_s}},
        {"no groups and no ids", item(Json::object()), {}},
        {"every id in the state",
         item(Json{{"modifier_group_ids", Json::array({"g1"})}}),
         {u"g1"_s}},
        {"one id missing: all from the database",
         item(Json{{"modifier_group_ids", Json::array({"g1", "g2"})}}),
         {u"g1"_s, u"g2"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.clearRequests();
        QStringList found = menuHolderIds(await(menu()->getModifierGroupsForItem(c.item)));
        found.sort();
        EXPECT_EQ(found, c.groups);
        EXPECT_TRUE(restaurant.requests().isEmpty());
    }
    EXPECT_EQ(menuHolderIds(menuState().modifierGroups), QStringList{u"g1"_s}) << "unchanged";
}

TEST_F(RestaurantMenuProviderTest, ASilentBackendEndsTheLoadAtTwentySecondsWithTheDevicesCopy)
{
    silent = true;
    auto loading = menu()->loadMenus();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 3; }));
    clock.advance(19s);
    EXPECT_TRUE(menuState().isLoading);
    clock.advance(1s);
    await(std::move(loading));
    RestaurantMenuState state = menuState();
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.error, RestaurantMenuNotifier::unavailableMessage()) << "nothing on the device";
    EXPECT_TRUE(state.menus.isEmpty());
    EXPECT_EQ(state.lastUpdated, std::nullopt);

    // What an earlier online session left on the device.
    Json localSoup = menuHolderItem("i1", "Soup", true, "L1");
    localSoup["category_id"] = "C1";
    const RestaurantMenuModel kept = RestaurantMenuModel::fromJson(
        menuHolderMenu("L1", true, false,
                       Json::array({Json{{"id", "C1"},
                                         {"name", "Soups"},
                                         {"menu_id", "L1"},
                                         {"items", Json::array({localSoup})}}})));
    RestaurantMenuModel::Fields keptFields = kept.fields();
    keptFields.storeId = u"21"_s;
    await(dao().saveMenu(RestaurantMenuModel(keptFields)));
    await(dao().saveModifierGroup([] {
        ModifierGroupModel::Fields fields =
            ModifierGroupModel::fromJson(menuHolderGroup("g1", "Sauces")).fields();
        fields.storeId = u"21"_s;
        return ModifierGroupModel(fields);
    }()));

    auto retrying = menu()->loadMenus();
    EXPECT_EQ(menuState().error, std::nullopt);
    clock.advance(20s);
    await(std::move(retrying));
    state = menuState();
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(menuHolderIds(state.menus), QStringList{u"L1"_s});
    EXPECT_EQ(state.selectedMenuId, u"L1"_s);
    EXPECT_EQ(menuHolderIds(state.categories()), QStringList{u"C1"_s});
    EXPECT_EQ(menuHolderIds(state.items), QStringList{u"i1"_s});
    EXPECT_EQ(menuHolderIds(state.modifierGroups), QStringList{u"g1"_s});
    EXPECT_EQ(state.lastUpdated, clock.now());
}

TEST_F(RestaurantMenuProviderTest, AFailingLocalReadAfterTheLimitIsTheLoadsError)
{
    silent = true;
    execute(u"DROP TABLE restaurant_menus"_s);
    auto loading = menu()->loadMenus();
    clock.advance(20s);
    await(std::move(loading));
    const RestaurantMenuState state = menuState();
    EXPECT_FALSE(state.isLoading);
    ASSERT_TRUE(state.error);
    EXPECT_NE(state.error, RestaurantMenuNotifier::unavailableMessage());
    EXPECT_TRUE(state.error->startsWith(u"AppException: "_s)) << state.error->toStdString();
    EXPECT_TRUE(state.error->contains(u"restaurant_menus"_s)) << state.error->toStdString();
}

TEST_F(RestaurantMenuProviderTest, ALoadForAStoreNoLongerSelectedIsDropped)
{
    menus = Json::array({menuHolderMenu("M1", true, true)});
    delay = 1s;

    // A restaurant switch discards the holder: its late outcome reaches no one.
    const auto first = menu();
    auto loading = first->loadMenus();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 3; }));
    start(restaurantSession(u"22"_s));
    EXPECT_NE(menu(), first);
    EXPECT_FALSE(menuState().isLoading);
    clock.advance(1s);
    await(std::move(loading));
    EXPECT_TRUE(menuState().menus.isEmpty());
    EXPECT_TRUE(first->state().menus.isEmpty());

    // The clear-all discards it too.
    delay = 0ms;
    await(menu()->loadMenus());
    ASSERT_FALSE(menuState().menus.isEmpty());
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_TRUE(menuState().menus.isEmpty());

    // A retail store change keeps the holder (no restaurant is watched), so the holder itself
    // drops the outcome, and leaves no spinner behind.
    delay = 1s;
    freshRepository();
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = u"7"_s, .name = "Reef Mart"}),
                     .selectedStoreBackend = StoreBackend::retail}));
    const auto retail = menu();
    auto retailLoading = retail->loadMenus();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 3; }));
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"8"_s, .name = "Reef Mart Two"});
    });
    EXPECT_EQ(menu(), retail);
    clock.advance(1s);
    await(std::move(retailLoading));
    EXPECT_TRUE(menuState().menus.isEmpty());
    EXPECT_FALSE(menuState().isLoading);
}

TEST_F(RestaurantMenuProviderTest, WithoutAStoreNothingIsAsked)
{
    start(AuthState({.status = AuthStatus::staffLoggedIn}));
    await(menu()->loadMenus());
    const RestaurantMenuState state = menuState();
    EXPECT_EQ(state.error, RestaurantMenuNotifier::noStoreMessage());
    EXPECT_FALSE(state.isLoading);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}
