// The modifier holder over the session holder and the restaurant client on loopback: groups
// then items, the newest load alone applied, one write at a time, each write followed by
// order entry's reload and then its own, the texts of a failed refresh, the group list an
// assignment sends, and the no-restaurant state.

#include "features/restaurant/menu/state/modifier_management_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/menu_api.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "session/entries/menu_repository_provider.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kModifierHolderGroupsPath = u"/api/v1/modifier-groups"_s;
const QString kModifierHolderItemsPath = u"/api/v1/menu-items"_s;
const QString kModifierHolderMenusPath = u"/api/v1/menus"_s;

Json modifierHolderGroup(const char *id)
{
    return Json{{"id", id}, {"name", std::string("Group ") + id}};
}

Json modifierHolderItem(const char *id, Json groupIds = Json::array())
{
    return Json{{"id", id},
                {"name", std::string("Dish ") + id},
                {"base_price", 5},
                {"modifier_group_ids", std::move(groupIds)}};
}

QStringList modifierHolderIds(const auto &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids.append(record.id());
    return ids;
}

class ModifierManagementProviderTest : public SessionHolderFixture {
protected:
    ModifierManagementProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.on("GET", kModifierHolderGroupsPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", groups}});
                      });
        restaurant.on("GET", kModifierHolderItemsPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", items}});
                      });
        restaurant.onJson("GET", kModifierHolderMenusPath, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/menu-categories"_s, Json{{"data", Json::array()}});
        restaurant.on("POST", kModifierHolderGroupsPath,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          groups.push_back(Json{{"id", "G2"}, {"name", request.json()["name"]}});
                          return FakeResponse::json(201, Json{{"data", groups.back()}});
                      });
        start(restaurantSession(u"21"_s));
    }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = id, .name = "Reef"}),
                          .selectedStoreBackend = StoreBackend::restaurant});
    }

    void watchHolder()
    {
        subscription =
            container.listen(modifierManagementProvider, [](const auto *, const auto &) {});
    }
    std::shared_ptr<ModifierManagementNotifier> holder()
    {
        return container.notifier(modifierManagementProvider);
    }
    ModifierManagementState holderState() { return container.read(modifierManagementProvider); }

    // Indexes of the recorded requests, in arrival order.
    QList<int> positions(const QByteArray &method, const QString &path)
    {
        QList<int> at;
        const auto all = restaurant.requests();
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].method == method && all[i].path == path)
                at.append(i);
        }
        return at;
    }

    Json groups = Json::array({modifierHolderGroup("G1")});
    Json items = Json::array({modifierHolderItem("I1", Json::array({"G1"}))});
    Subscription subscription;
};

// The menu refresh replaced by a scripted one, to see the holder's side of it alone.
class ModifierHolderScriptedRefreshTest : public ModifierManagementProviderTest {
protected:
    ModifierHolderScriptedRefreshTest()
    {
        container.overrideProvider(modifierMenuRefreshProvider, [this](Ref &) {
            return ModifierMenuRefresh([this]() -> QCoro::Task<> {
                ++refreshes;
                if (refreshFailure)
                    std::rethrow_exception(refreshFailure);
                co_return;
            });
        });
        watchHolder();
    }

    int refreshes = 0;
    std::exception_ptr refreshFailure;
};

} // namespace

TEST_F(ModifierManagementProviderTest, AWriteReloadsOrderEntryThenItsOwnLists)
{
    watchHolder();
    await(holder()->load());
    ASSERT_TRUE(holderState().hasLoaded);
    const std::shared_ptr<MenuAdminNotifier> adminBefore = container.notifier(menuAdminProvider);
    restaurant.clearRequests();

    EXPECT_TRUE(await(holder()->saveGroup(std::nullopt, Json{{"name", "Sauces"}})));
    const ModifierManagementState after = holderState();
    EXPECT_EQ(after.error, std::nullopt);
    EXPECT_FALSE(after.isSaving);
    EXPECT_FALSE(after.isLoading);
    EXPECT_EQ(modifierHolderIds(after.groups), (QStringList{"G1", "G2"}));
    EXPECT_EQ(restaurant.requests("POST", kModifierHolderGroupsPath).front().json(),
              (Json{{"name", "Sauces"}, {"selection_type", "single"}}));

    const QList<int> posts = positions("POST", kModifierHolderGroupsPath);
    const QList<int> menuReads = positions("GET", kModifierHolderMenusPath);
    const QList<int> groupReads = positions("GET", kModifierHolderGroupsPath);
    const QList<int> itemReads = positions("GET", kModifierHolderItemsPath);
    ASSERT_EQ(posts.size(), 1);
    ASSERT_EQ(menuReads.size(), 1) << "order entry's reload";
    ASSERT_GE(groupReads.size(), 2) << "order entry's groups, then the holder's own";
    ASSERT_GE(itemReads.size(), 2);
    EXPECT_LT(posts[0], menuReads[0]);
    EXPECT_LT(menuReads[0], groupReads.back());
    EXPECT_LT(itemReads[itemReads.size() - 2], groupReads.back())
        << "order entry's reload ends before the holder reads again";
    EXPECT_LT(groupReads.back(), itemReads.back()) << "groups, then items";

    EXPECT_NE(container.notifier(menuAdminProvider), adminBefore)
        << "the back office's menu holder starts over";
    EXPECT_EQ(container.read(restaurantMenuProvider).error, std::nullopt);
}

