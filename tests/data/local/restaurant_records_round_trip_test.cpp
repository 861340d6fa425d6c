// The device's copies of the restaurant's records: each record the demo bistro serves over
// loopback, saved through its store into a real database file and read back, equals the record
// that was saved, every member the screens and the send rules read included.

#include "data/api/api_client.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/qt_printers.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/menu_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantRecordsRoundTripTest : public BackendSessionFixture {
protected:
    RestaurantRecordsRoundTripTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        database.setClock(clock);
    }

    // The "data" list of a demo answer.
    Json served(const QString &path, const ApiClient::QueryParameters &query = {})
    {
        return fieldOf(await(restaurantClient()->get(path, query)).body, "data");
    }

    template<class Record> static QList<Record> read(const Json &list)
    {
        QList<Record> records;
        for (const Json &each : list)
            records << Record::fromJson(each);
        return records;
    }

    AppDatabase database{AppDatabase::defaultPath()};
};

} // namespace

TEST_F(RestaurantRecordsRoundTripTest, MenusWithTheirCategoriesItemsAndGroupsReadBackAsSaved)
{
    const QList<RestaurantMenuModel> menus = read<RestaurantMenuModel>(served(u"/api/v1/menus"_s));
    ASSERT_FALSE(menus.isEmpty());
    // The fixture holds what was lost before: a published menu, counts, SKUs and costs.
    ASSERT_TRUE(std::any_of(menus.begin(), menus.end(),
                            [](const RestaurantMenuModel &m) { return m.isPublished(); }));
    bool itemWithSku = false;
    for (const RestaurantMenuModel &menu : menus)
        for (const MenuCategoryModel &category : menu.categories())
            for (const MenuItemModel &item : category.items())
                itemWithSku = itemWithSku || (item.sku() && item.costPriceCents());
    ASSERT_TRUE(itemWithSku);

    RestaurantMenuDao &dao = database.restaurantMenuDao();
    await(dao.replaceMenusOfStore(QString::fromLatin1(demo::kBistroId), menus));
    EXPECT_EQ(await(dao.getMenus(QString::fromLatin1(demo::kBistroId))), menus);

    const QList<ModifierGroupModel> groups =
        read<ModifierGroupModel>(served(u"/api/v1/modifier-groups"_s));
    ASSERT_FALSE(groups.isEmpty());
    for (const ModifierGroupModel &group : groups)
        await(dao.saveModifierGroup(group));
    QStringList ids;
    for (const ModifierGroupModel &group : groups)
        ids << group.id();
    QList<ModifierGroupModel> back = await(dao.getModifierGroupsByIds(ids));
    const auto byId = [](const ModifierGroupModel &a, const ModifierGroupModel &b) {
        return a.id() < b.id();
    };
    QList<ModifierGroupModel> expected = groups;
    std::sort(expected.begin(), expected.end(), byId);
    std::sort(back.begin(), back.end(), byId);
    EXPECT_EQ(back, expected);
}

