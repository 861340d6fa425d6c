// The bistro's demo menu read and written through the menu clients, as a demo run uses it:
// what is served reads into the menu records, and writes show in the reads that follow.

#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/menu_api_provider.h"
#include "data/api/restaurant/modifier_api.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoRestaurantMenuRoutesTest : public BackendSessionFixture {
protected:
    DemoRestaurantMenuRoutesTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        menus = container.read(menuApiProvider);
        modifiers = container.read(modifierApiProvider);
    }

    QList<MenuItemModel> items() { return await(menus->getItems()); }
    MenuItemModel item(const QString &id)
    {
        const QList<MenuItemModel> all = items();
        const auto found = std::find_if(
            all.begin(), all.end(), [&id](const MenuItemModel &each) { return each.id() == id; });
        if (found == all.end())
            throw std::out_of_range("no such item");
        return *found;
    }

    std::shared_ptr<MenuApi> menus;
    std::shared_ptr<ModifierApi> modifiers;
};

} // namespace

TEST_F(DemoRestaurantMenuRoutesTest, TheBistroMenuReadsIntoTheMenuRecords)
{
    const QList<RestaurantMenuModel> served = await(menus->getMenus());
    ASSERT_EQ(served.size(), 2);
    EXPECT_EQ(served.at(0).type(), MenuType::allDay);
    EXPECT_EQ(served.at(1).type(), MenuType::drinks);
    ASSERT_EQ(served.at(0).categories().size(), 3);
    EXPECT_EQ(served.at(1).categories().size(), 1);
    qsizetype embedded = 0;
    for (const RestaurantMenuModel &menu : served) {
        for (const MenuCategoryModel &category : menu.categories())
            embedded += category.items().size();
    }
    EXPECT_EQ(embedded, 24);

    restaurant.clearRequests();
    const QList<MenuItemModel> all = items();
    EXPECT_EQ(all.size(), 24);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/menu-items"_s), 2) << "two pages";
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const MenuItemModel &each) { return !each.isAvailable(); }),
              1)
        << "the lobster is sold out";
    EXPECT_EQ(await(menus->getCategories()).size(), 4);

    const QList<ModifierGroupModel> groups = await(menus->getModifierGroups());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(1).modifiers().size(), 4);
    EXPECT_EQ(groups.at(2).availableModifiers().size(), 2) << "almond milk is 86'd";

    // A name and a description.
    const QList<MenuItemModel> lime = await(menus->searchMenuItems(u"LIME"_s));
    ASSERT_EQ(lime.size(), 2);
    EXPECT_EQ(lime.at(0).name(), u"Tuna Tartare"_s);
    EXPECT_EQ(lime.at(1).name(), u"Fresh Lime Soda"_s);
}

