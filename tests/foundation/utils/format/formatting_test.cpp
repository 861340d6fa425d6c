#include "foundation/utils/format/formatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvra;

TEST(Formatting, MoneyAndAmountsRoundLikeTwoDecimalText)
{
    struct Case {
        double amount;
        qint64 cents;
        const char *text;
    };
    // Ties round away from zero on the value the double holds: 0.125 and 1.125 are exact,
    // 1.005, 1.115 and 2.675 sit just below the tie.
    const Case cases[] = {
        {1520.5, 152050, "1520.50"}, {0.125, 13, "0.13"},    {1.125, 113, "1.13"},
        {1.005, 100, "1.00"},        {1.115, 111, "1.11"},   {2.675, 267, "2.67"},
        {0.015, 1, "0.01"},          {-0.125, -13, "-0.13"}, {-5.0, -500, "-5.00"},
        {-0.001, 0, "0.00"},         {0.0, 0, "0.00"},       {1e6, 100000000, "1000000.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toCents(c.amount), c.cents) << c.amount;
        EXPECT_EQ(formatAmount(c.amount), QString::fromLatin1(c.text)) << c.amount;
    }
}

TEST(Formatting, WeightsHaveThreeDecimalsAndTheUnit)
{
    struct Case {
        double value;
        const char *unit;
        const char *text;
    };
    const Case cases[] = {
        {0.5, "kg", "0.500 kg"},          {1.2346, "lb", "1.235 lb"}, {2.0, "g", "2.000 g"},
        {-0.0004, "kg", "0.000 kg"},      {-1.5, "oz", "-1.500 oz"},  {3.25, "", "3.250"},
        {std::nan(""), "kg", "0.000 kg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatWeight(c.value, QString::fromLatin1(c.unit)), QString::fromLatin1(c.text))
            << c.value;
}

TEST(Formatting, MoneyCarriesTheCurrencyFirst)
{
    EXPECT_EQ(formatMoney(1520.5, QStringLiteral("MVR")), QStringLiteral("MVR 1520.50"));
    EXPECT_EQ(formatMoney(3, QStringLiteral("USD")), QStringLiteral("USD 3.00"));
    EXPECT_EQ(formatMoney(12.345, QString()), QStringLiteral("MVR 12.35"));
    EXPECT_EQ(formatMoney(-5, QStringLiteral("MVR")), QStringLiteral("MVR -5.00"));
    EXPECT_EQ(formatMoney(-0.004, QStringLiteral("MVR")), QStringLiteral("MVR 0.00"));
    EXPECT_EQ(formatMoneyCents(-7, QStringLiteral("USD")), QStringLiteral("USD -0.07"));
    EXPECT_EQ(formatMoneyCents(152050), QStringLiteral("MVR 1520.50"));
    EXPECT_EQ(formatAmountCents(std::numeric_limits<qint64>::min()),
              QStringLiteral("-92233720368547758.08"));
}

TEST(Formatting, WholeMoneyRoundsHalvesAwayFromZero)
{
    // The real and its cents give the same text.
    struct Case {
        double amount;
        qint64 cents;
        const char *currency;
        const char *text;
    };
    const Case cases[] = {
        {57.6, 5760, "MVR", "MVR 58"},     {57.4, 5740, "USD", "USD 57"},
        {2.5, 250, "MVR", "MVR 3"},        {2.49, 249, "MVR", "MVR 2"},
        {0.5, 50, "MVR", "MVR 1"},         {-2.5, -250, "MVR", "MVR -3"},
        {-2.49, -249, "MVR", "MVR -2"},    {-0.4, -40, "MVR", "MVR 0"},
        {12.0, 1200, "", "MVR 12"},        {1e6, 100000000, "MVR", "MVR 1000000"},
        {std::nan(""), 0, "MVR", "MVR 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(formatMoneyWhole(c.amount, QString::fromLatin1(c.currency)),
                  QString::fromLatin1(c.text));
        EXPECT_EQ(formatMoneyWholeCents(c.cents, QString::fromLatin1(c.currency)),
                  QString::fromLatin1(c.text));
    }
    EXPECT_EQ(formatMoneyWholeCents(std::numeric_limits<qint64>::min()),
              QStringLiteral("MVR -92233720368547758"));
}

TEST(Formatting, CentsEdges)
{
    EXPECT_EQ(toCents(std::nan("")), 0);
    EXPECT_EQ(toCents(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(toCents(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(toCents(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_DOUBLE_EQ(centsToDouble(152050), 1520.5);
    EXPECT_DOUBLE_EQ(centsToDouble(-13), -0.13);
}

TEST(Formatting, CheckedCentsSaturateAndTheRangeIsASaleOfAShop)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    struct Case {
        qint64 a, b, sum, difference;
    };
    const Case cases[] = {
        {150, -25, 125, 175},          {most, 1, most, most - 1},   {most, most, most, 0},
        {least, -1, least, least + 1}, {least, least, least, 0},    {-1, least, least, most},
        {0, least, least, most},       {1, least, least + 1, most},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(addCents(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(subtractCents(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }

    EXPECT_TRUE(isMoneyInRange(1e9));
    EXPECT_TRUE(isMoneyInRange(-1e9));
    EXPECT_FALSE(isMoneyInRange(1e9 + 0.01));
    EXPECT_FALSE(isMoneyInRange(1e300));
    EXPECT_FALSE(isMoneyInRange(std::nan("")));
    EXPECT_FALSE(isMoneyInRange(-std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(isCentsInRange(-100'000'000'000));
    EXPECT_FALSE(isCentsInRange(100'000'000'001));
}

TEST(Formatting, DatesInEnglishWithTwentyFourHourTimes)
{
    const QDateTime afternoon(QDate(2026, 12, 15), QTime(14, 5, 59));
    EXPECT_EQ(formatDate(QDate(2026, 12, 15)), QStringLiteral("15 Dec 2026"));
    EXPECT_EQ(formatDate(QDate(2026, 3, 5)), QStringLiteral("5 Mar 2026"));
    EXPECT_EQ(formatDateTime(afternoon), QStringLiteral("15 Dec 2026, 14:05"));
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2026, 1, 2), QTime(9, 0))),
              QStringLiteral("2 Jan 2026, 09:00"));
    EXPECT_EQ(formatTime(afternoon), QStringLiteral("14:05"));
    EXPECT_EQ(formatTime(QTime(0, 7)), QStringLiteral("00:07"));
    EXPECT_TRUE(formatDate(QDate()).isEmpty());
    EXPECT_TRUE(formatDateTime(QDateTime()).isEmpty());
    EXPECT_TRUE(formatTime(QTime()).isEmpty());
}

TEST(Formatting, RelativeDayCountsCalendarDaysNotHours)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(0, 30));
    struct Case {
        QDateTime moment;
        const char *text;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 15), QTime(0, 5)), "Today 00:05"},
        {QDateTime(QDate(2026, 12, 14), QTime(23, 55)), "Yesterday 23:55"},
        {QDateTime(QDate(2026, 12, 13), QTime(23, 59)), "2d ago"},
        {QDateTime(QDate(2026, 12, 9), QTime(8, 0)), "6d ago"},
        {QDateTime(QDate(2026, 12, 8), QTime(8, 0)), "8 Dec"},
        {QDateTime(QDate(2026, 12, 16), QTime(8, 0)), "16 Dec"},
        {QDateTime(QDate(2025, 3, 5), QTime(8, 0)), "5 Mar"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatRelativeDay(c.moment, now), QString::fromUtf8(c.text));
    EXPECT_EQ(formatRelativeDay(std::nullopt, now), QStringLiteral("\u2014"));
    // A UTC instant is told in local time.
    const QDateTime utc = QDateTime(QDate(2026, 12, 15), QTime(0, 5)).toUTC();
    EXPECT_EQ(formatRelativeDay(utc, now), QStringLiteral("Today 00:05"));
}

TEST(Formatting, TimeAgoTellsWholeUnitsAtTheirEdges)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0));
    struct Case {
        qint64 secondsBack;
        const char *compact;
        const char *words;
    };
    const Case cases[] = {
        {-30, "Just now", "Just now"},       {59, "Just now", "Just now"},
        {60, "1m ago", "1 minutes ago"},     {59 * 60 + 59, "59m ago", "59 minutes ago"},
        {90 * 60, "1h ago", "1 hours ago"},  {23 * 3600 + 3599, "23h ago", "23 hours ago"},
        {24 * 3600, "1d ago", "1 days ago"}, {25 * 3600, "1d ago", "1 days ago"},
        {50 * 3600, "2d ago", "2 days ago"},
    };
    for (const Case &c : cases) {
        const QDateTime moment = now.addSecs(-c.secondsBack);
        EXPECT_EQ(formatTimeAgo(moment, now), QString::fromUtf8(c.compact)) << c.secondsBack;
        EXPECT_EQ(formatTimeAgo(moment, now, ElapsedStyle::words), QString::fromUtf8(c.words))
            << c.secondsBack;
    }
    // The same instant in UTC reads the same.
    EXPECT_EQ(formatTimeAgo(now.addSecs(-90 * 60).toUTC(), now), QStringLiteral("1h ago"));
}

TEST(Formatting, SimpleCurrencyUsesTheShortSymbolOrTheCode)
{
    struct Case {
        qint64 cents;
        const char *code;
        QString text;
    };
    const Case cases[] = {
        {123450, "USD", QStringLiteral("$1,234.50")},
        {123450, "usd", QStringLiteral("$1,234.50")},
        {8000, "", QStringLiteral("$80.00")},
        {5, "EUR", QStringLiteral("\u20AC0.05")},
        {100000000, "GBP", QStringLiteral("\u00A31,000,000.00")},
        {99, "INR", QStringLiteral("\u20B90.99")},
        {1000, "CNY", QStringLiteral("\u00A510.00")},
        {123450, "MVR", QStringLiteral("MVR 1,234.50")},
        {-500, "USD", QStringLiteral("-$5.00")},
        {-123450, "MVR", QStringLiteral("-MVR 1,234.50")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatSimpleCurrencyCents(c.cents, QString::fromLatin1(c.code)), c.text)
            << c.cents << " " << c.code;
}

TEST(Formatting, AScaledFigureKeepsEveryDigitItHas)
{
    EXPECT_EQ(formatScaledDecimal(12'995'000, 6, 2), QStringLiteral("12.995"));
    EXPECT_EQ(formatScaledDecimal(12'500'000, 6, 2), QStringLiteral("12.50"));
    EXPECT_EQ(formatScaledDecimal(6'000'000, 6, 1), QStringLiteral("6.0"));
    EXPECT_EQ(formatScaledDecimal(1'234'500, 6), QStringLiteral("1.2345"));
    EXPECT_EQ(formatScaledDecimal(2'000'000, 6), QStringLiteral("2"));
    EXPECT_EQ(formatScaledDecimal(5, 6), QStringLiteral("0.000005"));
    EXPECT_EQ(formatScaledDecimal(-1'500, 3), QStringLiteral("-1.5"));
}
