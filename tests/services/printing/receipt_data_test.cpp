#include "services/printing/receipt_data.h"
#include "services/printing/receipt_formatters.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(ReceiptItemTest, DisplayNameLeavesOutAMissingOrDefaultVariant)
{
    const ReceiptItem plain({.title = QStringLiteral("Tea")});
    EXPECT_EQ(plain.displayName(), "Tea");
    EXPECT_EQ(plain.copyWith({.variantTitle = QString()}).displayName(), "Tea");
    EXPECT_EQ(plain.copyWith({.variantTitle = QStringLiteral("Default Title")}).displayName(),
              "Tea");
    EXPECT_EQ(plain.copyWith({.variantTitle = QStringLiteral("Large")}).displayName(),
              "Tea - Large");
}

TEST(ReceiptItemTest, QuantityShowsThreeDecimalsOnlyWhenFractional)
{
    const std::pair<double, const char *> cases[] = {
        {1.25, "1.250"}, {2.0, "2"}, {2.5, "2.500"}, {0.0, "0"}, {12.0, "12"}, {0.0004, "0.000"}};
    for (const auto &[quantity, shown] : cases)
        EXPECT_EQ(ReceiptItem({.quantity = quantity}).quantityDisplay(), shown) << quantity;
}

TEST(ReceiptFormattersTest, NumbersUseTheStoreSeparatorsAndTheAmountsSign)
{
    const ReceiptSettingsModel defaults;
    const ReceiptSettingsModel spaced = defaults.copyWith(
        {.decimalSeparator = QStringLiteral(","), .thousandSeparator = QStringLiteral(" ")});
    const ReceiptSettingsModel ungrouped = spaced.copyWith({.thousandSeparator = QString()});
    const struct {
        const ReceiptSettingsModel &settings;
        double amount;
        const char *text;
    } cases[] = {
        {defaults, 1234567.5, "1,234,567.50"}, {defaults, -3, "-3.00"},
        {defaults, -0.001, "-0.00"},           {defaults, 0.125, "0.13"},
        {defaults, 999.999, "1,000.00"},       {defaults, 100, "100.00"},
        {defaults, -1234, "-1,234.00"},        {spaced, 1234.5, "1 234,50"},
        {ungrouped, 1234.5, "1234,50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReceiptFormatters::number(c.settings, c.amount), c.text) << c.amount;
}

TEST(ReceiptFormattersTest, CurrencyCodeGoesAfterOnlyWhenTheStoreSaysAfter)
{
    const ReceiptSettingsModel defaults;
    EXPECT_EQ(ReceiptFormatters::currency(
                  QStringLiteral("MVR"),
                  defaults.copyWith({.currencyPosition = QStringLiteral("after")}), 12),
              "12.00 MVR");
    for (const char *position : {"before", "After", "left"})
        EXPECT_EQ(ReceiptFormatters::currency(
                      QStringLiteral("MVR"),
                      defaults.copyWith({.currencyPosition = QString::fromUtf8(position)}), 12),
                  "MVR 12.00")
            << position;
    EXPECT_EQ(ReceiptFormatters::currency(QStringLiteral("USD"), defaults, -1500), "USD -1,500.00");
}

TEST(ReceiptFormattersTest, DatePatternReplacesTheTwelveLettersAndCopiesTheRest)
{
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    };
    const struct {
        QDateTime date;
        const char *pattern;
        const char *text;
    } cases[] = {
        {at(2024, 3, 5, 14, 7, 0), "Y-m-d H:i", "2024-03-05 14:07"},
        {at(2025, 1, 1, 0, 5, 0), "d/m/y h:i A", "01/01/25 12:05 AM"},
        {at(2025, 1, 1, 0, 5, 0), "D, j M", "D, 1 M"},
        {at(2025, 7, 9, 12, 30, 9), "n/j h:i:s a", "7/9 12:30:09 pm"},
        {at(2025, 7, 9, 23, 0, 0), "h A", "11 PM"},
        {at(2025, 7, 9, 23, 0, 0), "\\Y \\d", "\\2025 \\09"},
        {at(987, 7, 9, 23, 0, 0), "Y y", "0987 87"},
        {at(2025, 7, 9, 23, 0, 0), "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            ReceiptFormatters::dateTime(c.date, ReceiptSettingsModel().copyWith(
                                                    {.dateFormat = QString::fromUtf8(c.pattern)})),
            c.text)
            << c.pattern;
}
