// The phone numbering table and the sign-in phone check.

#include "ui_common/phone/phone_country.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(PhoneCountry, TableHoldsTheMaldivesAndSharedCodesStartWithTheirMainCountry)
{
    const PhoneCountry &maldives = defaultPhoneCountry();
    EXPECT_EQ(maldives.isoCode, QStringLiteral("MV"));
    EXPECT_EQ(maldives.callingCode, QStringLiteral("960"));
    EXPECT_EQ(maldives.name, QStringLiteral("Maldives"));
    EXPECT_EQ(maldives.flag, QString::fromUtf8("\xF0\x9F\x87\xB2\xF0\x9F\x87\xBB"));
    EXPECT_EQ(maldives.minLength, 7);
    EXPECT_EQ(maldives.maxLength, 10);

    const QList<PhoneCountry> &table = phoneCountries();
    EXPECT_GT(table.size(), 200);
    qsizetype us = -1;
    qsizetype ca = -1;
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i].isoCode == u"US")
            us = i;
        if (table[i].isoCode == u"CA")
            ca = i;
        EXPECT_LE(table[i].minLength, table[i].maxLength) << table[i].isoCode.toStdString();
    }
    ASSERT_GE(us, 0);
    EXPECT_EQ(us, 0) << "+1 sorts first and the US is its main country";
    EXPECT_GT(ca, us);
    EXPECT_FALSE(phoneCountryByIso(QStringLiteral("XX")));
}

TEST(PhoneCountry, CheckWantsDigitsAKnownCodeAndALengthWithinBounds)
{
    struct Case {
        const char *full;
        const char *national;
        bool valid;
    };
    const Case cases[] = {
        {"+9607771234", "7771234", true},
        {"+9607771234567", "7771234567", true},
        {"+960777123", "777123", false},           // shorter than 7
        {"+96077712345678", "77712345678", false}, // longer than 10
        {"+960777 1234", "777 1234", false},
        {"+960777-1234", "777-1234", false},
        {"+960777a234", "777a234", false},
        {"+0001234567", "1234567", false}, // no country has this code
        {"+447400123456", "7400123456", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isValidPhoneNumber(QString::fromUtf8(c.full), QString::fromUtf8(c.national)),
                  c.valid)
            << c.full;
    }
}
