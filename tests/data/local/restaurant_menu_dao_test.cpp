// The restaurant menu copy: menus nested with categories and items in sort order and kept per
// restaurant, what the rows hold, item search, saves that stand or fall whole, a store's
// complete list removing what it no longer holds, and modifier groups with their options as
// JSON.

#include "data/local/daos/restaurant_menu_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_exception.h"
#include "data/local/database_probe.h"
#include "data/local/qt_printers.h"
#include "data/models/menu_printers.h"
#include "data/models/record_format_exception.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kelvra;

namespace {

QDateTime menuDaoTime(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(10, 30, 15), Qt::UTC);
}

MenuItemModel menuDaoItem(const QString &id, const QString &name, const QString &categoryId,
                          std::int64_t sortOrder, const QString &menuId = "M1")
{
    return MenuItemModel(MenuItemModel::Fields{
        .id = id,
        .name = name,
        .categoryId = categoryId,
        .priceCents = 450,
        .menuId = menuId,
        .sortOrder = sortOrder,
    });
}

MenuCategoryModel menuDaoCategory(const QString &id, const QString &menuId, std::int64_t sortOrder,
                                  QList<MenuItemModel> items)
{
    return MenuCategoryModel(MenuCategoryModel::Fields{
        .id = id,
        .name = "Category " + id,
        .menuId = menuId,
        .sortOrder = sortOrder,
        .items = std::move(items),
    });
}

RestaurantMenuModel menuDaoMenu(const QString &id, const QString &storeId, std::int64_t sortOrder,
                                QList<MenuCategoryModel> categories = {})
{
    return RestaurantMenuModel(RestaurantMenuModel::Fields{
        .id = id,
        .name = "Menu " + id,
        .storeId = storeId,
        .categories = std::move(categories),
        .sortOrder = sortOrder,
    });
}

QStringList menuDaoIds(const auto &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids << record.id();
    return ids;
}

class RestaurantMenuDaoTest : public ::testing::Test {
protected:
    RestaurantMenuDaoTest() { db.setClock(clock); }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    RestaurantMenuDao &menus = db.restaurantMenuDao();

    QStringList row(const QString &query) { return test::firstRow(db, query); }
    void exec(const QString &sql)
    {
        test::await(db.run([sql](SqliteConnection &c) { c.execute(sql); }));
    }
    // Any write of a row with that id into `table` now fails.
    void refuseId(const QString &table, const QString &id)
    {
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN NEW.id = '%2' "
                            "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END")
                 .arg(table, id));
    }
};

} // namespace

TEST_F(RestaurantMenuDaoTest, MenusReadBackNestedInSortOrderAndKeptPerRestaurant)
{
    // Given out of order: the reads sort menus, categories and items by their positions.
    test::await(menus.saveMenu(menuDaoMenu(
        "M1", "R1", 2,
        {menuDaoCategory("C2", "M1", 2,
                         {menuDaoItem("I4", "Tea", "C2", 1), menuDaoItem("I3", "Cola", "C2", 0)}),
         menuDaoCategory(
             "C1", "M1", 1,
             {menuDaoItem("I2", "Fries", "C1", 5), menuDaoItem("I1", "Soup", "C1", 3)})})));
    test::await(menus.saveMenu(menuDaoMenu("M0", "R1", 1, {menuDaoCategory("C0", "M0", 0, {})})));
    test::await(menus.saveMenu(menuDaoMenu(
        "X1", "R2", 0,
        {menuDaoCategory("XC", "X1", 0, {menuDaoItem("XI", "Other", "XC", 0, "X1")})})));

    const QList<RestaurantMenuModel> r1 = test::await(menus.getMenus("R1"));
    ASSERT_EQ(menuDaoIds(r1), (QStringList{"M0", "M1"}));
    EXPECT_EQ(menuDaoIds(r1[0].categories()), QStringList{"C0"});
    EXPECT_TRUE(r1[0].categories()[0].items().isEmpty());
    ASSERT_EQ(menuDaoIds(r1[1].categories()), (QStringList{"C1", "C2"}));
    EXPECT_EQ(menuDaoIds(r1[1].categories()[0].items()), (QStringList{"I1", "I2"}));
    EXPECT_EQ(menuDaoIds(r1[1].categories()[1].items()), (QStringList{"I3", "I4"}));
    EXPECT_EQ(test::await(menus.getCategoriesForMenu("M1")), r1[1].categories());

    const QList<RestaurantMenuModel> r2 = test::await(menus.getMenus("R2"));
    ASSERT_EQ(menuDaoIds(r2), QStringList{"X1"});
    EXPECT_EQ(menuDaoIds(r2[0].categories()[0].items()), QStringList{"XI"});
    EXPECT_TRUE(test::await(menus.getMenus("")).isEmpty());
    EXPECT_TRUE(test::await(menus.getMenus("R3")).isEmpty());

    // A category and an item stay where their own ids put them, not under the record they
    // were saved with.
    test::await(menus.saveMenu(menuDaoMenu(
        "M0", "R1", 1, {menuDaoCategory("CX", "M9", 0, {menuDaoItem("IX", "Stray", "C1", 0)})})));
    EXPECT_EQ(menuDaoIds(test::await(menus.getCategoriesForMenu("M0"))), QStringList{"C0"});
    EXPECT_EQ(menuDaoIds(test::await(menus.getCategoriesForMenu("M9"))), QStringList{"CX"});
    EXPECT_EQ(menuDaoIds(test::await(menus.getItemsForCategory("C1"))),
              (QStringList{"IX", "I1", "I2"}));
}

