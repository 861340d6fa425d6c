// The menu records' JSON: the option reader's alternative keys and its unavailable mark, the
// nested groups and time windows with their defaults, the writers' key order, and the readers
// refusing values of the wrong type.

#include "data/models/menu_printers.h"
#include "data/models/record_format_exception.h"
#include "data/models/restaurant/menu_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

Json menuModelOption(Json extra)
{
    Json option = {{"id", "O1"}, {"name", "Bacon"}};
    option.update(extra);
    return option;
}

} // namespace

TEST(ModifierModelJson, ReadsTheBackendsAlternativeKeys)
{
    const struct {
        Json extra;
        std::int64_t priceCents;
        std::int64_t sortOrder;
        bool is86d;
    } cases[] = {
        {Json::object(), 0, 0, false},
        {{{"price", 1.5}, {"sort_order", 2.9}}, 150, 2, false},
        // Read into cents once: half a cent away from zero on the digits shown.
        {{{"price", "12.345"}}, 1235, 0, false},
        {{{"price_adjustment", "2.25"}, {"price", 9}, {"position", 4}, {"sort_order", 1}},
         225,
         4,
         false},
        {{{"price_adjustment", nullptr},
          {"price", "-0.5"},
          {"position", nullptr},
          {"sort_order", 3}},
         -50,
         3,
         false},
        // With "is_available" present it alone decides, null meaning available.
        {{{"is_available", false}, {"is86d", false}}, 0, 0, true},
        {{{"is_available", nullptr}, {"is86d", true}}, 0, 0, false},
        {{{"is_available", true}, {"is86d", true}}, 0, 0, false},
        {{{"is86d", true}}, 0, 0, true},
    };
    for (const auto &c : cases) {
        const ModifierModel option = ModifierModel::fromJson(menuModelOption(c.extra));
        EXPECT_EQ(option.priceCents(), c.priceCents) << c.extra.dump();
        EXPECT_EQ(option.sortOrder(), c.sortOrder) << c.extra.dump();
        EXPECT_EQ(option.is86d(), c.is86d) << c.extra.dump();
    }
    const ModifierModel plain = ModifierModel::fromJson(menuModelOption(Json::object()));
    EXPECT_TRUE(plain.isActive());
    EXPECT_FALSE(plain.isDefault());
    EXPECT_EQ(plain.maxQuantity(), 1);
    EXPECT_TRUE(plain.nestedGroups().isEmpty());
}

TEST(ModifierModelJson, WritesItsKeysInOrderAndReadsThemBackEqual)
{
    const NestedModifierGroupModel nested(NestedModifierGroupModel::Fields{
        .id = "N1",
        .name = "Crisp",
        .modifiers = {ModifierModel(ModifierModel::Fields{.id = "O2", .name = "Extra"})}});
    const ModifierModel option(ModifierModel::Fields{.id = "O1",
                                                     .name = "Bacon",
                                                     .priceCents = 250,
                                                     .sortOrder = 3,
                                                     .isActive = false,
                                                     .is86d = true,
                                                     .sku = "BAC",
                                                     .maxQuantity = 4,
                                                     .nestedGroups = {nested}});
    EXPECT_EQ(json::dump(option.toJson()),
              R"({"id":"O1","name":"Bacon","price":2.5,"sort_order":3,"is_active":false,)"
              R"("is_default":false,"is86d":true,"sku":"BAC","print_name":null,"max_quantity":4,)"
              R"("nested_groups":[{"id":"N1","name":"Crisp","is_required":false,)"
              R"("min_selections":0,"max_selections":1,"modifiers":[{"id":"O2","name":"Extra",)"
              R"("price":0.0,"sort_order":0,"is_active":true,"is_default":false,"is86d":false,)"
              R"("sku":null,"print_name":null,"max_quantity":1,"nested_groups":[]}]}]})");
    EXPECT_EQ(ModifierModel::fromJson(option.toJson()), option);
    EXPECT_EQ(NestedModifierGroupModel::fromJson(nested.toJson()), nested);

    // A nested group's defaults, also for a null maximum.
    const NestedModifierGroupModel bare = NestedModifierGroupModel::fromJson(
        {{"id", "N2"}, {"name", "Side"}, {"max_selections", nullptr}});
    EXPECT_EQ(bare, NestedModifierGroupModel(
                        NestedModifierGroupModel::Fields{.id = "N2", .name = "Side"}));
    EXPECT_EQ(bare.maxSelections(), 1);
}

