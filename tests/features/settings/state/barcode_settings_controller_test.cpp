// Trying a code out on the barcode settings screen: the screen's own messages for codes that
// cannot be embedded ones, and otherwise what the till's decoder reads, check digit included.

#include "features/settings/state/barcode_settings_controller.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

EffectiveBarcodeSettings barcodeTestSettings(LocalBarcodeOverrides::Changes changes)
{
    return EffectiveBarcodeSettings::fromApiAndOverrides(BarcodeSettingsModel(),
                                                         LocalBarcodeOverrides().copyWith(changes));
}

} // namespace

TEST(BarcodeSettingsControllerTest, ATypedCodeReadsAsTheTillWouldReadIt)
{
    const EffectiveBarcodeSettings defaults = barcodeTestSettings({});
    const EffectiveBarcodeSettings weighed =
        barcodeTestSettings({.embeddedBarcodeType = EmbeddedBarcodeType::weight,
                             .embeddedBarcodePrefix = QStringLiteral("21"),
                             .valueDecimalPlaces = std::optional<std::int64_t>(3),
                             .validateCheckDigit = true,
                             .additionalPricePrefixes = QStringList{QStringLiteral("22")},
                             .additionalWeightPrefixes = QStringList{QStringLiteral("29")}});
    const EffectiveBarcodeSettings untyped =
        barcodeTestSettings({.embeddedBarcodeType = EmbeddedBarcodeType::none});
    const EffectiveBarcodeSettings longValue =
        barcodeTestSettings({.valueLength = std::optional<std::int64_t>(6)});
    const struct {
        const char *code;
        const EffectiveBarcodeSettings *settings;
        const char *result;
    } cases[] = {
        {"2012345006995", &defaults,
         "✓ Valid embedded barcode\n• PLU/Item Code: 12345\n• PRICE Value: 6.99\n"},
        // The primary prefix under a weight layout, with a valid EAN-13 digit.
        {"2100012012508", &weighed,
         "✓ Valid embedded barcode\n• PLU/Item Code: 00012\n• WEIGHT Value: 1.250 kg\n"},
        {"2900042012505", &weighed,
         "✓ Valid embedded barcode\n• PLU/Item Code: 00042\n• Weight Value: 1.250 kg\n"},
        // An extra price prefix is a price at the till, whatever the primary type.
        {"2200077001506", &weighed,
         "✓ Valid embedded barcode\n• PLU/Item Code: 00077\n• PRICE Value: 0.150\n"},
        {"2012345006995", &untyped,
         "✓ Valid embedded barcode\n• PLU/Item Code: 12345\n• NONE Value: 6.99\n"},
        {"2100012012500", &weighed, "Parse error: the check digit is not valid"},
        // Twelve digits with the check digit validated: the value would use the check digit.
        {"210001201250", &weighed,
         "Parse error: the item number and the value must fit before the check digit, the value "
         "after the item number"},
        {"201234500699", &longValue, "Barcode too short for configured structure"},
        {"201234500", &defaults, "Barcode too short (minimum 12 digits)"},
        {"3012345006995", &defaults, "Barcode does not match any configured prefix"},
        {"2912345006995", &defaults, "Barcode does not match any configured prefix"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<QString> result =
            BarcodeSettingsController::testBarcode(QString::fromUtf8(c.code), *c.settings);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, QString::fromUtf8(c.result));
    }
    EXPECT_FALSE(BarcodeSettingsController::testBarcode(QString(), defaults));
}

TEST(BarcodeSettingsControllerTest, TheSyncAgeAndTheStructureTotal)
{
    const struct {
        qint64 seconds;
        const char *text;
    } ages[] = {{0, "Just now"},           {59, "Just now"},
                {60, "1 min ago"},         {3599, "59 min ago"},
                {65 * 60, "1 hours ago"},  {23 * 3600 + 3599, "23 hours ago"},
                {25 * 3600, "1 days ago"}, {-30, "Just now"}};
    for (const auto &age : ages)
        EXPECT_EQ(BarcodeSettingsController::sinceLastSync(age.seconds),
                  QString::fromUtf8(age.text))
            << age.seconds;

    // The padded prefix counts two; the start positions do not count.
    EXPECT_EQ(BarcodeSettingsController::paddedPrefix(QStringLiteral("2")), QStringLiteral("2X"));
    EXPECT_EQ(BarcodeSettingsController::structureTotal(
                  barcodeTestSettings({.embeddedBarcodePrefix = QStringLiteral("2"),
                                       .pluStartPosition = std::optional<std::int64_t>(9)})),
              QStringLiteral("Total: 13 digits"));
}