TEST_F(RestaurantMenuDaoTest, RecordsReadBackWithEveryMemberTheyWereSavedWith)
{
    const MenuAvailabilityModel lunchtime(MenuAvailabilityModel::Fields{
        .isAllDay = false, .startTime = "11:00", .endTime = "15:00", .daysOfWeek = {1, 5}});
    const MenuItemModel full(MenuItemModel::Fields{
        .id = "I1",
        .name = "Burger",
        .categoryId = "C1",
        .categoryIds = {"C1", "C7"},
        .priceCents = 975,
        .taxCategory = "reduced",
        .costPriceCents = 300,
        .shortName = "Brg",
        .menuId = "M1",
        .description = "Beef",
        .sku = "SKU-1",
        .barcode = "400100",
        .requiresKitchen = false,
        .trackStock = true,
        .allowOversell = true,
        .stockQuantity = 12,
        .imageUrl = "https://img/b.png",
        .imageUrls = {"https://img/b.png"},
        .takeoutPriceCents = 900,
        .deliveryPriceCents = 1125,
        .isActive = false,
        .isSoldOut = true,
        .prepStationId = "grill",
        .courseType = CourseType::dessert,
        .dietaryTags = {"halal"},
        .allergens = {"gluten", "milk"},
        .tags = {"new"},
        .maxPerOrder = 3,
        .calories = 800,
        .modifierGroupIds = {"G1", "G2"},
        .prepTimeMinutes = 12,
        .sortOrder = 4,
        .createdAt = menuDaoTime(1),
        .updatedAt = menuDaoTime(2),
    });
    RestaurantMenuModel::Fields menuFields{
        .id = "M1",
        .name = "Lunch",
        .storeId = "R1",
        .description = "Noon",
        .typeWire = "lunch",
        .isActive = false,
        .isPublished = true,
        .isDefault = true,
        .availableDays = {"mon"},
        .categories = {MenuCategoryModel(MenuCategoryModel::Fields{
            .id = "C1",
            .name = "Mains",
            .menuId = "M1",
            .parentId = "P",
            .description = "Hot",
            .imageUrl = "https://img/c.png",
            .isActive = false,
            .sortOrder = 2,
            .itemCount = 9,
            .availability = lunchtime,
            .items = {full},
            .createdAt = menuDaoTime(3),
        })},
        .availability = lunchtime,
        .sortOrder = 5,
        .itemCount = 12,
        .updatedAt = menuDaoTime(4),
    };
    test::await(menus.saveMenu(RestaurantMenuModel(menuFields)));

    // Every member comes back, those without a column of their own too (the menu's type and
    // publication, the category's parent, the item's SKU, cost and second category).
    EXPECT_EQ(test::await(menus.getMenus("R1")), QList{RestaurantMenuModel(menuFields)});

    EXPECT_EQ(row("SELECT availability_json, synced_at = " +
                  QString::number(clock.now().toSecsSinceEpoch()) + " FROM restaurant_menus"),
              (QStringList{R"({"is_all_day":false,"start_time":"11:00","end_time":"15:00",)"
                           R"("days_of_week":[1,5]})",
                           "1"}));
    EXPECT_EQ(row("SELECT course_type, dietary_tags_json, allergens_json, "
                  "modifier_group_ids_json FROM restaurant_menu_items"),
              (QStringList{"dessert", R"(["halal"])", R"(["gluten","milk"])", R"(["G1","G2"])"}));

    // Saved again bare: every column is overwritten, empty lists and no window as NULL.
    test::await(menus.saveMenu(
        menuDaoMenu("M1", "R1", 0,
                    {menuDaoCategory("C1", "M1", 0, {menuDaoItem("I1", "Burger", "C1", 0, "")})})));
    EXPECT_EQ(row("SELECT availability_json, created_at, updated_at FROM restaurant_menus"),
              (QStringList{"<null>", "<null>", "<null>"}));
    EXPECT_EQ(row("SELECT availability_json, created_at FROM restaurant_menu_categories"),
              (QStringList{"<null>", "<null>"}));
    EXPECT_EQ(row("SELECT menu_id, course_type, dietary_tags_json, allergens_json, "
                  "modifier_group_ids_json, created_at FROM restaurant_menu_items"),
              (QStringList{"", "<null>", "<null>", "<null>", "<null>", "<null>"}));
    const MenuItemModel bare = test::await(menus.getItemsForCategory("C1")).value(0);
    EXPECT_EQ(bare.menuId(), std::optional<QString>(""));
    EXPECT_FALSE(bare.courseType());
    EXPECT_TRUE(bare.allergens().isEmpty());
    EXPECT_EQ(test::await(menus.getMenus("R1")).value(0).availability(), std::nullopt);
}

