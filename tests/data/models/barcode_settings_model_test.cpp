#include "data/models/barcode_settings_model.h"

#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

BarcodeSettingsModel barcodeModelWith(const char *key, const Json &value)
{
    Json json = Json::object();
    json[key] = value;
    return BarcodeSettingsModel::fromJson(json);
}

} // namespace

TEST(BarcodeSettingsModel, EmptyObjectReadsDefaultsAndValidatesCheckDigits)
{
    const BarcodeSettingsModel model = BarcodeSettingsModel::fromJson(Json::object());
    EXPECT_TRUE(model.embeddedBarcodesEnabled());
    EXPECT_EQ(model.embeddedBarcodeType(), EmbeddedBarcodeType::price);
    EXPECT_EQ(model.embeddedBarcodePrefix(), u"20");
    EXPECT_EQ(model.pluStartPosition(), 2);
    EXPECT_EQ(model.pluLength(), 5);
    EXPECT_EQ(model.valueStartPosition(), 7);
    EXPECT_EQ(model.valueLength(), 5);
    EXPECT_EQ(model.valueDecimalPlaces(), 2);
    // A missing flag reads as on, unlike the record's own default.
    EXPECT_TRUE(model.validateCheckDigit());
    EXPECT_FALSE(BarcodeSettingsModel().validateCheckDigit());
    EXPECT_EQ(model.weightUnit(), u"kg");
    EXPECT_FALSE(model.updatedAt());
}

TEST(BarcodeSettingsModel, NormalisesLooseServerValues)
{
    struct FlagCase {
        Json value;
        bool expected;
    };
    for (const FlagCase &c :
         {FlagCase{"TRUE", true}, FlagCase{"1", true}, FlagCase{"0", false}, FlagCase{"yes", false},
          FlagCase{1, true}, FlagCase{2, false}, FlagCase{1.0, true}, FlagCase{false, false},
          FlagCase{nullptr, true}, FlagCase{Json::array(), true}}) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(barcodeModelWith("embedded_barcodes_enabled", c.value).embeddedBarcodesEnabled(),
                  c.expected);
        EXPECT_EQ(barcodeModelWith("validate_check_digit", c.value).validateCheckDigit(),
                  c.expected);
    }

    struct IntCase {
        Json value;
        std::int64_t expected;
    };
    for (const IntCase &c : {IntCase{"6", 6}, IntCase{6, 6}, IntCase{6.0, 5}, IntCase{"abc", 5},
                             IntCase{nullptr, 5}, IntCase{"6.0", 5}}) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(barcodeModelWith("plu_length", c.value).pluLength(), c.expected);
    }

    EXPECT_EQ(barcodeModelWith("embedded_barcode_type", "WEIGHT").embeddedBarcodeType(),
              EmbeddedBarcodeType::weight);
    EXPECT_EQ(barcodeModelWith("embedded_barcode_type", "None").embeddedBarcodeType(),
              EmbeddedBarcodeType::none);
    EXPECT_EQ(barcodeModelWith("embedded_barcode_type", "kilos").embeddedBarcodeType(),
              EmbeddedBarcodeType::price);
    EXPECT_EQ(barcodeModelWith("embedded_barcode_prefix", 21).embeddedBarcodePrefix(), u"21");
    EXPECT_EQ(barcodeModelWith("weight_unit", "lb").weightUnit(), u"lb");

    const auto stamped = barcodeModelWith("updated_at", "2026-12-01T10:00:00Z");
    ASSERT_TRUE(stamped.updatedAt());
    EXPECT_EQ(stamped.updatedAt()->toUTC(), QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
    EXPECT_THROW(barcodeModelWith("updated_at", "yesterday"), RecordFormatException);
    EXPECT_THROW(barcodeModelWith("updated_at", 5), RecordFormatException);
    EXPECT_THROW(BarcodeSettingsModel::fromJson(Json::array()), RecordFormatException);
}

