#include "features/settings/state/barcode_settings_controller.h"

#include "services/embedded_barcode_parser.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

enum class BarcodeTestPrefix { none, primary, extraPrice, extraWeight };

// The decoder's order: the primary prefix, then the extra price, then the extra weight ones;
// empty prefixes match nothing.
BarcodeTestPrefix barcodeTestPrefixOf(const QString &code, const EffectiveBarcodeSettings &settings)
{
    const auto startsWithAny = [&code](const QStringList &prefixes) {
        for (const QString &prefix : prefixes) {
            if (!prefix.isEmpty() && code.startsWith(prefix))
                return true;
        }
        return false;
    };
    const QString &primary = settings.embeddedBarcodePrefix();
    if (!primary.isEmpty() && code.startsWith(primary))
        return BarcodeTestPrefix::primary;
    if (startsWithAny(settings.additionalPricePrefixes()))
        return BarcodeTestPrefix::extraPrice;
    if (startsWithAny(settings.additionalWeightPrefixes()))
        return BarcodeTestPrefix::extraWeight;
    return BarcodeTestPrefix::none;
}

} // namespace

std::optional<QString>
BarcodeSettingsController::testBarcode(const QString &typed,
                                       const EffectiveBarcodeSettings &settings)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    if (code.size() < 12)
        return u"Barcode too short (minimum 12 digits)"_s;
    const BarcodeTestPrefix prefix = barcodeTestPrefixOf(code, settings);
    if (prefix == BarcodeTestPrefix::none)
        return u"Barcode does not match any configured prefix"_s;
    if (code.size() < qint64(settings.valueStartPosition()) + settings.valueLength())
        return u"Barcode too short for configured structure"_s;

    // What a scan of this code gives at the till, check digit included.
    const EmbeddedBarcodeAttempt attempt = EmbeddedBarcodeParser::attempt(code, settings);
    if (!attempt.result)
        return u"Parse error: "_s + attempt.refusal;
    const EmbeddedBarcodeResult &result = *attempt.result;

    QString kind;
    if (prefix == BarcodeTestPrefix::extraWeight)
        kind = u"Weight"_s;
    else if (prefix == BarcodeTestPrefix::extraPrice)
        kind = u"PRICE"_s;
    else
        kind = embeddedBarcodeTypeName(settings.embeddedBarcodeType()).toUpper();
    const int places = settings.valueDecimalPlaces();
    const bool weight = result.dataType == EmbeddedDataType::weight;
    QString value = QString::number(weight ? *result.weight : *result.price, 'f', places);
    if (weight)
        value += u' ' + result.unit.value_or(settings.weightUnit());
    return u"✓ Valid embedded barcode\n• PLU/Item Code: "_s + result.itemCode + u"\n• "_s + kind +
           u" Value: "_s + value + u'\n';
}

QString BarcodeSettingsController::sinceLastSync(qint64 elapsedSeconds)
{
    const qint64 minutes = std::max<qint64>(0, elapsedSeconds) / 60;
    const qint64 hours = minutes / 60;
    if (minutes < 1)
        return u"Just now"_s;
    if (minutes < 60)
        return QString::number(minutes) + u" min ago"_s;
    if (hours > 23)
        return QString::number(hours / 24) + u" days ago"_s;
    return QString::number(hours) + u" hours ago"_s;
}

QString BarcodeSettingsController::paddedPrefix(const QString &prefix)
{
    return prefix.leftJustified(kPrefixLength, u'X');
}

QString BarcodeSettingsController::structureTotal(const EffectiveBarcodeSettings &settings)
{
    const qint64 total = paddedPrefix(settings.embeddedBarcodePrefix()).size() +
                         qint64(settings.pluLength()) + settings.valueLength() + 1;
    return u"Total: "_s + QString::number(total) + u" digits"_s;
}

BarcodeSettingsModel
BarcodeSettingsController::storeValues(const std::optional<BarcodeSettingsModel> &api)
{
    // The record's defaults are the ones the screen names when there is no store copy.
    return api.value_or(BarcodeSettingsModel());
}

} // namespace kelvra
