// What the inventory hub checks and shows without its widgets: the quantity check at its
// bounds, the count's empty and spaces-only fields, the editor's start texts and bodies, the
// storage locations offered and the cards' texts.

#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {

TEST(RestaurantInventoryForms, TheQuantityCheckRefusesWhatIsNoFiniteNumberInItsBounds)
{
    const struct {
        QString text;
        std::optional<double> minimum;
        bool nonzero;
        bool refused;
    } cases[] = {
        {u"-2.5"_s, std::nullopt, true, false},
        {u" 3 "_s, std::nullopt, true, false},
        {u"0"_s, std::nullopt, true, true},
        {u"x"_s, std::nullopt, false, true},
        {QString(), std::nullopt, false, true},
        {u"inf"_s, std::nullopt, false, true},
        {u"nan"_s, std::nullopt, false, true},
        {u"1,5"_s, std::nullopt, false, true},
        {u"0.01"_s, 0.01, false, false},
        {u"0.001"_s, 0.01, false, true},
        {u"0.0001"_s, 0.0001, false, false},
        {u"0"_s, 0.0001, false, true},
        {u"0"_s, 0.0, false, false},
        {u"-1"_s, 0.0, false, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inventoryQuantityError(c.text, c.minimum, c.nonzero).has_value(), c.refused)
            << c.text.toStdString();
    EXPECT_EQ(inventoryQuantityError(u"x"_s, std::nullopt), u"Enter a valid quantity"_s);
    EXPECT_EQ(inventoryQuantityValue(u" -2.5 "_s), -2.5);
    EXPECT_EQ(inventoryRequiredError(u"   "_s), u"Required"_s);
    EXPECT_FALSE(inventoryRequiredError(u" a "_s));
}

TEST(RestaurantInventoryForms, ACountSendsItsFilledFieldsAndChecksSpaces)
{
    EXPECT_FALSE(inventoryCountError(QString()));
    EXPECT_TRUE(inventoryCountError(u"  "_s)) << "spaces alone are checked";
    EXPECT_TRUE(inventoryCountError(u"-1"_s));
    EXPECT_FALSE(inventoryCountError(u"0"_s));
    EXPECT_EQ(inventoryCountLines({{u"1"_s, QString()}, {u"2"_s, u" 4.5"_s}, {u"3"_s, u"0"_s}}),
              (QList<InventoryCountLine>{{u"2"_s, 4.5}, {u"3"_s, 0}}));
}

TEST(RestaurantInventoryForms, ACountIsReviewedAgainstTheStockHeldAtItsLocation)
{
    const auto ingredient = [](const char *id, const char *name) {
        return InventoryIngredient::fromJson(
            Json{{"id", id}, {"name", name}, {"storage_unit", "kg"}});
    };
    const auto stock = [](const char *id, double quantity, Json location) {
        Json row{{"ingredient_id", id}, {"quantity_on_hand", quantity}};
        if (!location.is_null())
            row["location"] = location;
        return InventoryStockRow::fromJson(row);
    };
    const QList<InventoryCountReviewLine> review = inventoryCountReview(
        {{u"1"_s, 3.5}, {u"2"_s, 0.1 + 0.2}, {u"3"_s, 4}, {u"9"_s, 1}},
        {ingredient("1", "Lemons"), ingredient("2", "Limes"), ingredient("3", "Mint")},
        {stock("1", 5, "bar"), stock("1", 2, "main"), stock("2", 0.3, Json()),
         stock("3", 6, "bar")},
        u"main"_s);
    ASSERT_EQ(review.size(), 4);
    const struct {
        const char *label;
        const char *expected;
        const char *counted;
        const char *variance;
    } rows[] = {
        {"Lemons (kg)", "2.00", "3.50", "+1.50"},
        // A row without a location stands at main; a difference too small to show is none.
        {"Limes (kg)", "0.30", "0.30", "0.00"},
        // Mint is held only at the bar: nothing to compare with here.
        {"Mint (kg)", "—", "4.00", "—"},
        {"9", "—", "1.00", "—"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(review[i].label, QString::fromUtf8(rows[i].label));
        EXPECT_EQ(review[i].expectedText(), QString::fromUtf8(rows[i].expected));
        EXPECT_EQ(review[i].countedText(), QString::fromUtf8(rows[i].counted));
        EXPECT_EQ(review[i].varianceText(), QString::fromUtf8(rows[i].variance));
    }
    InventoryCountReviewLine short_{u"x"_s, 2.0, 1.25};
    EXPECT_EQ(short_.varianceText(), u"-0.75"_s);
}

TEST(RestaurantInventoryForms, TheEditorStartsFromTheRecordOrItsDefaults)
{
    const InventoryEntityForm fresh = InventoryEntityForm::forIngredient(nullptr);
    EXPECT_EQ(fresh.title(), u"New Ingredient"_s);
    EXPECT_EQ(fresh.startTexts(), (QStringList{QString(), QString(), QString(), QString(), u"1"_s,
                                               u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_TRUE(fresh.startsActive());
    EXPECT_FALSE(fresh.existingId());

    const InventorySupplier inactive =
        InventorySupplier::fromJson(Json{{"id", 7}, {"name", "Reef"}, {"is_active", false}});
    const InventoryEntityForm edit = InventoryEntityForm::forSupplier(&inactive);
    EXPECT_EQ(edit.title(), u"Edit Supplier"_s);
    EXPECT_EQ(edit.existingId(), u"7"_s);
    EXPECT_FALSE(edit.startsActive());
    EXPECT_EQ(edit.startTexts().first(), u"Reef"_s);
    EXPECT_EQ(
        json::dump(edit.body(edit.startTexts(), false)),
        R"({"name":"Reef","contact_name":"","email":"","phone":"","address":"","payment_terms":"","notes":"","is_active":false})");
    QStringList mail = edit.startTexts();
    mail[2] = u"reef.mv"_s;
    EXPECT_EQ(edit.errors(mail).at(2), u"Enter a valid email"_s);
    mail[2] = QString();
    EXPECT_FALSE(edit.errors(mail).at(2)) << "an empty e-mail passes";
}

TEST(RestaurantInventoryForms, CardsAndLocationsReadAsTheHubShowsThem)
{
    const QList<InventoryStockRow> stock{
        InventoryStockRow::fromJson(Json{{"location", "bar"}, {"name", "Mint"}}),
        InventoryStockRow::fromJson(Json{{"name", "Rice"}}),
        InventoryStockRow::fromJson(Json{{"location", "cellar"}}),
        InventoryStockRow::fromJson(Json{{"location", "bar"}}),
    };
    EXPECT_EQ(inventoryLocationChoices(stock, u"main"_s),
              (QStringList{u"main"_s, u"bar"_s, u"cellar"_s}));
    EXPECT_EQ(inventoryLocationChoices({}, u"freezer"_s), (QStringList{u"main"_s, u"freezer"_s}));

    const InventoryStockRow row = InventoryStockRow::fromJson(Json{
        {"quantity_on_hand", 2}, {"quantity_available", "1.5"}, {"par_level", 20}, {"unit", "kg"}});
    EXPECT_EQ(inventoryStockSubtitle(row), u"2.00 kg - available 1.50 · par 20"_s);
    EXPECT_EQ(inventoryStockSubtitle(InventoryStockRow::fromJson(Json{{"unit", "l"}})),
              u"0.00 l - available 0.00"_s);
    EXPECT_TRUE(inventoryStockShown(stock.at(1), u"main"_s, u"ric"_s, false));
    EXPECT_FALSE(inventoryStockShown(stock.at(0), u"main"_s, QString(), false));

    EXPECT_EQ(inventoryIngredientDetails(InventoryIngredient::fromJson(
                  Json{{"storage_unit", "kg"}, {"cost_per_unit", 12.5}, {"is_active", false}})),
              u"Inactive - kg · 12.5"_s);
    EXPECT_FALSE(inventorySupplierDetails(
        InventorySupplier::fromJson(Json{{"name", "Reef"}, {"is_active", false}})))
        << "an inactive supplier without contact data shows no subtitle";
    EXPECT_EQ(inventoryWasteSubtitle(InventoryWasteEntry::fromJson(
                  Json{{"quantity", "0.5"}, {"unit", "kg"}, {"reason", "spoilage"}})),
              u"0.50 kg — spoilage"_s);
    EXPECT_EQ(inventorySearchText(u"  ToM "_s), u"tom"_s);
}

} // namespace kelvra