TEST_F(ModifierManagementProviderTest, AFailedOrderEntryReloadIsReportedWithItsOwnText)
{
    // Order entry finds no store: its load leaves its own error.
    container.overrideProvider(restaurantMenuProvider, [this](Ref &ref) {
        return std::make_shared<RestaurantMenuNotifier>(
            ref.watch(menuRepositoryProvider), [] { return std::optional<QString>(); }, clock);
    });
    watchHolder();
    await(holder()->load());
    restaurant.clearRequests();

    EXPECT_TRUE(await(holder()->saveGroup(std::nullopt, Json{{"name", "Sauces"}})))
        << "the write itself took place";
    EXPECT_EQ(holderState().error,
              u"Saved, but menu refresh failed: "_s + RestaurantMenuNotifier::noStoreMessage());
    EXPECT_FALSE(holderState().isSaving);
    EXPECT_EQ(modifierHolderIds(holderState().groups), (QStringList{"G1"}))
        << "the own lists are not read again";
    EXPECT_EQ(restaurant.count("GET", kModifierHolderGroupsPath), 0);

    EXPECT_TRUE(await(holder()->refresh()));
    EXPECT_EQ(holderState().error,
              u"Menu refresh failed: "_s + RestaurantMenuNotifier::noStoreMessage());
}

TEST_F(ModifierHolderScriptedRefreshTest, ARefreshFailureNamesItsReason)
{
    await(holder()->load());
    restaurant.onJson("DELETE", u"/api/v1/modifier-groups/G1/options/O1"_s, Json::object());
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString reason;
    };
    const Case cases[] = {
        {"order entry's error",
         std::make_exception_ptr(MenuStateError(u"Menu unavailable. Check the connection."_s)),
         u"Menu unavailable. Check the connection."_s},
        {"an application error", std::make_exception_ptr(AppException(u"Offline"_s)), u"Offline"_s},
        {"anything else", std::make_exception_ptr(FormatException(u"bad"_s)),
         schedulingUnreadableMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        refreshFailure = c.failure;
        EXPECT_TRUE(await(holder()->deleteOption(u"G1"_s, u"O1"_s)));
        EXPECT_EQ(holderState().error, u"Saved, but menu refresh failed: "_s + c.reason);
        EXPECT_TRUE(await(holder()->refresh()));
        EXPECT_EQ(holderState().error, u"Menu refresh failed: "_s + c.reason);
    }
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/modifier-groups/G1/options/O1"_s), 3);
}

