// The back office's menu holder over the restaurant client on loopback: the four reads side by
// side, answers of a previous restaurant dropped, a failed load keeping what was shown, the
// bulk deletion's certain and uncertain endings and its latch, the default menu, the 86
// switch in place, and the stock adjustment that resends one request until it is settled.

#include "features/restaurant/menu/state/menu_admin_provider.h"

#include "features/restaurant/menu/state/menu_stock_adjustment.h"
#include "foundation/state/provider_container.h"
#include "support/backend_session_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kMenuAdminMenusPath = u"/api/v1/menus"_s;
const QString kMenuAdminCategoriesPath = u"/api/v1/menu-categories"_s;
const QString kMenuAdminItemsPath = u"/api/v1/menu-items"_s;
const QString kMenuAdminGroupsPath = u"/api/v1/modifier-groups"_s;
const QString kMenuAdminBulkDeletePath = u"/api/v1/menu-items/bulk-delete"_s;
const QString kMenuAdminStockPath = u"/api/v1/menu-items/I1/stock-adjustments"_s;

Json menuAdminItem(const char *id, bool soldOut = false)
{
    return Json{{"id", id},
                {"name", std::string("Dish ") + id},
                {"base_price", 5},
                {"is_sold_out", soldOut}};
}

Json menuAdminList(Json entries)
{
    return Json{{"data", std::move(entries)}};
}

QStringList menuAdminIds(const QList<MenuItemModel> &items)
{
    QStringList ids;
    for (const MenuItemModel &item : items)
        ids.append(item.id());
    return ids;
}

class MenuAdminProviderTest : public BackendSessionFixture {
protected:
    MenuAdminProviderTest()
    {
        restaurant.on("GET", kMenuAdminMenusPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, menuAdminList(menus));
                      });
        restaurant.onJson("GET", kMenuAdminCategoriesPath,
                          menuAdminList(Json::array({{{"id", "C1"}, {"name", "Mains"}}})));
        restaurant.on("GET", kMenuAdminItemsPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(itemsStatus, menuAdminList(items));
                      });
        restaurant.onJson("GET", kMenuAdminGroupsPath,
                          menuAdminList(Json::array({{{"id", "G1"}, {"name", "Sides"}}})));
        subscription = container.listen(menuAdminProvider, [](const auto *, const auto &) {});
    }

    std::shared_ptr<MenuAdminNotifier> admin() { return container.notifier(menuAdminProvider); }
    MenuAdminState adminState() { return container.read(menuAdminProvider); }

    // A fresh restaurant, loaded.
    void loaded()
    {
        admin()->changeRestaurant(false);
        await(admin()->loadAll());
        ASSERT_EQ(adminState().error, std::nullopt);
    }

    Json menus = Json::array({{{"id", "M1"}, {"name", "Lunch"}}});
    Json items = Json::array({menuAdminItem("I1"), menuAdminItem("I2"), menuAdminItem("I3")});
    int itemsStatus = 200;
    Subscription subscription;
};

} // namespace

TEST_F(MenuAdminProviderTest, ARestaurantChangeDuringALoadDropsTheOldOutcome)
{
    restaurant.onSequence(
        "GET", kMenuAdminMenusPath,
        {FakeResponse::json(200, menuAdminList(Json::array({{{"id", "OLD"}, {"name", "Old"}}})))
             .withDelay(2s),
         FakeResponse::json(200, menuAdminList(Json::array({{{"id", "NEW"}, {"name", "New"}}})))});
    auto old = admin()->loadAll();
    // The other three are asked for while the menus wait for their answer.
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.pendingResponses() == 1 &&
               restaurant.count("GET", kMenuAdminCategoriesPath) == 1 &&
               restaurant.count("GET", kMenuAdminItemsPath) == 1 &&
               restaurant.count("GET", kMenuAdminGroupsPath) == 1;
    }));
    EXPECT_TRUE(adminState().isLoading);

    admin()->changeRestaurant(true);
    ASSERT_TRUE(waitUntil([&] { return admin()->tasks().isIdle(); }));
    ASSERT_EQ(adminState().menus.size(), 1);
    EXPECT_EQ(adminState().menus[0].id(), "NEW");

    clock.advance(2s);
    await(std::move(old));
    const MenuAdminState after = adminState();
    ASSERT_EQ(after.menus.size(), 1);
    EXPECT_EQ(after.menus[0].id(), "NEW") << "the previous restaurant's answer is dropped";
    EXPECT_EQ(menuAdminIds(after.items), (QStringList{"I1", "I2", "I3"}));
    EXPECT_EQ(after.categories.size(), 1);
    EXPECT_EQ(after.modifierGroups.size(), 1);
    EXPECT_FALSE(after.isLoading);
}

