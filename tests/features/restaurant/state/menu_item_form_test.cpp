// The item editor's rules without widgets: the start values of a new and an existing item,
// the category preselection rule, chips and the placement line over the holder's lists, the
// price and cost checks, the whole-number checks, the margin line, the typing rules, the Active
// coupling, and what Save passes for a creation and for an update.

#include "features/restaurant/menu/state/menu_item_form.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

MenuAdminState menuItemFormState()
{
    MenuAdminState state;
    state.menus = {RestaurantMenuModel::fromJson(Json{{"id", "M1"}, {"name", "Lunch"}}),
                   RestaurantMenuModel::fromJson(Json{{"id", "M2"}, {"name", "Bar"}})};
    const auto category = [](const char *id, const char *name, const char *menuId) {
        return MenuCategoryModel::fromJson(Json{{"id", id}, {"name", name}, {"menu_id", menuId}});
    };
    state.categories = {category("C1", "Mains", "M1"), category("C2", "Drinks", "M2"),
                        category("C3", "Loose", ""), category("C4", "Lost", "M9"),
                        category("C5", "Sides", "M1")};
    return state;
}

MenuItemModel menuItemFormItem(Json extra)
{
    Json json{{"id", "I1"}, {"name", "Pasta"}, {"base_price", 12.5}};
    json.update(extra);
    return MenuItemModel::fromJson(json);
}

} // namespace

TEST(MenuItemForm, ANewItemStartsFromTheDefaultsAndSendsNoEmptyList)
{
    MenuItemForm form(std::nullopt, menuItemFormState(), u"MVR"_s);
    EXPECT_EQ(form.title(), u"New Item"_s);
    EXPECT_EQ(form.saveLabel(), u"Create"_s);
    EXPECT_EQ(form.doneMessage(), u"Item created"_s);
    EXPECT_EQ(form.stockSubtitle(), u"Starts at zero. Adjust stock after creating the item."_s);
    form.name = u" Soup "_s;
    form.priceText = u"8"_s;
    form.description = u"  "_s;
    form.allergensText = u" , ,"_s;
    ASSERT_TRUE(form.isValid());
    const MenuItemWriteFields fields = form.fields();
    EXPECT_EQ(fields.name, u"Soup"_s);
    EXPECT_EQ(fields.price, Money::fromCents(800));
    EXPECT_EQ(fields.taxCategory, u"standard"_s);
    EXPECT_TRUE(fields.requiresKitchen);
    EXPECT_TRUE(fields.isActive);
    EXPECT_TRUE(fields.isAvailable);
    EXPECT_FALSE(fields.trackStock);
    EXPECT_FALSE(fields.allowOversell);
    EXPECT_EQ(fields.description, std::nullopt);
    EXPECT_EQ(fields.costPrice, std::nullopt);
    EXPECT_EQ(fields.prepTimeMinutes, std::nullopt);
    EXPECT_EQ(fields.categoryIds, std::nullopt);
    EXPECT_EQ(fields.allergens, std::nullopt);
    EXPECT_EQ(fields.dietaryTags, std::nullopt);
    EXPECT_EQ(fields.tags, std::nullopt);
    EXPECT_EQ(fields.imageUrls, std::nullopt);
}

