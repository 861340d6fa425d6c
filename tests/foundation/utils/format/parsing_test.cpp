#include "foundation/utils/format/parsing.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvra;

TEST(Parsing, DecimalAcceptsPlainNumbers)
{
    struct Case {
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"12", 12},  {"12.5", 12.5}, {"  12.50 ", 12.5}, {".5", 0.5},
        {"12.", 12}, {"0", 0},       {"007", 7},         {"\t3.25\n", 3.25},
    };
    for (const Case &c : cases) {
        const auto parsed = parseDecimal(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
    }
}

TEST(Parsing, DecimalRejectsByDefault)
{
    const char *rejected[] = {
        "",  "   ", "inf", "nan",   "Infinity", "1e5",  "1E5",   "1,000", "1.2.3", ".",
        "-", "-5",  "+5",  "1 000", "12a",      "0x10", "1.234", "--1",   "1.-2",  "١٢",
    };
    for (const char *text : rejected)
        EXPECT_FALSE(parseDecimal(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Parsing, DecimalOptionsWidenWhatIsAccepted)
{
    struct Case {
        const char *text;
        ParseOptions options;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"-5.25", {.allowNegative = true}, -5.25},
        {"1,000", {.allowGrouping = true}, 1000},
        {"12,345.67", {.allowGrouping = true}, 12345.67},
        {"1,00", {.allowGrouping = true}, std::nullopt},
        {",100", {.allowGrouping = true}, std::nullopt},
        {"1000,000", {.allowGrouping = true}, std::nullopt},
        {"1e5", {.allowExponent = true}, 1e5},
        {"2.5E-3", {.maxDecimals = 3, .allowExponent = true}, 2.5e-3},
        {"1e", {.allowExponent = true}, std::nullopt},
        {"1e999", {.allowExponent = true}, std::nullopt},
        {"1.234", {.maxDecimals = 3}, 1.234},
        {"1.5", {.maxDecimals = 0}, std::nullopt},
        {"1.123456789", {.maxDecimals = -1}, 1.123456789},
        {"inf",
         {.allowNegative = true, .allowGrouping = true, .allowExponent = true},
         std::nullopt},
    };
    for (const Case &c : cases) {
        const auto parsed = parseDecimal(QString::fromLatin1(c.text), c.options);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_DOUBLE_EQ(*parsed, *c.value) << c.text;
        }
    }
}

