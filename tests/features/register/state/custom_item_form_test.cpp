// The custom item form: what each field refuses on submit, and the line a good entry makes.

#include "features/register/state/custom_item_form.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

struct CustomItemFormCase {
    const char *title;
    const char *price;
    const char *quantity;
    const char *titleError;
    const char *priceError;
    const char *quantityError;
};

class CustomItemFormRefusal : public ::testing::TestWithParam<CustomItemFormCase> {};

} // namespace

TEST_P(CustomItemFormRefusal, ShowsTheMessageUnderEachFailingFieldAndAddsNothing)
{
    const CustomItemFormCase &c = GetParam();
    CustomItemForm form;
    form.title = QString::fromUtf8(c.title);
    form.price = QString::fromUtf8(c.price);
    form.quantity = QString::fromUtf8(c.quantity);

    EXPECT_FALSE(form.submit().has_value());
    EXPECT_EQ(form.titleError(), QString::fromUtf8(c.titleError));
    EXPECT_EQ(form.priceError(), QString::fromUtf8(c.priceError));
    EXPECT_EQ(form.quantityError(), QString::fromUtf8(c.quantityError));
    // The entries stay as typed for the cashier to correct.
    EXPECT_EQ(form.price, QString::fromUtf8(c.price));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CustomItemFormRefusal,
    ::testing::Values(CustomItemFormCase{"   ", "5", "1", "Title is required", "", ""},
                      CustomItemFormCase{"Fee", "0", "1", "", "Enter a valid price", ""},
                      CustomItemFormCase{"Fee", ".", "1", "", "Enter a valid price", ""},
                      CustomItemFormCase{"Fee", "1.2.3", "1", "", "Enter a valid price", ""},
                      CustomItemFormCase{"Fee", "", "1", "", "Enter a valid price", ""},
                      CustomItemFormCase{"Fee", "1e3", "1", "", "Enter a valid price", ""},
                      // A price the cart would round to the cent is refused, not rounded.
                      CustomItemFormCase{"Fee", "12.995", "1", "", "Use at most 2 decimals.", ""},
                      CustomItemFormCase{"Fee", "-2", "1", "", "Enter a valid price", ""},
                      CustomItemFormCase{"Fee", "5", "", "", "", "≥1"},
                      CustomItemFormCase{"Fee", "5", "0", "", "", "≥1"},
                      CustomItemFormCase{"Fee", "5", "-2", "", "", "≥1"},
                      CustomItemFormCase{"Fee", "1000000000.01", "1", "",
                                         "Enter a price up to 1000000000.00", ""},
                      CustomItemFormCase{"Fee", "5", "1000001", "", "", "≤1000000"},
                      CustomItemFormCase{"Fee", "5", "9223372036854775807", "", "", "≤1000000"},
                      CustomItemFormCase{"", "abc", "0", "Title is required", "Enter a valid price",
                                         "≥1"}));

TEST(CustomItemForm, AGoodEntryIsTrimmedWithTheSwitchesAsLeftAndClearsOldMessages)
{
    CustomItemForm form(QStringLiteral("USD"));
    EXPECT_EQ(form.pricePrefix(), QStringLiteral("USD "));
    EXPECT_EQ(form.quantity, QStringLiteral("1"));

    form.price = QStringLiteral("12.50");
    ASSERT_FALSE(form.submit());
    ASSERT_EQ(form.titleError(), QStringLiteral("Title is required"));

    form.title = QStringLiteral("  Alteration fee ");
    form.price = QStringLiteral(" 12.50 ");
    form.quantity = QStringLiteral(" 2 ");
    form.sku = QStringLiteral("  A1 ");
    form.note = QStringLiteral("   ");
    const std::optional<CustomItemEntry> entry = form.submit();
    ASSERT_TRUE(entry);
    EXPECT_TRUE(form.titleError().isEmpty());
    EXPECT_EQ(entry->title, QStringLiteral("Alteration fee"));
    EXPECT_EQ(entry->price.cents(), 1250);
    EXPECT_EQ(entry->quantity, 2);
    EXPECT_EQ(entry->sku, QStringLiteral("A1"));
    EXPECT_FALSE(entry->note.has_value());
    EXPECT_TRUE(entry->taxable);
    EXPECT_FALSE(entry->requiresShipping);
}

TEST(CustomItemForm, NoStoreCurrencyReadsAsTheDefaultCode)
{
    EXPECT_EQ(CustomItemForm().pricePrefix(), QStringLiteral("MVR "));
}