TEST(MenuItemForm, AnEditStartsFromTheItemAndSendsEveryList)
{
    MenuItemForm form(menuItemFormItem(Json{{"cost_price", 4},
                                            {"category_ids", Json::array({"C2", "C9"})},
                                            {"allergens", Json::array({"gluten", "dairy"})},
                                            {"dietary_tags", Json::array({"vegan", "paleo"})},
                                            {"image_urls", Json::array({"https://a/1.png"})},
                                            {"tax_category", "alcohol"},
                                            {"stock_quantity", 7},
                                            {"is_sold_out", true},
                                            {"prep_time_minutes", 15},
                                            {"sku", "P-1"}}),
                      menuItemFormState(), QString());
    EXPECT_EQ(form.title(), u"Edit Pasta"_s);
    EXPECT_EQ(form.priceText, u"12.50"_s);
    EXPECT_EQ(form.costText, u"4.00"_s);
    EXPECT_EQ(form.taxCategory, u"alcohol"_s);
    EXPECT_EQ(form.allergensText, u"gluten, dairy"_s);
    EXPECT_EQ(form.prepTimeText, u"15"_s);
    EXPECT_TRUE(form.isActive());
    EXPECT_FALSE(form.isAvailable) << "sold out: not available for ordering";
    EXPECT_EQ(form.stockSubtitle(),
              u"Current count: 7. Use Adjust stock to receive or count items."_s);
    EXPECT_EQ(form.selectedCategoryIds(), (QStringList{u"C2"_s, u"C9"_s}));
    EXPECT_EQ(form.placementSummary(), (MenuItemPlacementSummary{u"Appears on: Bar"_s, true}))
        << "an unknown category stays selected and adds nothing";

    form.setCategory(u"C2"_s, false);
    form.setCategory(u"C9"_s, false);
    form.setDietaryTag(u"vegan"_s, false);
    form.allergensText.clear();
    form.costText.clear();
    form.prepTimeText.clear();
    form.sku = u" "_s;
    const MenuItemWriteFields fields = form.fields();
    EXPECT_EQ(fields.categoryIds, QStringList()) << "an emptied list is sent as []";
    EXPECT_EQ(fields.allergens, QStringList());
    EXPECT_EQ(fields.tags, QStringList());
    EXPECT_EQ(fields.dietaryTags, QStringList{u"paleo"_s}) << "a tag of no chip is kept";
    EXPECT_EQ(fields.imageUrls, QStringList{u"https://a/1.png"_s}) << "photos go back unchanged";
    EXPECT_EQ(fields.costPrice, std::nullopt);
    EXPECT_EQ(fields.prepTimeMinutes, std::nullopt);
    EXPECT_EQ(fields.sku, std::nullopt);
    EXPECT_EQ(fields.taxCategory, u"alcohol"_s);
}

TEST(MenuItemForm, CategoriesArePreselectedByTheItemsCategoriesRule)
{
    struct Case {
        Json extra;
        QStringList selected;
    };
    const Case cases[] = {
        {Json{{"category_ids", Json::array({"C5", "C1", "C5"})}, {"category_id", "C2"}},
         {u"C5"_s, u"C1"_s}},
        {Json{{"category_ids", Json::array()}, {"category_id", "C2"}}, {u"C2"_s}},
        {Json{{"category_id", ""}}, {}},
    };
    for (const Case &c : cases) {
        const MenuItemForm form(menuItemFormItem(c.extra), menuItemFormState(), QString());
        EXPECT_EQ(form.selectedCategoryIds(), c.selected) << c.extra.dump();
    }
}

TEST(MenuItemForm, ChipsAndThePlacementLine)
{
    MenuItemForm form(std::nullopt, menuItemFormState(), QString());
    ASSERT_TRUE(form.hasCategories());
    QStringList labels;
    for (const MenuItemChoice &chip : form.categoryChips())
        labels.append(chip.label);
    EXPECT_EQ(labels, (QStringList{u"Mains · Lunch"_s, u"Drinks · Bar"_s, u"Loose"_s, u"Lost"_s,
                                   u"Sides · Lunch"_s}));

    EXPECT_EQ(form.placementSummary(),
              (MenuItemPlacementSummary{u"No category — item won't appear on any menu"_s, false}));
    form.setCategory(u"C3"_s, true);
    form.setCategory(u"C4"_s, true);
    EXPECT_EQ(
        form.placementSummary(),
        (MenuItemPlacementSummary{u"Selected categories aren't linked to any menu"_s, false}));
    form.setCategory(u"C5"_s, true);
    form.setCategory(u"C2"_s, true);
    form.setCategory(u"C1"_s, true);
    EXPECT_EQ(form.parentMenusFor(form.selectedCategoryIds()), (QStringList{u"Bar"_s, u"Lunch"_s}))
        << "each menu once, sorted";
    EXPECT_EQ(form.placementSummary(),
              (MenuItemPlacementSummary{u"Appears on: Bar, Lunch"_s, true}));

    const MenuItemForm empty(std::nullopt, MenuAdminState(), QString());
    EXPECT_FALSE(empty.hasCategories());
}