TEST(BarcodeSettingsModel, WrittenFormReadsBackTheSame)
{
    const BarcodeSettingsModel model = BarcodeSettingsModel().copyWith(
        {.embeddedBarcodeType = EmbeddedBarcodeType::weight,
         .embeddedBarcodePrefix = QStringLiteral("02"),
         .valueDecimalPlaces = 3,
         .validateCheckDigit = false,
         .updatedAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC)});
    const Json written = model.toJson();
    ASSERT_EQ(written.size(), 11u);
    EXPECT_EQ(fieldOf(written, "embedded_barcode_type"), "weight");
    EXPECT_EQ(fieldOf(written, "validate_check_digit"), false);
    EXPECT_EQ(BarcodeSettingsModel::fromJson(written), model);
    EXPECT_EQ(BarcodeSettingsModel().toJson()["updated_at"], nullptr);
    EXPECT_TRUE(model.toString().startsWith(u"BarcodeSettingsModel(embeddedBarcodesEnabled: "));
}

TEST(LocalBarcodeOverrides, WritesTwelveKeysAndReadsStrictly)
{
    const LocalBarcodeOverrides prefixOnly =
        LocalBarcodeOverrides().copyWith({.embeddedBarcodePrefix = QStringLiteral("21")});
    const Json written = prefixOnly.toJson();
    ASSERT_EQ(written.size(), 12u);
    int nulls = 0;
    for (const auto &[key, value] : written.items())
        nulls += value.is_null() ? 1 : 0;
    EXPECT_EQ(nulls, 9);
    EXPECT_EQ(fieldOf(written, "embedded_barcode_prefix"), "21");
    EXPECT_EQ(fieldOf(written, "additional_price_prefixes"), Json::array());
    EXPECT_EQ(fieldOf(written, "additional_weight_prefixes"), Json::array());
    EXPECT_EQ(LocalBarcodeOverrides::fromJson(written), prefixOnly);

    const LocalBarcodeOverrides read = LocalBarcodeOverrides::fromJson(
        Json::parse(R"({"plu_length": 6.7, "embedded_barcode_type": "weight",
                        "additional_weight_prefixes": ["29"]})"));
    EXPECT_EQ(read.pluLength(), 6);
    EXPECT_EQ(read.embeddedBarcodeType(), EmbeddedBarcodeType::weight);
    EXPECT_EQ(read.additionalWeightPrefixes(), QStringList{QStringLiteral("29")});
    EXPECT_TRUE(read.additionalPricePrefixes().isEmpty());

    for (const char *bad :
         {R"({"embedded_barcode_type": "kilos"})", R"({"embedded_barcodes_enabled": "true"})",
          R"({"plu_length": "6"})", R"({"additional_price_prefixes": [21]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(LocalBarcodeOverrides::fromJson(Json::parse(bad)), RecordFormatException);
    }
}

TEST(LocalBarcodeOverrides, HasOverridesWhenAnyFieldOrListIsSet)
{
    EXPECT_FALSE(LocalBarcodeOverrides().hasOverrides());
    EXPECT_TRUE(LocalBarcodeOverrides()
                    .copyWith({.additionalPricePrefixes = QStringList{QStringLiteral("22")}})
                    .hasOverrides());
    EXPECT_TRUE(LocalBarcodeOverrides().copyWith({.validateCheckDigit = false}).hasOverrides());
}

TEST(EffectiveBarcodeSettings, OverridesWinFieldByField)
{
    const BarcodeSettingsModel server =
        BarcodeSettingsModel().copyWith({.embeddedBarcodePrefix = QStringLiteral("02"),
                                         .valueDecimalPlaces = 2,
                                         .weightUnit = QStringLiteral("lb")});
    const EffectiveBarcodeSettings plain =
        EffectiveBarcodeSettings::fromApiAndOverrides(server, std::nullopt);
    EXPECT_EQ(plain.embeddedBarcodePrefix(), u"02");
    EXPECT_EQ(plain.weightUnit(), u"lb");
    EXPECT_TRUE(plain.additionalPricePrefixes().isEmpty());
    EXPECT_TRUE(plain.additionalWeightPrefixes().isEmpty());

    const LocalBarcodeOverrides overrides = LocalBarcodeOverrides().copyWith(
        {.valueDecimalPlaces = 3, .additionalWeightPrefixes = QStringList{QStringLiteral("29")}});
    const EffectiveBarcodeSettings merged =
        EffectiveBarcodeSettings::fromApiAndOverrides(server, overrides);
    EXPECT_EQ(merged,
              plain.copyWith({.valueDecimalPlaces = 3,
                              .additionalWeightPrefixes = QStringList{QStringLiteral("29")}}));
}