TEST_F(RestaurantMenuDaoTest, StoredCourseTextsAndEmptyArraysReadLeniently)
{
    test::await(menus.saveMenuItem(menuDaoItem("I1", "Soup", "C1", 0)));
    const auto courseOf = [&](const QString &stored) {
        exec("UPDATE restaurant_menu_items SET course_type = " + stored +
             ", allergens_json = '[]'");
        const MenuItemModel item = test::await(menus.getItemsForCategory("C1")).value(0);
        EXPECT_TRUE(item.allergens().isEmpty());
        return item.courseType();
    };
    EXPECT_EQ(courseOf("'soup'"), CourseType::soup);
    EXPECT_EQ(courseOf("'side'"), CourseType::side);
    // Anything that names no course exactly is main.
    EXPECT_EQ(courseOf("'Soup'"), CourseType::main);
    EXPECT_EQ(courseOf("''"), CourseType::main);
    EXPECT_EQ(courseOf("NULL"), std::nullopt);
}

TEST_F(RestaurantMenuDaoTest, SearchMatchesNameOrDescriptionOfOneMenuByLike)
{
    QList<MenuItemModel> items{menuDaoItem("I1", "Burger", "C1", 0),
                               menuDaoItem("I2", "Fries", "C1", 1),
                               menuDaoItem("I3", "café crème", "C2", 2),
                               menuDaoItem("I4", "Burger Deluxe", "C9", 0, "M2")};
    MenuItemModel::Fields described = items[0].fields();
    described.description = "Beef patty, 100% grilled";
    items[0] = MenuItemModel(described);
    test::await(menus.saveMenuItems(items));

    const struct {
        const char *query;
        QStringList found;
    } cases[] = {
        {"burger", {"I1"}},
        {"BURG", {"I1"}},
        {"_urger", {"I1"}},
        {"%", {"I1", "I2", "I3"}},
        {"", {"I1", "I2", "I3"}},
        {"PATTY", {"I1"}}, // by its description
        {"ries", {"I2"}},  // a NULL description: found by its name alone
        {"F_ies", {"I2"}},
        {"CAFÉ", {}}, // only ASCII letters match in either case
        {"café", {"I3"}},
        {"100%", {"I1"}},
        {"x' OR '1'='1", {}}, // a bound value, never SQL
        {"pizza", {}},
    };
    for (const auto &c : cases) {
        QStringList found = menuDaoIds(test::await(menus.searchItems(c.query, "M1")));
        found.sort();
        EXPECT_EQ(found, c.found) << c.query;
    }
    EXPECT_EQ(menuDaoIds(test::await(menus.searchItems("burger", "M2"))), QStringList{"I4"});
    EXPECT_TRUE(test::await(menus.searchItems("burger", "")).isEmpty());
}

