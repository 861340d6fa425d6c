#include "data/models/money.h"

#include "foundation/utils/json.h"
#include "support/record_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvra;

TEST(Money, FromARealRoundsOnceAsToCentsDoes)
{
    struct Case {
        double amount;
        qint64 cents;
        const char *text;
    };
    // Ties away from zero on the value the double holds: 0.125 and 12.345 decide on the digit
    // Qt shows; 1.005 and 2.675 sit just below their tie, 0.1 + 0.2 just above 0.3.
    const Case cases[] = {
        {12.5, 1250, "MVR 12.50"},
        {0.125, 13, "MVR 0.13"},
        {-0.125, -13, "MVR -0.13"},
        {12.345, 1235, "MVR 12.35"},
        {1.005, 100, "MVR 1.00"},
        {2.675, 267, "MVR 2.67"},
        {0.1 + 0.2, 30, "MVR 0.30"},
        {0.3 - 0.1, 20, "MVR 0.20"},
        {1.1 * 3, 330, "MVR 3.30"},
        {-5.0, -500, "MVR -5.00"},
        {-0.004, 0, "MVR 0.00"},
        {0.0, 0, "MVR 0.00"},
        {kMaxMoneyAmount, kMaxMoneyCents, "MVR 1000000000.00"},
        {std::nan(""), 0, "MVR 0.00"},
        {std::numeric_limits<double>::infinity(), 0, "MVR 0.00"},
    };
    for (const Case &c : cases) {
        const Money money = Money::fromReal(c.amount);
        EXPECT_EQ(money.cents(), c.cents) << c.amount;
        EXPECT_EQ(money.cents(), toCents(c.amount)) << c.amount;
        EXPECT_EQ(money.toText(), QString::fromLatin1(c.text)) << c.amount;
        EXPECT_EQ(money.amountText(), formatAmount(c.amount)) << c.amount;
    }
}

TEST(Money, TheRealAtTheJsonEdgeHasTodaysBytes)
{
    // The payload writers used to send centsToDouble(toCents(x)); the real of the Money made
    // from x must dump to the same text, "12.0" for whole amounts included.
    const double amounts[] = {12, 12.5, 0.1 + 0.2, 1.005, -7.125, 0, 999999.99, 1e9};
    for (const double amount : amounts) {
        const Money money = Money::fromReal(amount, QStringLiteral("USD"));
        EXPECT_EQ(json::dump(Json(money.toReal())),
                  json::dump(Json(centsToDouble(toCents(amount)))))
            << amount;
    }
    EXPECT_EQ(json::dump(Json(Money::fromCents(1200).toReal())), QByteArray("12.0"));
    EXPECT_EQ(json::dump(Json(Money::fromReal(0.1 + 0.2).toReal())), QByteArray("0.3"));
}

