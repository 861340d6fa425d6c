// The menu records' JSON: the option reader's alternative keys and its unavailable mark, the
// nested groups and time windows with their defaults, the writers' key order, and the readers
// refusing values of the wrong type.

#include "data/models/menu_printers.h"
#include "data/models/record_format_exception.h"
#include "data/models/restaurant/menu_model.h"

#include <gtest/gtest.h>

#include <functional>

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
        double price;
        std::int64_t sortOrder;
        bool is86d;
    } cases[] = {
        {Json::object(), 0, 0, false},
        {{{"price", 1.5}, {"sort_order", 2.9}}, 1.5, 2, false},
        {{{"price_adjustment", "2.25"}, {"price", 9}, {"position", 4}, {"sort_order", 1}},
         2.25,
         4,
         false},
        {{{"price_adjustment", nullptr},
          {"price", "-0.5"},
          {"position", nullptr},
          {"sort_order", 3}},
         -0.5,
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
        EXPECT_EQ(option.price(), c.price) << c.extra.dump();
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
                                                     .price = 2.5,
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
    EXPECT_EQ(item.price(), 4.0);
    EXPECT_EQ(item.takeoutPrice(), 3.5);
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