TEST_F(ModifierHolderScriptedRefreshTest, AFailedWriteShowsTheServersTextAndSkipsTheRefresh)
{
    await(holder()->load());
    restaurant.on("PUT", u"/api/v1/modifier-groups/G1"_s,
                  FakeResponse::json(422, Json::parse(R"({"errors": {"name": ["Taken", "Too long"]},
                                                          "message": "Invalid"})")));
    EXPECT_FALSE(await(holder()->saveGroup(u"G1"_s, Json{{"name", "Sides"}})));
    EXPECT_EQ(holderState().error, u"Taken\nToo long"_s);
    EXPECT_FALSE(holderState().isSaving);
    EXPECT_TRUE(holderState().hasLoaded);
    EXPECT_EQ(refreshes, 0);

    // A create without a text name fails before anything is sent.
    EXPECT_FALSE(await(holder()->saveOption(u"G1"_s, std::nullopt, Json{{"name", 4}})));
    EXPECT_EQ(holderState().error, schedulingUnreadableMessage());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/modifier-groups/G1/options"_s), 0);
}

TEST_F(ModifierHolderScriptedRefreshTest, OneWriteAtATime)
{
    await(holder()->load());
    restaurant.on("PUT", u"/api/v1/modifier-groups/G1/options/O1"_s,
                  FakeResponse::json(200, Json::object()).withDelay(1s));
    auto first = holder()->saveOption(u"G1"_s, u"O1"_s, Json{{"price_adjustment", 1}});
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    ASSERT_TRUE(holderState().isSaving);

    EXPECT_FALSE(await(holder()->saveOption(u"G1"_s, u"O1"_s, Json{{"price_adjustment", 2}})));
    EXPECT_TRUE(holderState().isSaving) << "the running write is untouched";
    EXPECT_EQ(holderState().error, std::nullopt);
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/modifier-groups/G1/options/O1"_s), 1);

    clock.advance(1s);
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(restaurant.lastRequest().path, kModifierHolderItemsPath) << "then its own reload";
    EXPECT_FALSE(holderState().isSaving);
}

TEST_F(ModifierHolderScriptedRefreshTest, AnAssignmentSendsTheItemsWholeGroupList)
{
    await(holder()->load());
    restaurant.onJson("PUT", u"/api/v1/menu-items/I1"_s, Json::object());
    struct Case {
        const char *name;
        QStringList current;
        const char *group;
        bool assigned;
        Json sent;
    };
    const Case cases[] = {
        {"repeats dropped, the new one last", {"a", "b", "a"}, "c", true, {"a", "b", "c"}},
        {"already there", {"a", "b"}, "a", true, {"a", "b"}},
        {"taken out", {"a", "b", "a"}, "a", false, {"b"}},
        {"not there", {"a", "b"}, "c", false, {"a", "b"}},
        {"the first one", {}, "c", true, {"c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json ids = Json::array();
        for (const QString &id : c.current)
            ids.push_back(id.toStdString());
        const MenuItemModel item = MenuItemModel::fromJson(modifierHolderItem("I1", ids));
        restaurant.clearRequests();
        EXPECT_TRUE(await(holder()->assignItem(item, QString::fromUtf8(c.group), c.assigned)));
        const auto sent = restaurant.requests("PUT", u"/api/v1/menu-items/I1"_s);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].json(), (Json{{"modifier_group_ids", c.sent}}));
    }
}

TEST_F(ModifierHolderScriptedRefreshTest, TheNewestLoadAloneAppliesItsLists)
{
    restaurant.onSequence(
        "GET", kModifierHolderItemsPath,
        {FakeResponse::json(200, Json{{"data", Json::array({modifierHolderItem("OLD")})}})
             .withDelay(2s),
         FakeResponse::json(200, Json{{"data", Json::array({modifierHolderItem("NEW")})}})});
    auto older = holder()->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(restaurant.count("GET", kModifierHolderGroupsPath), 1) << "groups first";
    await(holder()->load());
    EXPECT_EQ(modifierHolderIds(holderState().items), (QStringList{"NEW"}));

    clock.advance(2s);
    await(std::move(older));
    EXPECT_EQ(modifierHolderIds(holderState().items), (QStringList{"NEW"}));
    EXPECT_FALSE(holderState().isLoading);

    // A later failure keeps what was loaded.
    restaurant.on("GET", kModifierHolderGroupsPath,
                  FakeResponse::json(500, Json{{"message", "Kitchen offline"}}));
    await(holder()->load());
    const ModifierManagementState failed = holderState();
    EXPECT_EQ(failed.error, u"Kitchen offline"_s);
    EXPECT_TRUE(failed.hasLoaded);
    EXPECT_EQ(modifierHolderIds(failed.items), (QStringList{"NEW"}));
    EXPECT_FALSE(failed.isLoading);
}

TEST_F(ModifierHolderScriptedRefreshTest, NoRestaurantMeansNoRequest)
{
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                     .selectedStoreBackend = StoreBackend::retail}));
    restaurant.clearRequests();
    await(holder()->load());
    ModifierManagementState state = holderState();
    EXPECT_EQ(state.error, u"Select a restaurant to continue."_s);
    EXPECT_TRUE(state.groups.isEmpty());
    EXPECT_TRUE(state.items.isEmpty());
    EXPECT_FALSE(state.isLoading || state.isSaving || state.hasLoaded);

    EXPECT_FALSE(await(holder()->deleteGroup(u"G1"_s)));
    EXPECT_EQ(holderState().error, u"Select a restaurant to continue."_s);
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(refreshes, 0);
}