TEST(MenuAvailabilityModelJson, DefaultsToAllDayEveryDayAndTruncatesDays)
{
    const MenuAvailabilityModel always = MenuAvailabilityModel::fromJson(Json::object());
    EXPECT_TRUE(always.isAllDay());
    EXPECT_EQ(always.daysOfWeek(), (QList<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(json::dump(always.toJson()),
              R"({"is_all_day":true,"start_time":null,"end_time":null,)"
              R"("days_of_week":[1,2,3,4,5,6,7]})");

    const MenuAvailabilityModel lunch = MenuAvailabilityModel::fromJson(
        {{"is_all_day", false}, {"start_time", "11:00"}, {"days_of_week", {1.9, 3, 5.2}}});
    EXPECT_EQ(lunch.daysOfWeek(), (QList<std::int64_t>{1, 3, 5}));
    EXPECT_EQ(lunch.startTime(), std::optional<QString>("11:00"));
    EXPECT_EQ(MenuAvailabilityModel::fromJson(lunch.toJson()), lunch);
}

TEST(MenuRecordsJson, RefuseValuesOfTheWrongType)
{
    const struct {
        const char *what;
        std::function<void()> read;
    } cases[] = {
        {"option without a name",
         [] {
             ModifierModel::fromJson({{"id", "O1"}});
         }},
        {"option id a number",
         [] {
             ModifierModel::fromJson({{"id", 1}, {"name", "x"}});
         }},
        {"price text not a number",
         [] {
             ModifierModel::fromJson(menuModelOption({{"price", "1,5"}}));
         }},
        {"price a flag",
         [] {
             ModifierModel::fromJson(menuModelOption({{"price", true}}));
         }},
        {"position a text",
         [] {
             ModifierModel::fromJson(menuModelOption({{"position", "2"}}));
         }},
        {"is86d a number",
         [] {
             ModifierModel::fromJson(menuModelOption({{"is86d", 1}}));
         }},
        {"nested groups an object",
         [] {
             ModifierModel::fromJson(menuModelOption({{"nested_groups", Json::object()}}));
         }},
        {"nested group entry a text",
         [] {
             ModifierModel::fromJson(menuModelOption({{"nested_groups", {"N1"}}}));
         }},
        {"day a text",
         [] {
             MenuAvailabilityModel::fromJson({{"days_of_week", {1, "2"}}});
         }},
        {"all day a text",
         [] {
             MenuAvailabilityModel::fromJson({{"is_all_day", "yes"}});
         }},
        {"item course unknown",
         [] {
             MenuItemModel::fromJson({{"id", "I"}, {"name", "n"}, {"course_type", "Main"}});
         }},
        {"item price a text",
         [] {
             MenuItemModel::fromJson({{"id", "I"}, {"name", "n"}, {"base_price", "4"}});
         }},
        {"item allergens a text",
         [] {
             MenuItemModel::fromJson({{"id", "I"}, {"name", "n"}, {"allergens", "milk"}});
         }},
        {"category window a list",
         [] {
             MenuCategoryModel::fromJson({{"id", "C"}, {"name", "n"}, {"availability", {1}}});
         }},
        {"menu created at not a date",
         [] {
             RestaurantMenuModel::fromJson({{"id", "M"}, {"name", "n"}, {"created_at", "soon"}});
         }},
    };
    for (const auto &c : cases)
        EXPECT_THROW(c.read(), RecordFormatException) << c.what;
}

TEST(MenuRecordsJson, ReadTheWiderFieldsAndKeepTheSoldOutFallback)
{
    const MenuItemModel item = MenuItemModel::fromJson({{"id", "I1"},
                                                        {"name", "Soup"},
                                                        {"category_id", "C1"},
                                                        {"base_price", 4},
                                                        {"takeout_price", 3.5},
                                                        {"course_type", "soup"},
                                                        {"allergens", {"milk"}},
                                                        {"modifier_group_ids", {"G1"}},
                                                        {"primary_station_id", "hot"},
                                                        {"prep_time_minutes", 7.8},
                                                        {"is_available", false}});
    EXPECT_EQ(item.categoryId(), "C1");
    EXPECT_EQ(item.price(), Money::fromCents(400));
    EXPECT_EQ(item.takeoutPriceCents(), 350);
    EXPECT_EQ(item.courseType(), CourseType::soup);
    EXPECT_EQ(item.allergens(), QStringList{"milk"});
    EXPECT_EQ(item.modifierGroupIds(), QStringList{"G1"});
    EXPECT_EQ(item.prepStationId(), std::optional<QString>("hot"));
    EXPECT_EQ(item.prepTimeMinutes(), 7);
    EXPECT_TRUE(item.isSoldOut());
    EXPECT_FALSE(item.isAvailable());
    EXPECT_TRUE(item.requiresKitchen());
    EXPECT_EQ(item.taxCategory(), "standard");

    const MenuCategoryModel category =
        MenuCategoryModel::fromJson({{"id", "C1"},
                                     {"name", "Mains"},
                                     {"position", 3},
                                     {"sort_order", 1},
                                     {"items", {{{"id", "I1"}, {"name", "Soup"}}}}});
    EXPECT_EQ(category.sortOrder(), 3);
    EXPECT_TRUE(category.isActive());
    EXPECT_EQ(category.items().size(), 1);

    const RestaurantMenuModel menu =
        RestaurantMenuModel::fromJson({{"id", "M1"},
                                       {"name", "Lunch"},
                                       {"store_id", "R1"},
                                       {"is_default", true},
                                       {"availability", {{"is_all_day", false}}}});
    EXPECT_EQ(menu.storeId(), "R1");
    EXPECT_TRUE(menu.isDefault());
    EXPECT_TRUE(menu.isActive());
    ASSERT_TRUE(menu.availability());
    EXPECT_FALSE(menu.availability()->isAllDay());
    EXPECT_EQ(courseTypeFromName("beverage"), CourseType::beverage);
    EXPECT_EQ(courseTypeFromName("Beverage"), std::nullopt);
}

namespace {

Json menuModelItem(Json extra)
{
    Json item = {{"id", "I1"}, {"name", "Soup"}};
    item.update(extra);
    return item;
}

Json menuModelGroup(Json extra)
{
    Json group = {{"id", "G1"}, {"name", "Sides"}};
    group.update(extra);
    return group;
}

QStringList menuModelKeys(const Json &json)
{
    QStringList keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

template<class Record> testing::AssertionResult menuModelReadsBack(const Record &record)
{
    const Record back = Record::fromJson(record.toJson());
    if (back == record)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "wrote " << json::dump(record.toJson()).toStdString()
                                       << "\nread " << back.toString().toStdString();
}

const QDateTime kMenuModelStamp(QDate(2026, 3, 1), QTime(9, 30, 0, 250), Qt::UTC);

ModifierModel menuModelFullOption()
{
    return ModifierModel(ModifierModel::Fields{
        .id = "O1",
        .name = "Bacon",
        .priceCents = 125,
        .sortOrder = 2,
        .isActive = false,
        .isDefault = true,
        .is86d = true,
        .sku = "BAC",
        .printName = "BCN",
        .maxQuantity = 3,
        .nestedGroups = {NestedModifierGroupModel(NestedModifierGroupModel::Fields{
            .id = "N1",
            .name = "Crisp",
            .isRequired = true,
            .minSelections = 1,
            .maxSelections = 2,
            .modifiers = {ModifierModel(ModifierModel::Fields{.id = "O2", .name = "Extra"})}})}});
}

ModifierGroupModel menuModelFullGroup()
{
    return ModifierGroupModel(ModifierGroupModel::Fields{.id = "G1",
                                                         .name = "Sides",
                                                         .storeId = "r9",
                                                         .description = "Pick two",
                                                         .isRequired = true,
                                                         .minSelections = 1,
                                                         .freeSelections = 1,
                                                         .maxSelections = 0,
                                                         .allowMultiple = true,
                                                         .modifiers = {menuModelFullOption()},
                                                         .sortOrder = 4,
                                                         .createdAt = kMenuModelStamp,
                                                         .updatedAt = kMenuModelStamp});
}

MenuItemModel menuModelFullItem()
{
    return MenuItemModel(
        MenuItemModel::Fields{.id = "I1",
                              .name = "Soup",
                              .categoryId = "C1",
                              .categoryIds = {"C1", "C2"},
                              .priceCents = 650,
                              .taxCategory = "reduced",
                              .costPriceCents = 210,
                              .shortName = "Sp",
                              .menuId = "M1",
                              .description = "Hot",
                              .sku = "SOUP",
                              .barcode = "4006381333931",
                              .requiresKitchen = false,
                              .trackStock = true,
                              .allowOversell = true,
                              .stockQuantity = 12,
                              .imageUrl = "https://img/soup.png",
                              .imageUrls = {"https://img/soup.png", "https://img/soup2.png"},
                              .takeoutPriceCents = 600,
                              .deliveryPriceCents = 725,
                              .isActive = false,
                              .isSoldOut = true,
                              .prepStationId = "hot",
                              .courseType = CourseType::soup,
                              .dietaryTags = {"vegan"},
                              .allergens = {"celery"},
                              .tags = {"winter"},
                              .maxPerOrder = 4,
                              .maxPerDay = 40,
                              .calories = 310,
                              .modifierGroupIds = {"G1"},
                              .modifierGroups = {menuModelFullGroup()},
                              .prepTimeMinutes = 8,
                              .sortOrder = 3,
                              .createdAt = kMenuModelStamp,
                              .updatedAt = kMenuModelStamp.addDays(1)});
}

MenuAvailabilityModel menuModelLunchWindow()
{
    return MenuAvailabilityModel(MenuAvailabilityModel::Fields{
        .isAllDay = false, .startTime = "11:00", .endTime = "15:00", .daysOfWeek = {1, 2, 5}});
}

MenuCategoryModel menuModelFullCategory()
{
    return MenuCategoryModel(MenuCategoryModel::Fields{.id = "C1",
                                                       .name = "Soups",
                                                       .menuId = "M1",
                                                       .parentId = "C0",
                                                       .description = "Warm",
                                                       .imageUrl = "https://img/c.png",
                                                       .isActive = false,
                                                       .sortOrder = 2,
                                                       .itemCount = 1,
                                                       .availability = menuModelLunchWindow(),
                                                       .items = {menuModelFullItem()},
                                                       .createdAt = kMenuModelStamp,
                                                       .updatedAt = kMenuModelStamp});
}

RestaurantMenuModel menuModelFullMenu()
{
    return RestaurantMenuModel(
        RestaurantMenuModel::Fields{.id = "M1",
                                    .name = "Lunch",
                                    .storeId = "r9",
                                    .description = "Weekdays",
                                    .typeWire = "brunch",
                                    .isActive = false,
                                    .isPublished = true,
                                    .isDefault = true,
                                    .availableStartTime = "11:00",
                                    .availableEndTime = "15:00",
                                    .availableDays = {"mon", "fri"},
                                    .validFrom = kMenuModelStamp,
                                    .validUntil = kMenuModelStamp.addMonths(2),
                                    .categories = {menuModelFullCategory()},
                                    .availability = menuModelLunchWindow(),
                                    .sortOrder = 1,
                                    .itemCount = 1,
                                    .createdAt = kMenuModelStamp,
                                    .updatedAt = kMenuModelStamp});
}

} // namespace

TEST(MenuTypeWire, NamesLabelsAndFallsBackToAllDay)
{
    const struct {
        MenuType type;
        const char *wire;
        const char *label;
        const char *text;
    } cases[] = {
        {MenuType::breakfast, "breakfast", "Breakfast", "MenuType.breakfast"},
        {MenuType::lunch, "lunch", "Lunch", "MenuType.lunch"},
        {MenuType::dinner, "dinner", "Dinner", "MenuType.dinner"},
        {MenuType::allDay, "all_day", "All Day", "MenuType.allDay"},
        {MenuType::happyHour, "happy_hour", "Happy Hour", "MenuType.happyHour"},
        {MenuType::dessert, "dessert", "Dessert", "MenuType.dessert"},
        {MenuType::drinks, "drinks", "Drinks", "MenuType.drinks"},
        {MenuType::specials, "specials", "Specials", "MenuType.specials"},
        {MenuType::kids, "kids", "Kids", "MenuType.kids"},
        {MenuType::seasonal, "seasonal", "Seasonal", "MenuType.seasonal"},
    };
    QList<MenuType> order;
    for (const auto &c : cases) {
        order << c.type;
        EXPECT_EQ(menuTypeWireValue(c.type), c.wire);
        EXPECT_EQ(menuTypeLabel(c.type), c.label);
        EXPECT_EQ(enumText(c.type), c.text);
        EXPECT_EQ(menuTypeFromWire(QString(c.wire)), c.type) << c.wire;
    }
    EXPECT_EQ(allMenuTypes(), order);
    for (const std::optional<QString> &wire :
         {std::optional<QString>(), std::optional<QString>("Lunch"),
          std::optional<QString>("brunch"), std::optional<QString>("")})
        EXPECT_EQ(menuTypeFromWire(wire), MenuType::allDay) << wire.value_or("null").toStdString();
}

TEST(RestaurantMenuModelJson, ReadsTheRestaurantAsStoreAndKeepsAnUnknownType)
{
    const RestaurantMenuModel menu = RestaurantMenuModel::fromJson(
        {{"id", "M1"}, {"name", "Brunch"}, {"restaurant_id", "r9"}, {"type", "brunch"}});
    EXPECT_EQ(menu.storeId(), "r9");
    EXPECT_EQ(menu.typeWire(), std::optional<QString>("brunch"));
    EXPECT_EQ(menu.type(), MenuType::allDay);
    const Json written = menu.toJson();
    EXPECT_EQ(fieldOf(written, "store_id"), "r9");
    EXPECT_EQ(fieldOf(written, "type"), "brunch");
    EXPECT_FALSE(written.contains("restaurant_id"));

    EXPECT_EQ(RestaurantMenuModel::fromJson(
                  {{"id", "M1"}, {"name", "n"}, {"store_id", "s1"}, {"restaurant_id", "r9"}})
                  .storeId(),
              "s1");
    EXPECT_EQ(
        RestaurantMenuModel::fromJson({{"id", "M1"}, {"name", "n"}, {"type", "happy_hour"}}).type(),
        MenuType::happyHour);
    EXPECT_EQ(RestaurantMenuModel::fromJson({{"id", "M1"}, {"name", "n"}}).storeId(), "");

    const struct {
        Json extra;
        const char *menuId;
    } categories[] = {
        {Json::object(), ""},
        {{{"restaurant_id", "r9"}}, "r9"},
        {{{"menu_id", "M2"}, {"restaurant_id", "r9"}}, "M2"},
        {{{"menu_id", nullptr}, {"restaurant_id", "r9"}}, "r9"},
    };
    for (const auto &c : categories) {
        Json category = {{"id", "C1"}, {"name", "Soups"}};
        category.update(c.extra);
        EXPECT_EQ(MenuCategoryModel::fromJson(category).menuId(), c.menuId) << c.extra.dump();
    }
}

TEST(MenuRecordsJson, WriteEveryKeyInFieldOrderWithNulls)
{
    const RestaurantMenuModel menu = RestaurantMenuModel::fromJson({{"id", "M1"}, {"name", "n"}});
    const Json menuJson = menu.toJson();
    EXPECT_EQ(
        menuModelKeys(menuJson),
        (QStringList{"id", "name", "store_id", "description", "type", "is_active", "is_published",
                     "is_default", "available_start_time", "available_end_time", "available_days",
                     "valid_from", "valid_until", "categories", "availability", "sort_order",
                     "item_count", "created_at", "updated_at"}));
    for (const char *key : {"description", "type", "valid_from", "availability", "updated_at"})
        EXPECT_TRUE(fieldOf(menuJson, key).is_null()) << key;

    EXPECT_EQ(menuModelKeys(MenuCategoryModel::fromJson({{"id", "C"}, {"name", "n"}}).toJson()),
              (QStringList{"id", "name", "menu_id", "parent_id", "description", "image_url",
                           "is_active", "sort_order", "item_count", "availability", "items",
                           "created_at", "updated_at"}));
    EXPECT_EQ(menuModelKeys(MenuItemModel::fromJson(menuModelItem(Json::object())).toJson()),
              (QStringList{"id",
                           "name",
                           "category_id",
                           "category_ids",
                           "base_price",
                           "tax_category",
                           "cost_price",
                           "short_name",
                           "menu_id",
                           "description",
                           "sku",
                           "barcode",
                           "requires_kitchen",
                           "track_stock",
                           "allow_oversell",
                           "stock_quantity",
                           "image_url",
                           "image_urls",
                           "takeout_price",
                           "delivery_price",
                           "is_active",
                           "is_sold_out",
                           "primary_station_id",
                           "course_type",
                           "dietary_tags",
                           "allergens",
                           "tags",
                           "max_per_order",
                           "max_per_day",
                           "calories",
                           "modifier_group_ids",
                           "modifier_groups",
                           "prep_time_minutes",
                           "sort_order",
                           "created_at",
                           "updated_at"}));
    EXPECT_EQ(json::dump(menuModelFullGroup().toJson()),
              R"({"id":"G1","name":"Sides","store_id":"r9","description":"Pick two",)"
              R"("is_required":true,"min_selections":1,"free_selections":1,"max_selections":0,)"
              R"("allow_multiple":true,"modifiers":[)" +
                  json::dump(menuModelFullOption().toJson()) +
                  R"(],"sort_order":4,"created_at":"2026-03-01T09:30:00.250Z",)"
                  R"("updated_at":"2026-03-01T09:30:00.250Z"})");

    const Json item = menuModelFullItem().toJson();
    EXPECT_EQ(fieldOf(item, "course_type"), "soup");
    EXPECT_EQ(fieldOf(item, "primary_station_id"), "hot");
    EXPECT_EQ(fieldOf(item, "updated_at"), "2026-03-02T09:30:00.250Z");
    EXPECT_TRUE(
        MenuItemModel::fromJson(menuModelItem(Json::object())).toJson()["course_type"].is_null());
}

TEST(MenuRecordsJson, WritingThenReadingGivesAnEqualRecord)
{
    const struct {
        const char *what;
        std::function<testing::AssertionResult()> check;
    } cases[] = {
        {"full menu", [] { return menuModelReadsBack(menuModelFullMenu()); }},
        {"bare menu",
         [] {
             return menuModelReadsBack(RestaurantMenuModel::fromJson({{"id", "M"}, {"name", "n"}}));
         }},
        {"full category", [] { return menuModelReadsBack(menuModelFullCategory()); }},
        {"bare category",
         [] {
             return menuModelReadsBack(MenuCategoryModel::fromJson({{"id", "C"}, {"name", "n"}}));
         }},
        {"full item", [] { return menuModelReadsBack(menuModelFullItem()); }},
        {"bare item",
         [] { return menuModelReadsBack(MenuItemModel::fromJson(menuModelItem(Json::object()))); }},
        {"full group", [] { return menuModelReadsBack(menuModelFullGroup()); }},
        {"group of one",
         [] {
             return menuModelReadsBack(
                 ModifierGroupModel::fromJson(menuModelGroup({{"selection_type", "single"}})));
         }},
        {"full option", [] { return menuModelReadsBack(menuModelFullOption()); }},
        {"nested group",
         [] { return menuModelReadsBack(menuModelFullOption().nestedGroups()[0]); }},
        {"window", [] { return menuModelReadsBack(menuModelLunchWindow()); }},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.check()) << c.what;

    // The two item cases that do not come back unchanged: a missing address is taken from the
    // list, and empty addresses in the list are dropped.
    const MenuItemModel listOnly(MenuItemModel::Fields{
        .id = "I1", .name = "Soup", .imageUrl = "", .imageUrls = {"", "https://img/a.png"}});
    const MenuItemModel back = MenuItemModel::fromJson(listOnly.toJson());
    EXPECT_EQ(back.imageUrl(), std::nullopt);
    EXPECT_EQ(back.imageUrls(), QStringList{"https://img/a.png"});
    const MenuItemModel noAddress(
        MenuItemModel::Fields{.id = "I1", .name = "Soup", .imageUrls = {"https://img/a.png"}});
    EXPECT_EQ(MenuItemModel::fromJson(noAddress.toJson()).imageUrl(),
              std::optional<QString>("https://img/a.png"));
}

TEST(MenuItemModelJson, ReadsTheBackendsAlternativeShapes)
{
    const Json imageObject = {{"url", "https://img/b.png"}};
    const struct {
        const char *what;
        Json extra;
        const char *categoryId;
        QStringList categoryIds;
        std::optional<QString> imageUrl;
        QStringList imageUrls;
    } cases[] = {
        {"nothing", Json::object(), "", {}, std::nullopt, {}},
        {"single category and address",
         {{"category_id", "C1"}, {"image_url", "https://img/a.png"}},
         "C1",
         {"C1"},
         "https://img/a.png",
         {"https://img/a.png"}},
        {"explicit list wins over categories",
         {{"category_id", "C1"}, {"category_ids", {"C2", "C3"}}, {"categories", {"C9"}}},
         "C1",
         {"C2", "C3"},
         std::nullopt,
         {}},
        {"categories as object then text",
         {{"categories", {{{"id", "C4"}, {"name", "Soups"}}, "C5"}}},
         "C4",
         {"C4", "C5"},
         std::nullopt,
         {}},
        {"numeric ids in later categories become digits, odd entries skipped",
         {{"categories", {"C4", {{"id", 7}}, 3, {{"name", "x"}}}}},
         "C4",
         {"C4", "7"},
         std::nullopt,
         {}},
        {"first category of another kind gives no single id",
         {{"categories", {3, "C5"}}},
         "",
         {"C5"},
         std::nullopt,
         {}},
        {"empty category id is no list entry", {{"category_id", ""}}, "", {}, std::nullopt, {}},
        {"mixed addresses",
         {{"image_urls", {"https://img/a.png", "", imageObject, {{"url", 3}}, 5}}},
         "",
         {},
         "https://img/a.png",
         {"https://img/a.png", "https://img/b.png"}},
        {"empty address falls to the list's first object",
         {{"image_url", ""}, {"image_urls", {imageObject}}},
         "",
         {},
         "https://img/b.png",
         {"https://img/b.png"}},
        {"empty first entry gives no address even with later ones",
         {{"image_url", ""}, {"image_urls", {"", "https://img/c.png"}}},
         "",
         {},
         std::nullopt,
         {"https://img/c.png"}},
        // An object's text "url" counts even when empty; only empty text entries are skipped.
        {"object with an empty url leads the list",
         {{"image_urls", {{{"url", ""}}, "https://img/a.png"}}},
         "",
         {},
         "",
         {"", "https://img/a.png"}},
        {"list present but empty ignores the single address for the list",
         {{"image_url", "https://img/a.png"}, {"image_urls", Json::array()}},
         "",
         {},
         "https://img/a.png",
         {}},
    };
    for (const auto &c : cases) {
        const MenuItemModel item = MenuItemModel::fromJson(menuModelItem(c.extra));
        EXPECT_EQ(item.categoryId(), c.categoryId) << c.what;
        EXPECT_EQ(item.categoryIds(), c.categoryIds) << c.what;
        EXPECT_EQ(item.imageUrl(), c.imageUrl) << c.what;
        EXPECT_EQ(item.imageUrls(), c.imageUrls) << c.what;
    }
}

TEST(MenuItemModelJson, SoldOutAndAvailability)
{
    const struct {
        Json extra;
        bool soldOut;
        bool available;
    } cases[] = {
        {Json::object(), false, true},
        {{{"is_available", false}}, true, false},
        {{{"is_available", true}}, false, true},
        {{{"is_sold_out", "yes"}, {"is_available", true}}, false, true},
        {{{"is_sold_out", false}, {"is_available", false}}, false, true},
        {{{"is_sold_out", true}}, true, false},
        {{{"is_active", false}}, false, false},
        {{{"is_active", true}, {"is_sold_out", true}}, true, false},
        {{{"is_available", 0}}, false, true},
    };
    for (const auto &c : cases) {
        const MenuItemModel item = MenuItemModel::fromJson(menuModelItem(c.extra));
        EXPECT_EQ(item.isSoldOut(), c.soldOut) << c.extra.dump();
        EXPECT_EQ(item.isAvailable(), c.available) << c.extra.dump();
    }
    const Json written = MenuItemModel::fromJson(menuModelItem({{"is_available", false}})).toJson();
    EXPECT_EQ(fieldOf(written, "is_sold_out"), true);
    EXPECT_FALSE(written.contains("is_available"));
}

TEST(MenuItemModelJson, ReadsEmbeddedModifierGroupsAsRecords)
{
    const MenuItemModel embedded = MenuItemModel::fromJson(
        menuModelItem({{"modifier_groups",
                        {menuModelGroup({{"options", {menuModelOption(Json::object())}}}),
                         {{"id", "G2"}, {"name", "Sauces"}}}}}));
    EXPECT_EQ(embedded.modifierGroupIds(), (QStringList{"G1", "G2"}));
    ASSERT_EQ(embedded.modifierGroups().size(), 2);
    EXPECT_EQ(embedded.modifierGroups()[0].modifiers().size(), 1);
    EXPECT_EQ(embedded.modifierGroups()[1].name(), "Sauces");

    const MenuItemModel named = MenuItemModel::fromJson(menuModelItem(
        {{"modifier_group_ids", {"G7"}}, {"modifier_groups", {menuModelGroup(Json::object())}}}));
    EXPECT_EQ(named.modifierGroupIds(), QStringList{"G7"});
    EXPECT_EQ(named.modifierGroups().size(), 1);
}

TEST(ModifierGroupModelJson, ReadsSelectionRulesAndOptionKeys)
{
    const struct {
        const char *what;
        Json extra;
        std::int64_t maxSelections;
        bool allowMultiple;
    } cases[] = {
        {"defaults", Json::object(), 1, false},
        {"single caps a larger maximum",
         {{"selection_type", "single"}, {"max_selections", 5}},
         1,
         false},
        {"multiple without maximum", {{"selection_type", "multiple"}}, 1, true},
        {"null maximum is no limit", {{"max_selections", nullptr}}, 0, false},
        {"null type still decides",
         {{"selection_type", nullptr}, {"allow_multiple", true}},
         1,
         false},
        {"flag without type", {{"allow_multiple", true}, {"max_selections", 3.7}}, 3, true},
        {"multiple with null maximum",
         {{"selection_type", "multiple"}, {"max_selections", nullptr}},
         0,
         true},
        {"single with null maximum",
         {{"selection_type", "single"}, {"max_selections", nullptr}},
         1,
         false},
    };
    for (const auto &c : cases) {
        const ModifierGroupModel group = ModifierGroupModel::fromJson(menuModelGroup(c.extra));
        EXPECT_EQ(group.maxSelections(), c.maxSelections) << c.what;
        EXPECT_EQ(group.allowMultiple(), c.allowMultiple) << c.what;
    }
    const ModifierGroupModel unlimited =
        ModifierGroupModel::fromJson(menuModelGroup({{"max_selections", nullptr}}));
    EXPECT_EQ(unlimited.toJson()["max_selections"], 0);
    EXPECT_EQ(ModifierGroupModel::fromJson(unlimited.toJson()).maxSelections(), 0);

    const ModifierGroupModel both = ModifierGroupModel::fromJson(
        menuModelGroup({{"options", {menuModelOption({{"id", "A"}})}},
                        {"modifiers", {menuModelOption({{"id", "B"}})}},
                        {"restaurant_id", "r9"}}));
    ASSERT_EQ(both.modifiers().size(), 1);
    EXPECT_EQ(both.modifiers()[0].id(), "A");
    EXPECT_EQ(both.storeId(), "r9");
    const ModifierGroupModel fallback = ModifierGroupModel::fromJson(
        menuModelGroup({{"options", nullptr}, {"modifiers", {menuModelOption({{"id", "B"}})}}}));
    ASSERT_EQ(fallback.modifiers().size(), 1);
    EXPECT_EQ(fallback.modifiers()[0].id(), "B");

    // A nested group reads none of these alternatives.
    const NestedModifierGroupModel nested =
        NestedModifierGroupModel::fromJson({{"id", "N1"},
                                            {"name", "n"},
                                            {"selection_type", "multiple"},
                                            {"options", {menuModelOption(Json::object())}}});
    EXPECT_EQ(nested.maxSelections(), 1);
    EXPECT_TRUE(nested.modifiers().isEmpty());
}

TEST(ModifierGroupModel, OffersOnlyOptionsNotMarked86d)
{
    const ModifierGroupModel group = ModifierGroupModel::fromJson(
        menuModelGroup({{"options",
                         {menuModelOption({{"id", "A"}, {"is86d", true}}),
                          menuModelOption({{"id", "B"}, {"is_active", false}}),
                          menuModelOption({{"id", "C"}, {"is_available", false}}),
                          menuModelOption({{"id", "D"}})}}}));
    QStringList offered;
    for (const ModifierModel &option : group.availableModifiers())
        offered << option.id();
    EXPECT_EQ(offered, (QStringList{"B", "D"}));
    EXPECT_EQ(group.modifiers().size(), 4);

    const ModifierGroupModel allGone = ModifierGroupModel::fromJson(
        menuModelGroup({{"options", {menuModelOption({{"is86d", true}})}}}));
    EXPECT_TRUE(allGone.availableModifiers().isEmpty());
}

TEST(ModifierModelJson, ReadsThePriceFromText)
{
    EXPECT_EQ(ModifierModel::fromJson(menuModelOption({{"price_adjustment", "1.25"}})).price(),
              Money::fromCents(125));
    EXPECT_THROW(ModifierModel::fromJson(menuModelOption({{"price_adjustment", "abc"}})),
                 RecordFormatException);
}

TEST(MenuRecordsJson, RefuseWrongKindsInTheAlternativeReadings)
{
    const struct {
        const char *what;
        std::function<void()> read;
    } cases[] = {
        {"menu store a number",
         [] {
             RestaurantMenuModel::fromJson({{"id", "M"}, {"name", "n"}, {"store_id", 4}});
         }},
        {"menu restaurant a number",
         [] {
             RestaurantMenuModel::fromJson({{"id", "M"}, {"name", "n"}, {"restaurant_id", 4}});
         }},
        {"menu without id",
         [] {
             RestaurantMenuModel::fromJson({{"name", "n"}});
         }},
        {"menu category entry a text",
         [] {
             RestaurantMenuModel::fromJson({{"id", "M"}, {"name", "n"}, {"categories", {"C"}}});
         }},
        {"category restaurant a number",
         [] {
             MenuCategoryModel::fromJson({{"id", "C"}, {"name", "n"}, {"restaurant_id", 4}});
         }},
        {"category sort order a text",
         [] {
             MenuCategoryModel::fromJson({{"id", "C"}, {"name", "n"}, {"sort_order", "1"}});
         }},
        {"category name null",
         [] {
             MenuCategoryModel::fromJson({{"id", "C"}, {"name", nullptr}});
         }},
        {"item category a number",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"category_id", 4}}));
         }},
        {"item first category id a number",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"categories", {{{"id", 4}}}}}));
         }},
        {"item category ids with a number",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"category_ids", {"C1", 2}}}));
         }},
        {"item group ids with a number",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"modifier_group_ids", {1}}}));
         }},
        {"item embedded group without name",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"modifier_groups", {{{"id", "G"}}}}}));
         }},
        {"item groups an object",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"modifier_groups", Json::object()}}));
         }},
        {"item active a text",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"is_active", "yes"}}));
         }},
        {"item stock a text",
         [] {
             MenuItemModel::fromJson(menuModelItem({{"stock_quantity", "3"}}));
         }},
        {"group store a number",
         [] {
             ModifierGroupModel::fromJson(menuModelGroup({{"restaurant_id", 9}}));
         }},
        {"group options an object",
         [] {
             ModifierGroupModel::fromJson(menuModelGroup({{"options", Json::object()}}));
         }},
        {"group option entry a text",
         [] {
             ModifierGroupModel::fromJson(menuModelGroup({{"modifiers", {"O1"}}}));
         }},
        {"group maximum a text",
         [] {
             ModifierGroupModel::fromJson(menuModelGroup({{"max_selections", "2"}}));
         }},
        {"group multiple a text",
         [] {
             ModifierGroupModel::fromJson(menuModelGroup({{"allow_multiple", "yes"}}));
         }},
        {"group updated at not a date",
         [] {
             ModifierGroupModel::fromJson(menuModelGroup({{"updated_at", "later"}}));
         }},
        {"group not an object", [] { ModifierGroupModel::fromJson(Json::array()); }},
    };
    for (const auto &c : cases)
        EXPECT_THROW(c.read(), RecordFormatException) << c.what;
}