TEST(Parsing, MoneyToCentsIsExact)
{
    struct Case {
        const char *text;
        ParseOptions options;
        std::optional<qint64> cents;
    };
    const Case cases[] = {
        {"1520.50", {}, 152050},
        {"0.29", {}, 29}, // 0.29 * 100 is 28.999999999999996 in floating point
        {"1.005", {}, std::nullopt},
        {"1.1", {}, 110},
        {".07", {}, 7},
        {" 3 ", {}, 300},
        {"-0.01", {.allowNegative = true}, -1},
        {"-0.01", {}, std::nullopt},
        {"1,234.56", {.allowGrouping = true}, 123456},
        {"1e3", {.allowExponent = true}, std::nullopt},
        {"1.234", {.maxDecimals = 3}, std::nullopt},
        {"1.5", {.maxDecimals = 0}, std::nullopt},
        {"92233720368547758.07", {}, std::numeric_limits<qint64>::max()},
        {"92233720368547758.08", {}, std::nullopt},
        {"inf", {}, std::nullopt},
        // Any decimals, rounded half away from zero at the cent on the digits typed: the
        // double 1.005 sits below 1.005 and would round down.
        {"1.005", {.maxDecimals = -1}, 101},
        {"1.00499", {.maxDecimals = -1}, 100},
        {"-2.555", {.maxDecimals = -1, .allowNegative = true}, -256},
        {"7.5", {.maxDecimals = -1}, 750},
        {"92233720368547758.07", {.maxDecimals = -1}, std::numeric_limits<qint64>::max()},
        {"92233720368547758.075", {.maxDecimals = -1}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseMoneyToCents(QString::fromLatin1(c.text), c.options), c.cents) << c.text;
}

TEST(Parsing, ATypedFigureIsReadExactlyOrRefusedWithItsReason)
{
    using R = TypedDecimalRefusal;
    struct Case {
        const char *text;
        TypedDecimalRule rule;
        std::optional<qint64> scaled;
        R refusal;
    };
    const TypedDecimalRule six{.decimals = 6, .commaAsPoint = true, .blankIsZero = true};
    const TypedDecimalRule rounded{.decimals = 2, .roundPastDecimals = true};
    const TypedDecimalRule roundedSigned{
        .decimals = 2, .roundPastDecimals = true, .allowNegative = true};
    const Case cases[] = {
        {"12.995", six, 12'995'000, R::none},
        {" 1,2345 ", six, 1'234'500, R::none},
        {"", six, 0, R::none},
        {"", {.decimals = 2}, std::nullopt, R::notANumber},
        {"1.2300000", six, 1'230'000, R::none}, // zeros past the last decimal say nothing
        {"1.1234567", six, std::nullopt, R::tooManyDecimals},
        {"1.234,50", six, std::nullopt, R::notANumber},
        {"-2", six, std::nullopt, R::negative},
        {"-0", six, 0, R::none},
        {"-2.5", {.decimals = 2, .allowNegative = true}, -250, R::none},
        {"1e3", six, std::nullopt, R::notANumber},
        {"inf", six, std::nullopt, R::notANumber},
        {"1000000000", six, 1'000'000'000'000'000, R::none},
        {"1000000000.000001", six, std::nullopt, R::tooLarge},
        {"99999999999999999999", six, std::nullopt, R::tooLarge},
        // A field that rounds past its decimals does so on the digits as typed.
        {"2.675", rounded, 268, R::none},
        {"2.674999", rounded, 267, R::none},
        {"-2.675", roundedSigned, -268, R::none},
        {"9.995", rounded, 1000, R::none},
        {"99.995", {.decimals = 2, .roundPastDecimals = true, .maxWhole = 100}, 10000, R::none},
        {"100.005",
         {.decimals = 2, .roundPastDecimals = true, .maxWhole = 100},
         std::nullopt,
         R::tooLarge},
        {"0.5", {.decimals = 0, .roundPastDecimals = true}, 1, R::none},
        {"1.2.3", rounded, std::nullopt, R::notANumber},
    };
    for (const Case &c : cases) {
        const TypedDecimal read = readTypedDecimal(QString::fromLatin1(c.text), c.rule);
        EXPECT_EQ(read.scaled, c.scaled) << c.text;
        EXPECT_EQ(read.refusal, c.refusal) << c.text;
        EXPECT_EQ(read.problem.isEmpty(), c.refusal == R::none) << c.text;
    }
    EXPECT_EQ(readTypedDecimal(QStringLiteral("1.1234567"), six).problem,
              QStringLiteral("Use at most 6 decimals."));
    EXPECT_EQ(
        readTypedDecimal(QStringLiteral("2000001"), {.decimals = 6, .maxWhole = 1'000'000}).problem,
        QStringLiteral("Enter 1000000 or less."));
}

TEST(Parsing, EachUsualFieldRuleKeepsItsPrecisionAndRefusesWhatItCannotHold)
{
    using R = TypedDecimalRefusal;
    struct Case {
        const char *text;
        TypedDecimalRule rule;
        std::optional<qint64> scaled;
        R refusal;
        const char *problem;
    };
    const TypedDecimalRule cents = typedMoneyRule();
    const TypedDecimalRule micros = typedUnitCostRule();
    const TypedDecimalRule grams = typedQuantityRule(3);
    const TypedDecimalRule pieces = typedQuantityRule(0);
    TypedDecimalRule centsWithComma = cents;
    centsWithComma.commaAsPoint = true;
    const Case cases[] = {
        {"12.50", cents, 1250, R::none, ""},
        {"  12.5  ", cents, 1250, R::none, ""},
        {".5", cents, 50, R::none, ""},
        {"12.", cents, 1200, R::none, ""},
        {"12.995", cents, std::nullopt, R::tooManyDecimals, "Use at most 2 decimals."},
        {"12,50", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"12,50", centsWithComma, 1250, R::none, ""},
        {"1,234.50", centsWithComma, std::nullopt, R::notANumber, "Enter a number."},
        {"", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"   ", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"-", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"-2", cents, std::nullopt, R::negative, "Enter 0 or more."},
        {"+2", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"1e3", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"1.2.3", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"1 000", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"nan", cents, std::nullopt, R::notANumber, "Enter a number."},
        {"1000000000", cents, 100'000'000'000, R::none, ""},
        {"1000000000.01", cents, std::nullopt, R::tooLarge, "Enter 1000000000 or less."},
        {"1.275", micros, 1'275'000, R::none, ""},
        {"0.416667", micros, 416'667, R::none, ""},
        {"0.4166667", micros, std::nullopt, R::tooManyDecimals, "Use at most 6 decimals."},
        {"0.500", grams, 500, R::none, ""},
        {"0.5005", grams, std::nullopt, R::tooManyDecimals, "Use at most 3 decimals."},
        {"1000000.001", grams, std::nullopt, R::tooLarge, "Enter 1000000 or less."},
        {"3", pieces, 3, R::none, ""},
        {"3.0", pieces, 3, R::none, ""},
        {"3.5", pieces, std::nullopt, R::tooManyDecimals, "Enter a whole number."},
        {"1000001", pieces, std::nullopt, R::tooLarge, "Enter 1000000 or less."},
        {"42", typedWholeRule(100), 42, R::none, ""},
        {"101", typedWholeRule(100), std::nullopt, R::tooLarge, "Enter 100 or less."},
    };
    for (const Case &c : cases) {
        const TypedDecimal read = readTypedDecimal(QString::fromLatin1(c.text), c.rule);
        EXPECT_EQ(read.scaled, c.scaled) << '"' << c.text << '"';
        EXPECT_EQ(read.refusal, c.refusal) << '"' << c.text << '"';
        EXPECT_EQ(read.problem, QString::fromLatin1(c.problem)) << '"' << c.text << '"';
    }
    // The body's number is the decimal typed, not a neighbour of it.
    EXPECT_EQ(QString::number(typedDecimalToReal(1'275'000, 6), 'g', 17),
              QString::number(1.275, 'g', 17));
    EXPECT_EQ(typedDecimalToReal(-250, 2), -2.5);
    EXPECT_EQ(typedDecimalToReal(7, 0), 7.0);
}
