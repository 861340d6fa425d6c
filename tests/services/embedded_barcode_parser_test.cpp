#include "services/embedded_barcode_parser.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;

namespace {

using BarcodeChanges = EffectiveBarcodeSettings::Changes;

EmbeddedBarcodeResult priceCode(const char *item, double price)
{
    return {QString::fromLatin1(item), EmbeddedDataType::price, price, std::nullopt, std::nullopt};
}

EmbeddedBarcodeResult weightCode(const char *item, double weight, const char *unit = "kg")
{
    return {QString::fromLatin1(item), EmbeddedDataType::weight, std::nullopt, weight,
            QString::fromLatin1(unit)};
}

struct EmbeddedBarcodeCase {
    const char *name;
    BarcodeChanges settings;
    const char *code;
    std::optional<EmbeddedBarcodeResult> expected;
};

} // namespace

TEST(EmbeddedBarcodeParser, DecodesUnderEachLayout)
{
    const BarcodeChanges defaults{};
    const BarcodeChanges validated{.validateCheckDigit = true};
    const EmbeddedBarcodeCase cases[] = {
        {"default price code", defaults, "2012345012349", priceCode("12345", 12.34)},
        {"blanks around the code", defaults, "  2012345012349 ", priceCode("12345", 12.34)},
        {"other prefix", defaults, "2112345012349", std::nullopt},
        {"12 digits, value ends at the last digit", defaults, "201234501234",
         priceCode("12345", 12.34)},
        {"11 digits", defaults, "20123450123", std::nullopt},
        {"14 digits", defaults, "20123450123490", std::nullopt},
        {"a letter", defaults, "20123A5012349", std::nullopt},
        {"validated, good EAN-13", validated, "2012345012349", priceCode("12345", 12.34)},
        {"validated, bad EAN-13", validated, "2012345012340", std::nullopt},
        // A good check digit: only the field rule refuses it.
        {"validated, value would use the check digit", validated, "201234501237", std::nullopt},
        {"validated, good UPC-A",
         {.valueLength = 4, .validateCheckDigit = true},
         "201234501237",
         priceCode("12345", 1.23)},
        {"validated, bad UPC-A",
         {.valueLength = 4, .validateCheckDigit = true},
         "201234501238",
         std::nullopt},
        {"weight type",
         {.embeddedBarcodeType = EmbeddedBarcodeType::weight},
         "2012345012349",
         weightCode("12345", 12.34)},
        {"weight in another unit",
         {.embeddedBarcodeType = EmbeddedBarcodeType::weight, .weightUnit = QStringLiteral("lb")},
         "2012345012349",
         weightCode("12345", 12.34, "lb")},
        {"type none still decodes the main prefix as a price",
         {.embeddedBarcodeType = EmbeddedBarcodeType::none},
         "2012345012349",
         priceCode("12345", 12.34)},
        {"extra weight prefix, empty main prefix",
         {.embeddedBarcodePrefix = QString(),
          .additionalWeightPrefixes = QStringList{QStringLiteral("29")}},
         "2900012001508",
         weightCode("00012", 1.5)},
        {"empty main prefix matches nothing",
         {.embeddedBarcodePrefix = QString()},
         "2012345012349",
         std::nullopt},
        {"main prefix wins over an extra price prefix",
         {.embeddedBarcodeType = EmbeddedBarcodeType::weight,
          .additionalPricePrefixes = QStringList{QStringLiteral("2")}},
         "2012345012349",
         weightCode("12345", 12.34)},
        {"extra price prefix",
         {.embeddedBarcodeType = EmbeddedBarcodeType::weight,
          .additionalPricePrefixes = QStringList{QStringLiteral("2")}},
         "2112345012349",
         priceCode("12345", 12.34)},
        {"empty extra prefixes are skipped",
         {.additionalPricePrefixes = QStringList{QString()},
          .additionalWeightPrefixes = QStringList{QString(), QStringLiteral("21")}},
         "2112345012349",
         weightCode("12345", 12.34)},
        {"no decimals", {.valueDecimalPlaces = 0}, "2012345012349", priceCode("12345", 1234)},
        {"seven decimals turn decoding off",
         {.valueDecimalPlaces = 7},
         "2012345012349",
         std::nullopt},
        {"negative decimals turn decoding off",
         {.valueDecimalPlaces = -1},
         "2012345012349",
         std::nullopt},
        {"item length 0 turns decoding off", {.pluLength = 0}, "2012345012349", std::nullopt},
        {"value overlaps the item", {.valueStartPosition = 5}, "2012345012349", std::nullopt},
        {"item beyond the code", {.pluStartPosition = 12}, "2012345012349", std::nullopt},
        {"outsized lengths",
         {.pluLength = 9'000'000'000'000'000'000},
         "2012345012349",
         std::nullopt},
        {"decoding switched off",
         {.embeddedBarcodesEnabled = false},
         "2012345012349",
         std::nullopt},
    };
    for (const EmbeddedBarcodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const EffectiveBarcodeSettings settings = EffectiveBarcodeSettings().copyWith(c.settings);
        const auto result =
            EmbeddedBarcodeParser::parseWithSettings(QString::fromLatin1(c.code), settings);
        ASSERT_EQ(result.has_value(), c.expected.has_value())
            << (result ? result->toString().toStdString() : std::string("nothing"));
        if (result) {
            EXPECT_EQ(*result, *c.expected) << result->toString().toStdString();
        }
    }
}

TEST(EmbeddedBarcodeParser, CheckDigitRules)
{
    EXPECT_TRUE(EmbeddedBarcodeParser::validateEan13CheckDigit(QStringLiteral("4006381333931")));
    EXPECT_FALSE(EmbeddedBarcodeParser::validateEan13CheckDigit(QStringLiteral("4006381333932")));
    EXPECT_FALSE(EmbeddedBarcodeParser::validateEan13CheckDigit(QStringLiteral("036000291452")));
    EXPECT_TRUE(EmbeddedBarcodeParser::validateUpcACheckDigit(QStringLiteral("036000291452")));
    EXPECT_FALSE(EmbeddedBarcodeParser::validateUpcACheckDigit(QStringLiteral("036000291453")));
    EXPECT_FALSE(EmbeddedBarcodeParser::validateUpcACheckDigit(QStringLiteral("03600029145A")));
    EXPECT_FALSE(EmbeddedBarcodeParser::validateUpcACheckDigit(QStringLiteral("4006381333931")));
}

TEST(EmbeddedBarcodeParser, ResultTextForms)
{
    EXPECT_EQ(priceCode("12345", 12.34).toString(), u"EmbeddedBarcode(item: 12345, price: 12.34)");
    EXPECT_EQ(weightCode("00012", 1.5).toString(), u"EmbeddedBarcode(item: 00012, weight: 1.5 kg)");
    EmbeddedBarcodeResult undecoded;
    undecoded.itemCode = QStringLiteral("1");
    EXPECT_EQ(undecoded.toString(), u"EmbeddedBarcode(item: 1, type: none)");
}