TEST_F(MenuAdminProviderTest, AFailedLoadKeepsTheListsAndTheBulkLatch)
{
    loaded();
    restaurant.on("POST", kMenuAdminBulkDeletePath, FakeResponse::json(503, Json::object()));
    EXPECT_FALSE(await(admin()->deleteItems(u"21"_s, {u"I1"_s})));
    ASSERT_TRUE(adminState().bulkRefreshRequired);

    itemsStatus = 500;
    items = Json::array();
    await(admin()->loadAll());
    const MenuAdminState failed = adminState();
    EXPECT_FALSE(failed.isLoading);
    ASSERT_TRUE(failed.error);
    EXPECT_TRUE(failed.error->startsWith(u"Exception: "_s))
        << "the request failure's text form: " << failed.error->toStdString();
    EXPECT_EQ(menuAdminIds(failed.items), (QStringList{"I1", "I2", "I3"}));
    EXPECT_EQ(failed.menus.size(), 1);
    EXPECT_TRUE(failed.bulkRefreshRequired) << "only a good load clears it";

    itemsStatus = 200;
    await(admin()->loadAll());
    EXPECT_FALSE(adminState().bulkRefreshRequired);
    EXPECT_EQ(adminState().error, std::nullopt);
    EXPECT_TRUE(adminState().items.isEmpty());
}