TEST(MenuModelJson, PricesOutsideTheShopsRangeFailTheRecord)
{
    const Json item{{"id", "I"}, {"name", "n"}};
    const auto withPrice = [&item](const char *key, const Json &price) {
        Json json = item;
        json[key] = price;
        return json;
    };
    EXPECT_EQ(MenuItemModel::fromJson(withPrice("base_price", 1e9)).priceCents(), 100'000'000'000);
    EXPECT_THROW(MenuItemModel::fromJson(withPrice("base_price", 1e9 + 0.01)),
                 RecordFormatException);
    EXPECT_THROW(MenuItemModel::fromJson(withPrice("base_price", -0.01)), RecordFormatException)
        << "a dish has no negative price";
    EXPECT_THROW(MenuItemModel::fromJson(withPrice("cost_price", -5)), RecordFormatException);
    EXPECT_THROW(MenuItemModel::fromJson(withPrice("delivery_price", 2e9)), RecordFormatException);
    // A modifier may take money off, within the same bounds.
    EXPECT_EQ(ModifierModel::fromJson(menuModelOption({{"price", -2.5}})).priceCents(), -250);
    EXPECT_THROW(ModifierModel::fromJson(menuModelOption({{"price", "-1000000000.5"}})),
                 RecordFormatException);
    // Written back as the real of the cents, byte for byte.
    EXPECT_EQ(
        MenuItemModel::fromJson(withPrice("base_price", 12.5)).toJson().at("base_price").dump(),
        "12.5");
}