TEST_F(RestaurantMenuDaoTest, ItemBatchesStandOrFallWhole)
{
    MenuItemModel::Fields later = menuDaoItem("I1", "Soup of the day", "C1", 7).fields();
    later.priceCents = 600;
    test::await(menus.saveMenuItems({menuDaoItem("I1", "Soup", "C1", 0),
                                     menuDaoItem("I2", "Tea", "C1", 1), MenuItemModel(later)}));
    EXPECT_EQ(test::rowCount(db, "restaurant_menu_items"), "2");
    EXPECT_EQ(test::await(menus.getItemsForCategory("C1")),
              (QList{menuDaoItem("I2", "Tea", "C1", 1), MenuItemModel(later)}));

    refuseId("restaurant_menu_items", "BAD");
    EXPECT_THROW(test::await(menus.saveMenuItems({menuDaoItem("I3", "Cola", "C1", 2),
                                                  menuDaoItem("I1", "Changed", "C1", 0),
                                                  menuDaoItem("BAD", "Refused", "C1", 3)})),
                 DatabaseException);
    EXPECT_EQ(test::rowCount(db, "restaurant_menu_items"), "2");
    EXPECT_EQ(row("SELECT name FROM restaurant_menu_items WHERE id = 'I1'"),
              QStringList{"Soup of the day"});
    test::await(menus.saveMenuItems({}));
    EXPECT_EQ(test::rowCount(db, "restaurant_menu_items"), "2");
}

TEST_F(RestaurantMenuDaoTest, MenuSaveFailingPartWayKeepsThePreviousCopy)
{
    const auto lunch = [](const QString &name, double price, QList<MenuItemModel> extra) {
        MenuItemModel::Fields soup = menuDaoItem("I1", "Soup", "C1", 0).fields();
        soup.priceCents = toCents(price);
        QList<MenuItemModel> second{menuDaoItem("I2", "Tea", "C2", 0)};
        second += extra;
        RestaurantMenuModel::Fields fields =
            menuDaoMenu("M1", "R1", 0,
                        {menuDaoCategory("C1", "M1", 0, {MenuItemModel(soup)}),
                         menuDaoCategory("C2", "M1", 1, second)})
                .fields();
        fields.name = name;
        return RestaurantMenuModel(fields);
    };
    test::await(menus.saveMenu(lunch("Lunch", 5.0, {})));
    const QList<RestaurantMenuModel> before = test::await(menus.getMenus("R1"));

    // The menu row, the first category and its item are written before the refused item.
    refuseId("restaurant_menu_items", "BAD");
    EXPECT_THROW(
        test::await(menus.saveMenu(lunch("Dinner", 7.5, {menuDaoItem("BAD", "Refused", "C2", 1)}))),
        DatabaseException);
    EXPECT_EQ(test::await(menus.getMenus("R1")), before);
    EXPECT_EQ(row("SELECT name FROM restaurant_menus"), QStringList{"Lunch"});

    // The same failure through saveCategory leaves the category as it was.
    EXPECT_THROW(test::await(menus.saveCategory(menuDaoCategory(
                     "C1", "M1", 9,
                     {menuDaoItem("I9", "New", "C1", 0), menuDaoItem("BAD", "Refused", "C1", 1)}))),
                 DatabaseException);
    EXPECT_EQ(test::await(menus.getCategoriesForMenu("M1")), before[0].categories());
}