TEST_F(MenuAdminProviderTest, ABulkDeletionTellsACertainRefusalFromAnOpenOutcome)
{
    const QString mayHave = MenuAdminNotifier::mayHaveDeletedMessage();
    struct Case {
        const char *name;
        FakeResponse answer;
        QStringList ids;
        bool result;
        std::optional<QString> error;
        bool latch;
        QStringList itemsAfter;
        // The client's own time limit must pass; any other answer is awaited as it comes.
        bool timesOut = false;
    };
    const Case cases[] = {
        {"refused with a message",
         FakeResponse::json(422, Json{{"message", "I2 is on an open order"}}),
         {"I1", "I2"},
         false,
         u"I2 is on an open order"_s,
         false,
         {"I1", "I2", "I3"}},
        {"no answer in time",
         FakeResponse::json(200, Json{{"data", {{"deleted_count", 1}}}}).withDelay(120s),
         {"I1"},
         false,
         mayHave,
         true,
         {"I1", "I2", "I3"},
         true},
        {"time-out status",
         FakeResponse::json(408, Json::object()),
         {"I1"},
         false,
         mayHave,
         true,
         {"I1", "I2", "I3"}},
        {"server error",
         FakeResponse::json(503, Json{{"message", "Down"}}),
         {"I1"},
         false,
         mayHave,
         true,
         {"I1", "I2", "I3"}},
        {"another count",
         FakeResponse::json(200, Json{{"data", {{"deleted_count", 1}}}}),
         {"I1", "I2"},
         false,
         u"Bulk deletion was not confirmed. Refresh the menu before trying again."_s,
         true,
         {"I1", "I2", "I3"}},
        {"confirmed",
         FakeResponse::json(200, Json{{"data", {{"deleted_count", 2}}}}),
         {"I1", "I3"},
         true,
         std::nullopt,
         false,
         {"I2"}},
        {"confirmed for ids not held",
         FakeResponse::json(200, Json{{"data", {{"deleted_count", 2}}}}),
         {"X1", "X2"},
         true,
         std::nullopt,
         false,
         {"I1", "I2", "I3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loaded();
        restaurant.on("POST", kMenuAdminBulkDeletePath, c.answer);
        restaurant.clearRequests();
        auto deleting = admin()->deleteItems(u"77"_s, c.ids);
        EXPECT_TRUE(adminState().isSaving);
        ASSERT_TRUE(waitUntil([&] { return !restaurant.requests().isEmpty(); }));
        if (c.timesOut)
            clock.advance(60s);
        EXPECT_EQ(await(std::move(deleting)), c.result);
        const MenuAdminState after = adminState();
        EXPECT_FALSE(after.isSaving);
        EXPECT_EQ(after.error, c.error);
        EXPECT_EQ(after.bulkRefreshRequired, c.latch);
        EXPECT_EQ(menuAdminIds(after.items), c.itemsAfter);
        const auto sent = restaurant.requests("POST", kMenuAdminBulkDeletePath);
        ASSERT_EQ(sent.size(), 1) << "nothing is retried";
        EXPECT_EQ(sent[0].header("X-Restaurant-Id"), "77");
        Json ids = Json::array();
        for (const QString &id : c.ids)
            ids.push_back(id.toStdString());
        EXPECT_EQ(sent[0].json(), (Json{{"item_ids", ids}}));
    }
}

TEST_F(MenuAdminProviderTest, TheDefaultMenuIsTheFirstOneElseAMainMenuMadeOnce)
{
    restaurant.onJson("POST", kMenuAdminMenusPath,
                      Json{{"data",
                            {{"id", "M9"},
                             {"name", "Main Menu"},
                             {"type", "all_day"},
                             {"is_active", true},
                             {"is_published", true}}}});
    loaded();
    EXPECT_EQ(await(admin()->ensureDefaultMenu()), std::optional<QString>(u"M1"_s));
    EXPECT_EQ(restaurant.count("POST", kMenuAdminMenusPath), 0);

    menus = Json::array();
    loaded();
    EXPECT_EQ(await(admin()->ensureDefaultMenu()), std::optional<QString>(u"M9"_s));
    EXPECT_EQ(await(admin()->ensureDefaultMenu()), std::optional<QString>(u"M9"_s));
    const auto sent = restaurant.requests("POST", kMenuAdminMenusPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"name": "Main Menu", "type": "all_day",
                                              "is_active": true, "is_published": true})"));
    ASSERT_EQ(adminState().menus.size(), 1);
    EXPECT_EQ(adminState().menus[0].name(), "Main Menu");
    EXPECT_FALSE(adminState().isSaving);
}

TEST_F(MenuAdminProviderTest, SoldOutAndAvailableReplaceTheItemInPlace)
{
    loaded();
    restaurant.onJson("PUT", u"/api/v1/menu-items/I1/86"_s,
                      Json{{"data", menuAdminItem("I1", true)}});
    restaurant.onJson("PUT", u"/api/v1/menu-items/I1/available"_s, menuAdminItem("I1", false));

    EXPECT_TRUE(await(admin()->mark86(u"I1"_s)));
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/menu-items/I1/86"_s), 1);
    MenuAdminState after = adminState();
    EXPECT_EQ(menuAdminIds(after.items), (QStringList{"I1", "I2", "I3"}));
    EXPECT_TRUE(after.items[0].isSoldOut());
    EXPECT_FALSE(after.items[0].isAvailable());
    EXPECT_FALSE(after.items[1].isSoldOut());

    EXPECT_TRUE(await(admin()->markAvailable(u"I1"_s)));
    after = adminState();
    EXPECT_EQ(menuAdminIds(after.items), (QStringList{"I1", "I2", "I3"}));
    EXPECT_TRUE(after.items[0].isAvailable());

    restaurant.on("PUT", u"/api/v1/menu-items/I2/86"_s,
                  FakeResponse::json(422, Json{{"message", "Locked"}}));
    EXPECT_FALSE(await(admin()->mark86(u"I2"_s)));
    after = adminState();
    ASSERT_TRUE(after.error);
    EXPECT_EQ(*after.error, u"Exception: Locked"_s) << "a write's failure in its text form";
    EXPECT_FALSE(after.items[1].isSoldOut());
    EXPECT_FALSE(after.isSaving);
}

TEST_F(MenuAdminProviderTest, AnOpenStockAdjustmentIsResentUnchangedUntilSettled)
{
    loaded();
    const Json confirmed = Json{{"data", {{"id", "I1"}, {"stock_quantity", 17}}}};
    restaurant.onSequence(
        "POST", kMenuAdminStockPath,
        {FakeResponse::json(200, confirmed).withDelay(120s),
         FakeResponse::json(503, Json{{"message", "Busy"}}),
         FakeResponse::json(200, Json{{"data", {{"id", "I9"}, {"stock_quantity", 17}}}}),
         FakeResponse::json(200, confirmed)});
    MenuStockAdjustmentController adjustment(container, u"I1"_s);
    EXPECT_EQ(adjustment.submitLabel(), "Adjust stock");

    auto first = adjustment.submit(u" +5 "_s, u" Delivery "_s, false);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", kMenuAdminStockPath) == 1; }));
    EXPECT_TRUE(adjustment.isSubmitting());
    EXPECT_TRUE(adjustment.isLocked());
    clock.advance(60s);
    EXPECT_EQ(await(std::move(first)), MenuStockAdjustmentStatus::uncertain);
    EXPECT_EQ(adjustment.error(), MenuStockAdjustmentController::uncertainMessage());
    EXPECT_TRUE(adjustment.isLocked()) << "only the same request may go again";
    EXPECT_EQ(adjustment.submitLabel(), "Retry same adjustment");

    // The fields are not read again while the outcome is open.
    EXPECT_EQ(await(adjustment.submit(u"900"_s, u"Other"_s, true)),
              MenuStockAdjustmentStatus::uncertain);
    EXPECT_EQ(await(adjustment.submit(QString(), QString(), false)),
              MenuStockAdjustmentStatus::uncertain);
    EXPECT_EQ(adjustment.error(),
              u"Stock adjustment was not confirmed. Retry the same adjustment, or check stock "
              "before leaving."_s);

    restaurant.on("GET", kMenuAdminItemsPath,
                  FakeResponse::json(200, menuAdminList(Json::array({menuAdminItem("I1")}))));
    const int itemReads = restaurant.count("GET", kMenuAdminItemsPath);
    EXPECT_EQ(await(adjustment.submit(u"1"_s, u"x"_s, false)),
              MenuStockAdjustmentStatus::confirmed);
    EXPECT_FALSE(adjustment.isLocked());
    EXPECT_EQ(adjustment.error(), std::nullopt);
    EXPECT_EQ(restaurant.count("GET", kMenuAdminItemsPath), itemReads + 1)
        << "the items are read again after a confirmed adjustment";
    EXPECT_EQ(menuAdminIds(adminState().items), (QStringList{"I1"}));

    const auto sent = restaurant.requests("POST", kMenuAdminStockPath);
    ASSERT_EQ(sent.size(), 4);
    const Json body = sent[0].json();
    EXPECT_EQ(fieldOf(body, "quantity"), 5);
    EXPECT_EQ(fieldOf(body, "reason"), "Delivery");
    const QString requestId =
        QString::fromStdString(fieldOf(body, "request_id").get<std::string>());
    EXPECT_TRUE(QRegularExpression(
                    u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s)
                    .match(requestId)
                    .hasMatch())
        << requestId.toStdString();
    for (const RecordedRequest &request : sent)
        EXPECT_EQ(request.json(), body) << "every send is the first one again";
}

TEST_F(MenuAdminProviderTest, ARefusedStockAdjustmentUnlocksAndTheNextOneHasANewId)
{
    restaurant.onSequence("POST", kMenuAdminStockPath,
                          {FakeResponse::json(422, Json{{"message", "Reason too vague"}}),
                           FakeResponse::json(408, Json::object())});
    MenuStockAdjustmentController adjustment(container, u"I1"_s);

    EXPECT_EQ(await(adjustment.submit(u"5"_s, u"x"_s, false)), MenuStockAdjustmentStatus::refused);
    EXPECT_EQ(adjustment.error(), u"Reason too vague"_s);
    EXPECT_FALSE(adjustment.isLocked());
    EXPECT_EQ(adjustment.pending(), std::nullopt);

    EXPECT_EQ(await(adjustment.submit(u"3"_s, u"Spoiled"_s, true)),
              MenuStockAdjustmentStatus::uncertain)
        << "a 408 leaves the outcome open";
    ASSERT_TRUE(adjustment.pending());
    const auto sent = restaurant.requests("POST", kMenuAdminStockPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json()["quantity"], -3);
    EXPECT_EQ(sent[1].json()["reason"], "Spoiled");
    EXPECT_NE(sent[0].json()["request_id"], sent[1].json()["request_id"]);
    EXPECT_EQ(QString::fromStdString(sent[1].json()["request_id"].get<std::string>()),
              adjustment.pending()->requestId);
}

TEST_F(MenuAdminProviderTest, AStockAdjustmentNeedsAQuantityInRangeAndAReason)
{
    struct Case {
        const char *quantity;
        std::optional<int> read;
    };
    const Case cases[] = {{"0", std::nullopt},
                          {"-3", std::nullopt},
                          {"2.5", std::nullopt},
                          {"", std::nullopt},
                          {"1000000001", std::nullopt},
                          {"1,000", std::nullopt},
                          {"1000000000", 1000000000},
                          {"+7", 7},
                          {" 12 ", 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(MenuStockAdjustmentController::readQuantity(QString::fromUtf8(c.quantity)),
                  c.read);
    }
    MenuStockAdjustmentController adjustment(container, u"I1"_s);
    for (const auto &[quantity, reason] :
         {std::pair{u"0"_s, u"Count"_s}, std::pair{u"4"_s, u"   "_s}}) {
        EXPECT_EQ(await(adjustment.submit(quantity, reason, false)),
                  MenuStockAdjustmentStatus::invalid);
        EXPECT_EQ(adjustment.error(), MenuStockAdjustmentController::invalidMessage());
        EXPECT_FALSE(adjustment.isLocked());
    }
    EXPECT_EQ(restaurant.count("POST", kMenuAdminStockPath), 0);
}