TEST(MenuItemForm, PriceAndCostChecksAndTheMargin)
{
    const std::pair<QString, std::optional<QString>> prices[] = {
        {u"."_s, u"Enter a valid price"_s},
        {u""_s, u"Enter a valid price"_s},
        {u"1.2.3"_s, u"Enter a valid price"_s},
        {u"-1"_s, u"Price cannot be negative"_s},
        {u" 12. "_s, std::nullopt},
        {u".5"_s, std::nullopt},
        {u"0"_s, std::nullopt},
        {u"1000000000"_s, std::nullopt},
        {u"1000000000.01"_s, u"Enter a valid price"_s},
    };
    for (const auto &[text, message] : prices)
        EXPECT_EQ(MenuItemForm::priceError(text), message) << text.toStdString();
    const std::pair<QString, std::optional<QString>> costs[] = {
        {u""_s, std::nullopt},        {u"  "_s, std::nullopt},   {u"."_s, u"Invalid cost"_s},
        {u"-2"_s, u"Invalid cost"_s}, {u"3.25"_s, std::nullopt},
    };
    for (const auto &[text, message] : costs)
        EXPECT_EQ(MenuItemForm::costError(text), message) << text.toStdString();

    MenuItemForm form(std::nullopt, MenuAdminState(), QString());
    const std::tuple<QString, QString, std::optional<QString>> margins[] = {
        {u"10"_s, u"12"_s, u"Margin: -20.0%"_s},
        {u"20"_s, u"5"_s, u"Margin: 75.0%"_s},
        {u"3"_s, u"1"_s, u"Margin: 66.7%"_s},
        {u"10"_s, u"10"_s, u"Margin: 0.0%"_s},
        {u"0"_s, u"5"_s, std::nullopt},
        {u"10"_s, u""_s, std::nullopt},
        {u"."_s, u"1"_s, std::nullopt},
        // Below half a cent a price is no cent at all: no margin of it.
        {u"0.004"_s, u"0"_s, std::nullopt},
        {u"0.005"_s, u"0"_s, u"Margin: 100.0%"_s},
    };
    for (const auto &[price, cost, text] : margins) {
        form.priceText = price;
        form.costText = cost;
        EXPECT_EQ(form.marginText(), text) << price.toStdString() << " / " << cost.toStdString();
    }
    form.priceText = u"10"_s;
    form.costText = u"12"_s;
    EXPECT_LT(*form.margin(), 0);
}

TEST(MenuItemForm, ATypedPricePastTheCentRoundsOnItsDigitsAsTyped)
{
    // 2.675 and 1.005 lie just below their halves as doubles; the digits typed do not.
    const struct {
        const char *price;
        const char *cost;
        qint64 priceCents;
        qint64 costCents;
    } cases[] = {
        {"2.675", "1.005", 268, 101},
        {"0.125", "0.0049", 13, 0},
        {" 12.5 ", "3.994", 1250, 399},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        MenuItemForm form(std::nullopt, MenuAdminState(), QString());
        form.name = u"Soup"_s;
        form.priceText = QString::fromLatin1(c.price);
        form.costText = QString::fromLatin1(c.cost);
        ASSERT_TRUE(form.isValid());
        const MenuItemWriteFields fields = form.fields();
        EXPECT_EQ(fields.price, Money::fromCents(c.priceCents));
        EXPECT_EQ(fields.costPrice, Money::fromCents(c.costCents));
    }
}