TEST_F(RestaurantMenuDaoTest, AStoresCompleteListRemovesWhatItNoLongerHolds)
{
    const auto idsOf = [&](const QString &table) {
        return row("SELECT group_concat(id, ',') FROM (SELECT id FROM " + table + " ORDER BY id)")
            .value(0);
    };
    test::await(menus.saveMenu(menuDaoMenu(
        "M1", "R1", 0,
        {menuDaoCategory("C1", "M1", 0,
                         {menuDaoItem("I1", "Soup", "C1", 0), menuDaoItem("I2", "Tea", "C1", 1)}),
         menuDaoCategory("C2", "M1", 1, {menuDaoItem("I3", "Cola", "C2", 0)})})));
    test::await(menus.saveMenu(
        menuDaoMenu("M0", "R1", 1,
                    {menuDaoCategory("C0", "M0", 0, {menuDaoItem("I0", "Pie", "C0", 0, "M0")})})));
    test::await(menus.saveMenu(menuDaoMenu(
        "X1", "R2", 0,
        {menuDaoCategory("XC", "X1", 0, {menuDaoItem("XI", "Other", "XC", 0, "X1")})})));
    // Items of the store found only by their menu, or only by their category.
    test::await(menus.saveMenuItems({menuDaoItem("I8", "Listed alone", "C9", 0),
                                     menuDaoItem("I9", "No menu id", "C2", 0, "")}));

    // The backend's menu names no store: its rows are kept under the one given.
    MenuItemModel::Fields renamed = menuDaoItem("I1", "Soup of the day", "C1", 0).fields();
    test::await(menus.replaceMenusOfStore(
        "R1",
        {menuDaoMenu("M1", "", 0,
                     {menuDaoCategory("C1", "M1", 0, {MenuItemModel(renamed)}),
                      menuDaoCategory("C4", "M1", 1, {menuDaoItem("I4", "New", "C4", 0)})})}));
    const QList<RestaurantMenuModel> r1 = test::await(menus.getMenus("R1"));
    ASSERT_EQ(menuDaoIds(r1), QStringList{"M1"});
    EXPECT_EQ(menuDaoIds(r1[0].categories()), (QStringList{"C1", "C4"}));
    EXPECT_EQ(r1[0].categories()[0].items(), QList{MenuItemModel(renamed)});
    EXPECT_EQ(idsOf("restaurant_menus"), "M1,X1");
    EXPECT_EQ(idsOf("restaurant_menu_categories"), "C1,C4,XC");
    EXPECT_EQ(idsOf("restaurant_menu_items"), "I1,I4,XI");

    // Search hits and item lists only add.
    test::await(menus.saveMenuItems({menuDaoItem("I5", "Hit", "C1", 3)}));
    test::await(menus.saveMenu(menuDaoMenu("M1", "R1", 0)));
    EXPECT_EQ(idsOf("restaurant_menu_items"), "I1,I4,I5,XI");

    // A list failing part-way keeps the copy before, removals included.
    refuseId("restaurant_menu_items", "BAD");
    EXPECT_THROW(
        test::await(menus.replaceMenusOfStore(
            "R1", {menuDaoMenu("M7", "R1", 0,
                               {menuDaoCategory("C7", "M7", 0,
                                                {menuDaoItem("BAD", "Refused", "C7", 0)})})})),
        DatabaseException);
    EXPECT_EQ(idsOf("restaurant_menus"), "M1,X1");
    EXPECT_EQ(idsOf("restaurant_menu_items"), "I1,I4,I5,XI");

    // A store without menus keeps none; the other store keeps its own.
    test::await(menus.replaceMenusOfStore("R1", {}));
    EXPECT_TRUE(test::await(menus.getMenus("R1")).isEmpty());
    EXPECT_EQ(idsOf("restaurant_menus"), "X1");
    EXPECT_EQ(idsOf("restaurant_menu_categories"), "XC");
    EXPECT_EQ(idsOf("restaurant_menu_items"), "XI");
}

TEST_F(RestaurantMenuDaoTest, ModifierGroupsRoundTripWithTheirOptions)
{
    const ModifierModel cheese(
        ModifierModel::Fields{.id = "O2", .name = "Cheese", .priceCents = 50});
    const ModifierModel bacon(ModifierModel::Fields{
        .id = "O1",
        .name = "Bacon",
        .priceCents = 250,
        .sortOrder = 3,
        .isDefault = true,
        .is86d = true,
        .sku = "BAC-1",
        .maxQuantity = 2,
        .nestedGroups = {NestedModifierGroupModel(
            NestedModifierGroupModel::Fields{.id = "N1",
                                             .name = "Crisp",
                                             .isRequired = true,
                                             .maxSelections = 2,
                                             .modifiers = {cheese}})},
    });
    ModifierGroupModel::Fields toppings{.id = "G1",
                                        .name = "Toppings",
                                        .storeId = "R1",
                                        .description = "On top",
                                        .isRequired = true,
                                        .minSelections = 1,
                                        .freeSelections = 2,
                                        .maxSelections = 0,
                                        .allowMultiple = true,
                                        .modifiers = {bacon, cheese},
                                        .sortOrder = 2,
                                        .createdAt = menuDaoTime(5)};
    test::await(menus.saveModifierGroup(ModifierGroupModel(toppings)));
    test::await(menus.saveModifierGroup(ModifierGroupModel(
        ModifierGroupModel::Fields{.id = "G0", .name = "Sizes", .storeId = "R1"})));
    test::await(menus.saveModifierGroup(ModifierGroupModel(
        ModifierGroupModel::Fields{.id = "G9", .name = "Other", .storeId = "R2"})));

    // The free selections too, which have no column of their own.
    const QList<ModifierGroupModel> groups = test::await(menus.getModifierGroups("R1"));
    ASSERT_EQ(menuDaoIds(groups), (QStringList{"G0", "G1"}));
    EXPECT_EQ(groups[1], ModifierGroupModel(toppings));
    EXPECT_TRUE(groups[0].modifiers().isEmpty());
    EXPECT_EQ(row("SELECT modifiers_json FROM restaurant_modifier_groups WHERE id = 'G0'"),
              QStringList{"[]"});

    // A stored option in the backend's own spelling; NULL reads as no options.
    exec(R"(UPDATE restaurant_modifier_groups SET modifiers_json = '[{"id":"O5","name":"Egg",)"
         R"("price_adjustment":"1.25","price":9,"position":4,"sort_order":1,"is86d":false,)"
         R"("is_available":false}]' WHERE id = 'G0')");
    exec("UPDATE restaurant_modifier_groups SET modifiers_json = NULL WHERE id = 'G9'");
    EXPECT_EQ(test::await(menus.getModifierGroups("R1"))[0].modifiers(),
              QList{ModifierModel(ModifierModel::Fields{
                  .id = "O5", .name = "Egg", .priceCents = 125, .sortOrder = 4, .is86d = true})});
    EXPECT_TRUE(test::await(menus.getModifierGroups("R2"))[0].modifiers().isEmpty());

    // By ids: any restaurant, each once, unknown ids left out.
    QStringList found =
        menuDaoIds(test::await(menus.getModifierGroupsByIds({"G9", "missing", "G1", "G9"})));
    found.sort();
    EXPECT_EQ(found, (QStringList{"G1", "G9"}));
}