TEST(Money, ArithmeticStaysInCentsAndSaturatesAtTheEdges)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    struct Case {
        qint64 a, b, sum, difference;
    };
    const Case cases[] = {
        {1050, 250, 1300, 800},        {-500, 125, -375, -625},  {most, 1, most, most - 1},
        {least, -1, least, least + 1}, {-1, least, least, most}, {0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const Money a = Money::fromCents(c.a, QStringLiteral("USD"));
        const Money b = Money::fromCents(c.b, QStringLiteral("USD"));
        EXPECT_EQ((a + b).cents(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((a - b).cents(), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ((a + b).currency(), QStringLiteral("USD"));
        Money running = a;
        running += b;
        EXPECT_EQ(running, a + b);
        running -= b;
        EXPECT_EQ(running, (a + b) - b);
    }

    // Ten cents added ten times is a real dollar, not 0.9999999.
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromReal(0.1);
    EXPECT_EQ(total, Money::fromCents(100));

    struct Scale {
        qint64 cents, quantity, product;
    };
    const Scale scales[] = {
        {1250, 3, 3750},         {1250, -2, -2500}, {-333, 3, -999},   {1250, 0, 0},
        {most / 2 + 1, 2, most}, {most, -2, least}, {least, -1, most}, {least, 2, least},
    };
    for (const Scale &s : scales) {
        EXPECT_EQ((Money::fromCents(s.cents) * s.quantity).cents(), s.product)
            << s.cents << " * " << s.quantity;
        EXPECT_EQ((s.quantity * Money::fromCents(s.cents)).cents(), s.product);
    }

    EXPECT_EQ((-Money::fromCents(1250, QStringLiteral("USD"))),
              Money::fromCents(-1250, QStringLiteral("USD")));
    EXPECT_EQ((-Money::fromCents(least)).cents(), most);
    EXPECT_EQ((-Money()).toText(), QStringLiteral("MVR 0.00"));
}

TEST(Money, TheShopsBoundsSurviveArithmetic)
{
    const Money most = Money::fromCents(kMaxMoneyCents);
    EXPECT_TRUE(most.isInRange());
    EXPECT_TRUE((-most).isInRange());
    EXPECT_FALSE((most + Money::fromCents(1)).isInRange());
    EXPECT_FALSE((most * 2).isInRange());
    EXPECT_FALSE(Money::fromReal(kMaxMoneyAmount + 0.01).isInRange());
    EXPECT_FALSE(Money::fromReal(1e300).isInRange());
    // A sum that went out of range does not come back by wrapping around.
    const Money huge = Money::fromCents(std::numeric_limits<qint64>::max());
    EXPECT_FALSE((huge + huge + huge).isInRange());
    EXPECT_FALSE((huge * 1000 - most).isInRange());
}

TEST(Money, ComparesInOneCurrencyAndRefusesToMixTwo)
{
    const Money small = Money::fromReal(12.5, QStringLiteral("USD"));
    const Money large = Money::fromReal(12.51, QStringLiteral("USD"));
    EXPECT_LT(small, large);
    EXPECT_GT(large, small);
    EXPECT_LE(small, Money::fromCents(1250, QStringLiteral("USD")));
    EXPECT_EQ(small, Money::fromCents(1250, QStringLiteral("USD")));
    EXPECT_TRUE(Money::fromReal(-0.004).isZero());
    EXPECT_TRUE(Money::fromReal(-0.005).isNegative());

    // An empty code is the default currency, also for a default-made zero.
    EXPECT_EQ(Money::fromCents(0, QString()), Money());
    EXPECT_EQ(Money().currency(), QStringLiteral("MVR"));
    EXPECT_EQ(Money::fromCents(1250) + Money::fromCents(1, QStringLiteral("MVR")),
              Money::fromCents(1251, QStringLiteral("MVR")));

    const Money dollars = Money::fromCents(1250, QStringLiteral("USD"));
    const Money rufiyaa = Money::fromCents(1250, QStringLiteral("MVR"));
    EXPECT_NE(dollars, rufiyaa);
    EXPECT_THROW(dollars + rufiyaa, MoneyCurrencyMismatch);
    EXPECT_THROW(dollars - rufiyaa, MoneyCurrencyMismatch);
    EXPECT_THROW((void)(dollars < rufiyaa), MoneyCurrencyMismatch);
    Money running = dollars;
    EXPECT_THROW(running += rufiyaa, MoneyCurrencyMismatch);
    EXPECT_EQ(running, dollars);
}

TEST(Money, TextCarriesTheCodeFirst)
{
    EXPECT_EQ(Money::fromCents(1250, QStringLiteral("MVR")).toText(), QStringLiteral("MVR 12.50"));
    EXPECT_EQ(Money::fromCents(152050, QStringLiteral("USD")).toText(),
              QStringLiteral("USD 1520.50"));
    EXPECT_EQ(Money::fromCents(-7, QStringLiteral("USD")).toText(), QStringLiteral("USD -0.07"));
    EXPECT_EQ(Money::fromCents(-500).toText(), formatMoney(-5.0, QString()));
    EXPECT_EQ(Money::fromCents(-500).amountText(), QStringLiteral("-5.00"));
    EXPECT_EQ(Money::fromCents(std::numeric_limits<qint64>::min()).amountText(),
              QStringLiteral("-92233720368547758.08"));
}