TEST(MenuItemForm, TypingRulesAndTheActiveCoupling)
{
    const std::pair<QString, bool> money[] = {
        {u""_s, true},    {u"12.50"_s, true}, {u"."_s, true},   {u"1.2."_s, false},
        {u"1a"_s, false}, {u"-1"_s, false},   {u"1,5"_s, false}};
    for (const auto &[text, allowed] : money)
        EXPECT_EQ(MenuItemForm::moneyTextAllowed(text), allowed) << text.toStdString();
    EXPECT_TRUE(MenuItemForm::wholeTextAllowed(u"015"_s));
    EXPECT_FALSE(MenuItemForm::wholeTextAllowed(u"1.5"_s));

    MenuItemForm form(std::nullopt, MenuAdminState(), QString());
    form.setActive(false);
    EXPECT_FALSE(form.isAvailable);
    form.setActive(true);
    EXPECT_FALSE(form.isAvailable) << "turning Active on again leaves the item unavailable";

    form.name = u"Soup"_s;
    form.priceText = u"8"_s;
    form.maxPerDayText = u"99999999999"_s;
    form.caloriesText = u" 450 "_s;
    EXPECT_EQ(MenuItemForm::wholeError(form.maxPerDayText), u"Enter 2147483647 or less."_s);
    EXPECT_FALSE(form.isValid()) << "too large for the request: refused, not left out";
    form.maxPerDayText = u"2147483647"_s;
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(form.fields().maxPerDay, 2147483647);
    EXPECT_EQ(form.fields().calories, 450);
}

TEST(MenuItemForm, AWholeNumberPastAnIntIsRefusedOnEachOfItsFields)
{
    const std::pair<QString, std::optional<QString>> typed[] = {
        {u""_s, std::nullopt},
        {u" 15 "_s, std::nullopt},
        {u"0"_s, std::nullopt},
        {u"2147483647"_s, std::nullopt},
        {u"2147483648"_s, u"Enter 2147483647 or less."_s},
        {u"99999999999999999999"_s, u"Enter 2147483647 or less."_s},
        {u"1.5"_s, u"Enter a whole number."_s},
        {u"-3"_s, u"Enter 0 or more."_s},
        {u"abc"_s, u"Enter a number."_s},
    };
    for (const auto &[text, message] : typed)
        EXPECT_EQ(MenuItemForm::wholeError(text), message) << text.toStdString();

    for (QString MenuItemForm::*field :
         {&MenuItemForm::prepTimeText, &MenuItemForm::maxPerOrderText, &MenuItemForm::maxPerDayText,
          &MenuItemForm::caloriesText}) {
        MenuItemForm form(std::nullopt, MenuAdminState(), QString());
        form.name = u"Soup"_s;
        form.priceText = u"8"_s;
        form.*field = u"2147483648"_s;
        EXPECT_FALSE(form.isValid()) << (form.*field).toStdString();
        form.*field = u"2147483647"_s;
        EXPECT_TRUE(form.isValid());
    }
}

TEST(MenuItemForm, CurrencyPrefixAndTheHoldersCopy)
{
    EXPECT_EQ(MenuItemForm::currencyPrefixOf(std::nullopt), QString());
    EXPECT_EQ(MenuItemForm::currencyPrefixOf(StoreModel({.id = u"1"_s, .currency = u"MVR"_s})),
              u"MVR"_s);
    EXPECT_EQ(MenuItemForm::currencyPrefixOf(
                  StoreModel({.id = u"1"_s, .currency = u"MVR"_s, .currencySymbol = u"Rf"_s})),
              u"Rf"_s);

    MenuAdminState state;
    state.items = {menuItemFormItem(Json{{"description", "From the server"}})};
    const MenuItemModel stale = menuItemFormItem(Json{{"description", "Typed"}});
    EXPECT_EQ(MenuItemForm::current(state, stale).description(), u"From the server"_s);
}