TEST_F(RestaurantRecordsRoundTripTest, AnItemOfTwoCategoriesIsUnderBothAndKeepsBoth)
{
    QList<RestaurantMenuModel> menus = read<RestaurantMenuModel>(served(u"/api/v1/menus"_s));
    ASSERT_FALSE(menus.isEmpty());
    RestaurantMenuModel::Fields menu = menus[0].fields();
    ASSERT_GE(menu.categories.size(), 2);
    ASSERT_FALSE(menu.categories[0].items().isEmpty());
    // The first category's first dish is listed under the second as well, as the server lists
    // an item of two categories under each.
    const MenuItemModel shared = menu.categories[0].items()[0].copyWith(
        {.categoryIds = QStringList{menu.categories[0].id(), menu.categories[1].id()}});
    MenuCategoryModel::Fields first = menu.categories[0].fields();
    first.items[0] = shared;
    MenuCategoryModel::Fields second = menu.categories[1].fields();
    second.items.append(shared);
    std::sort(second.items.begin(), second.items.end(),
              [](const MenuItemModel &a, const MenuItemModel &b) {
                  return a.sortOrder() < b.sortOrder();
              });
    menu.categories[0] = MenuCategoryModel(first);
    menu.categories[1] = MenuCategoryModel(second);

    RestaurantMenuDao &dao = database.restaurantMenuDao();
    await(dao.saveMenu(RestaurantMenuModel(menu)));
    const QList<MenuCategoryModel> back = await(dao.getCategoriesForMenu(menu.id));
    ASSERT_GE(back.size(), 2);
    const auto holds = [&](const MenuCategoryModel &category) {
        return std::count(category.items().begin(), category.items().end(), shared);
    };
    EXPECT_EQ(holds(back[0]), 1);
    EXPECT_EQ(holds(back[1]), 1);
    const QList<MenuItemModel> ofSecond = await(dao.getItemsForCategory(menu.categories[1].id()));
    EXPECT_EQ(std::count(ofSecond.begin(), ofSecond.end(), shared), 1);
}

TEST_F(RestaurantRecordsRoundTripTest, OrdersWithTheirLinesModifiersAndCoursesReadBackAsSaved)
{
    const QList<RestaurantOrderModel> orders =
        read<RestaurantOrderModel>(served(u"/api/v1/orders"_s));
    ASSERT_FALSE(orders.isEmpty());
    QList<RestaurantOrderModel> withHeldCourse;
    bool modifiers = false;
    for (const RestaurantOrderModel &order : orders) {
        QList<RestaurantOrderItemModel> lines = order.items();
        for (RestaurantOrderItemModel &line : lines) {
            modifiers = modifiers || !line.modifiers().isEmpty();
            // A course the kitchen is holding: the lines that must not go with the next send.
            if (line.courseId() && !line.isFired())
                line = line.copyWith({.courseStatus = u"held"_s});
        }
        withHeldCourse << order.copyWith({.items = lines});
    }
    ASSERT_TRUE(modifiers);

    RestaurantOrderDao &dao = database.restaurantOrderDao();
    int held = 0;
    for (const RestaurantOrderModel &order : withHeldCourse) {
        SCOPED_TRACE(order.id().toStdString());
        await(dao.saveOrder(order));
        const std::optional<RestaurantOrderModel> back = await(dao.getOrder(order.id()));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, order);
        // The send rules read the course: a held line is not among the unsent.
        EXPECT_EQ(back->unsentItems(), order.unsentItems());
        for (const RestaurantOrderItemModel &line : back->items())
            held += line.courseStatus() == u"held"_s;
    }
    EXPECT_GT(held, 0) << "the demo's orders hold a line in a course";
}

TEST_F(RestaurantRecordsRoundTripTest, FloorPlansAndTablesReadBackAsSaved)
{
    const QList<FloorPlanModel> plans = read<FloorPlanModel>(served(u"/api/v1/floor-plans"_s));
    ASSERT_FALSE(plans.isEmpty());
    const QList<TableModel> tables = read<TableModel>(served(u"/api/v1/tables"_s));
    ASSERT_FALSE(tables.isEmpty());
    RestaurantFloorPlanDao &dao = database.restaurantFloorPlanDao();
    const QString bistro = QString::fromLatin1(demo::kBistroId);
    QList<FloorPlanModel> expectedPlans;
    for (const FloorPlanModel &plan : plans) {
        FloorPlanModel::Fields fields = plan.fields();
        fields.storeId = bistro;
        expectedPlans << FloorPlanModel(fields);
    }
    await(dao.replaceFloorPlansOfStore(bistro, plans));
    EXPECT_EQ(await(dao.getFloorPlans(bistro)), expectedPlans);

    await(dao.saveTables(tables));
    for (const TableModel &table : tables) {
        SCOPED_TRACE(table.id().toStdString());
        EXPECT_EQ(await(dao.getTable(table.id())), std::optional<TableModel>(table));
    }
}