TEST_F(DemoRestaurantMenuRoutesTest, WritesShowInTheReadsThatFollow)
{
    MenuWriteFields menuFields;
    menuFields.name = u"Brunch"_s;
    menuFields.type = MenuType::breakfast;
    auto createdMenu = menus->createMenu(menuFields);
    const RestaurantMenuModel brunch = await(std::move(createdMenu));
    auto createdCategory = menus->createCategory(u"Eggs"_s, brunch.id(), 1, std::nullopt);
    const MenuCategoryModel eggs = await(std::move(createdCategory));

    MenuItemWriteFields fields;
    fields.name = u"Shakshuka"_s;
    fields.price = Money::fromCents(13500);
    fields.categoryIds = QStringList{eggs.id()};
    auto createdItem = menus->createItem(fields);
    const MenuItemModel shakshuka = await(std::move(createdItem));
    EXPECT_EQ(shakshuka.menuId(), brunch.id());
    restaurant.clearRequests();
    EXPECT_EQ(items().size(), 25);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/menu-items"_s), 3) << "a third page";

    const QList<RestaurantMenuModel> served = await(menus->getMenus());
    ASSERT_EQ(served.size(), 3);
    ASSERT_EQ(served.at(2).categories().size(), 1);
    EXPECT_EQ(served.at(2).categories().at(0).items(), QList<MenuItemModel>{shakshuka});
    // The category still holds an item, so it stays.
    EXPECT_EQ(failureStatus(failureOf(menus->deleteCategory(eggs.id()))), 422);

    EXPECT_TRUE(await(menus->mark86(u"mi-1"_s)).isSoldOut());
    EXPECT_TRUE(item(u"mi-1"_s).isSoldOut());
    EXPECT_FALSE(await(menus->markAvailable(u"mi-1"_s)).isSoldOut());

    // The group list alone changes nothing else of the item.
    auto assigned = restaurantClient()->put(u"/api/v1/menu-items/mi-1"_s,
                                            Json{{"modifier_group_ids", Json::array({"mg-2"})}});
    await(std::move(assigned));
    EXPECT_EQ(item(u"mi-1"_s).modifierGroupIds(), QStringList{u"mg-2"_s});
    EXPECT_EQ(item(u"mi-1"_s).name(), u"Tuna Tartare"_s);

    await(modifiers->createGroup(Json{{"selection_type", "multiple"}}, u"Sauces"_s));
    const QList<ModifierGroupModel> groups = await(menus->getModifierGroups());
    ASSERT_EQ(groups.size(), 4);
    await(modifiers->addOption(groups.at(3).id(), Json{{"price_adjustment", 5}}, u"Aioli"_s));
    const ModifierGroupModel sauces = await(menus->getModifierGroups()).at(3);
    EXPECT_TRUE(sauces.allowMultiple());
    ASSERT_EQ(sauces.modifiers().size(), 1);
    EXPECT_EQ(sauces.modifiers().at(0).priceCents(), 500);

    await(menus->deleteItems(QString::fromLatin1(demo::kBistroId),
                             {shakshuka.id(), u"mi-2"_s, u"mi-3"_s}));
    EXPECT_EQ(items().size(), 22);
    // Gone already: the count says so and the client refuses the deletion as unconfirmed.
    EXPECT_THROW(std::rethrow_exception(failureOf(menus->deleteItems(
                     QString::fromLatin1(demo::kBistroId), {u"mi-2"_s, u"mi-4"_s}))),
                 FormatException);
    await(menus->deleteCategory(eggs.id()));
    await(menus->deleteMenu(brunch.id()));
    EXPECT_EQ(await(menus->getMenus()).size(), 2);
}

TEST_F(DemoRestaurantMenuRoutesTest, ARepeatedStockRequestIdChangesStockOnce)
{
    const qint64 before = item(u"mi-13"_s).stockQuantity();
    await(menus->adjustStock(u"mi-13"_s, 5, u"Delivery"_s, u"stock-1"_s));
    await(menus->adjustStock(u"mi-13"_s, 5, u"Delivery"_s, u"stock-1"_s));
    EXPECT_EQ(item(u"mi-13"_s).stockQuantity(), before + 5);

    await(menus->adjustStock(u"mi-13"_s, -2, u"Spoilage"_s, u"stock-2"_s));
    EXPECT_EQ(item(u"mi-13"_s).stockQuantity(), before + 3);
    // Below zero is refused, and the refusal too is what the same id answers again.
    EXPECT_EQ(
        failureStatus(failureOf(menus->adjustStock(u"mi-13"_s, -100, u"Count"_s, u"stock-3"_s))),
        422);
    EXPECT_EQ(
        failureStatus(failureOf(menus->adjustStock(u"mi-13"_s, -100, u"Count"_s, u"stock-3"_s))),
        422);
    EXPECT_EQ(item(u"mi-13"_s).stockQuantity(), before + 3);
}

TEST_F(DemoRestaurantMenuRoutesTest, OnlyTheBistroIsServed)
{
    store->set(u"selected_restaurant_id"_s, u"99"_s);
    EXPECT_EQ(failureStatus(failureOf(menus->getMenus())), 403);
    // The caller's header speaks for the bistro.
    auto deletion = menus->deleteItems(QString::fromLatin1(demo::kBistroId), {u"mi-1"_s});
    EXPECT_NO_THROW(await(std::move(deletion)));
}
