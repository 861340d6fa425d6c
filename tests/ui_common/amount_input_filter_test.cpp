// The money filter of the till's amount fields: what survives typing and pasting.

#include "ui_common/amount_input_filter.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace kelvra;

TEST(AmountInputFilterTest, KeepsOnlyTheLeadingAmount)
{
    // What a paste keeps, and what typing the same keys one by one leaves (each key is judged
    // on the text it makes, so a refused key does not block the next).
    const struct {
        const char *entered;
        const char *pasted;
        const char *typed;
    } cases[] = {
        {"12.345", "12.34", "12.34"},
        {".5", "", "5"},
        {"-", "", ""},
        {"0", "0", "0"},
        {"12.", "12.", "12."},
        {"1.2.3", "1.2", "1.23"},
        {"7a8", "7", "78"},
        {"1,000", "1", "1000"},
        {"100.10", "100.10", "100.10"},
        {" 5", "", "5"},
        {"5 ", "5", "5"},
    };
    for (const auto &c : cases) {
        const QString entered = QString::fromLatin1(c.entered);
        EXPECT_EQ(AmountInputFilter::keptPart(entered), QString::fromLatin1(c.pasted)) << c.entered;
        QLineEdit pasted;
        applyAmountFilter(&pasted);
        pasted.insert(entered);
        EXPECT_EQ(pasted.text(), QString::fromLatin1(c.pasted)) << "pasted " << c.entered;
        QLineEdit typed;
        applyAmountFilter(&typed);
        QTest::keyClicks(&typed, entered);
        EXPECT_EQ(typed.text(), QString::fromLatin1(c.typed)) << "typed " << c.entered;
    }
    // Digits of other scripts are not amounts.
    EXPECT_EQ(AmountInputFilter::keptPart(QStringLiteral("\u0661\u0662")), QString());
}

TEST(AmountInputFilterTest, AnEditInTheMiddleDropsWhatNoLongerFits)
{
    QLineEdit field;
    applyAmountFilter(&field);
    QTest::keyClicks(&field, QStringLiteral("12.34"));
    field.setCursorPosition(1);
    QTest::keyClicks(&field, QStringLiteral("."));
    EXPECT_EQ(field.text(), QStringLiteral("1.2"));
    field.setText(QStringLiteral("99.999"));
    EXPECT_EQ(field.text(), QStringLiteral("99.99"));
}