TEST(RestaurantMenuDaoStatements, NoIdsReadNothing)
{
    QStringList statements;
    AppDatabase::Options options;
    options.traceStatement = [&statements](const QString &sql) { statements << sql; };
    AppDatabase db(AppDatabase::defaultPath(), options);
    EXPECT_TRUE(test::await(db.restaurantMenuDao().getModifierGroupsByIds({})).isEmpty());
    EXPECT_TRUE(statements.isEmpty());
}

TEST_F(RestaurantMenuDaoTest, AStoredJsonTextOfTheWrongShapeFailsTheWholeRead)
{
    const auto seed = [&] {
        test::await(menus.saveMenu(
            menuDaoMenu("M1", "R1", 0,
                        {menuDaoCategory("C1", "M1", 0, {menuDaoItem("I1", "Soup", "C1", 0)}),
                         menuDaoCategory("C2", "M1", 1, {menuDaoItem("I2", "Tea", "C2", 0)})})));
        test::await(menus.saveModifierGroup(ModifierGroupModel(
            ModifierGroupModel::Fields{.id = "G1", .name = "A", .storeId = "R1"})));
        test::await(menus.saveModifierGroup(ModifierGroupModel(
            ModifierGroupModel::Fields{.id = "G2", .name = "B", .storeId = "R1"})));
    };
    const std::function<void()> readMenus = [&] { test::await(menus.getMenus("R1")); };
    const std::function<void()> readGroups = [&] { test::await(menus.getModifierGroups("R1")); };
    const std::function<void()> readItems = [&] { test::await(menus.getItemsForCategory("C2")); };
    const std::function<void()> readGroupsByIds = [&] {
        test::await(menus.getModifierGroupsByIds({"G1", "G2"}));
    };
    const struct {
        const char *corruption;
        std::function<void()> read;
    } cases[] = {
        {"UPDATE restaurant_menu_categories SET availability_json = '{\"is_all_day\":' "
         "WHERE id = 'C2'",
         readMenus},
        {"UPDATE restaurant_menus SET availability_json = '[1]'", readMenus},
        {"UPDATE restaurant_menu_items SET allergens_json = '{\"a\":1}' WHERE id = 'I2'",
         readMenus},
        {"UPDATE restaurant_menu_items SET allergens_json = '{\"a\":1}' WHERE id = 'I2'",
         readItems},
        {"UPDATE restaurant_menu_items SET modifier_group_ids_json = '[1]' WHERE id = 'I2'",
         readItems},
        {"UPDATE restaurant_modifier_groups SET modifiers_json = '{}' WHERE id = 'G2'", readGroups},
        {"UPDATE restaurant_modifier_groups SET modifiers_json = '[\"O1\"]' WHERE id = 'G2'",
         readGroupsByIds},
        {"UPDATE restaurant_modifier_groups SET modifiers_json = '[{\"id\":1,\"name\":\"x\"}]' "
         "WHERE id = 'G2'",
         readGroups},
    };
    for (const auto &c : cases) {
        seed();
        exec(c.corruption);
        EXPECT_THROW(c.read(), RecordFormatException) << c.corruption;
    }
}
