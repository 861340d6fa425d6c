#include "services/embedded_barcode_parser.h"

#include <QtCore/QLoggingCategory>

namespace kelvra {

Q_LOGGING_CATEGORY(lcEmbeddedBarcodeParser, "kelvra.EmbeddedBarcodeParser")

namespace {

bool embeddedBarcodeAllDigits(const QString &text)
{
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// `firstWeight` weighs the first digit, the weights alternating 3 and 1 from there.
bool embeddedBarcodeCheckDigitValid(const QString &code, qsizetype length, int firstWeight)
{
    if (code.size() != length || !embeddedBarcodeAllDigits(code))
        return false;
    int sum = 0;
    int weight = firstWeight;
    for (qsizetype i = 0; i < length - 1; ++i) {
        sum += (code.at(i).unicode() - u'0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    const int check = (10 - sum % 10) % 10;
    return code.at(length - 1).unicode() - u'0' == check;
}

double embeddedBarcodePow10(std::int64_t places)
{
    double out = 1;
    for (std::int64_t i = 0; i < places; ++i)
        out *= 10;
    return out;
}

} // namespace

QString EmbeddedBarcodeResult::toString() const
{
    const QString head = QStringLiteral("EmbeddedBarcode(item: ") + itemCode;
    if (dataType == EmbeddedDataType::price && price)
        return head + QStringLiteral(", price: ") + record::text(*price) + QLatin1Char(')');
    if (dataType == EmbeddedDataType::weight && weight)
        return head + QStringLiteral(", weight: ") + record::text(*weight) + QLatin1Char(' ') +
               unit.value_or(QString()) + QLatin1Char(')');
    return head + QStringLiteral(", type: none)");
}

bool EmbeddedBarcodeParser::validateEan13CheckDigit(const QString &code)
{
    return embeddedBarcodeCheckDigitValid(code, 13, 1);
}

bool EmbeddedBarcodeParser::validateUpcACheckDigit(const QString &code)
{
    return embeddedBarcodeCheckDigitValid(code, 12, 3);
}

std::optional<EmbeddedBarcodeResult>
EmbeddedBarcodeParser::parseWithSettings(const QString &code,
                                         const EffectiveBarcodeSettings &settings)
{
    return attempt(code, settings).result;
}

EmbeddedBarcodeAttempt EmbeddedBarcodeParser::attempt(const QString &rawCode,
                                                      const EffectiveBarcodeSettings &settings)
{
    const auto refused = [](const char *why) {
        return EmbeddedBarcodeAttempt{std::nullopt, QString::fromLatin1(why)};
    };
    if (!settings.embeddedBarcodesEnabled())
        return refused("embedded barcodes are switched off");
    const QString code = rawCode.trimmed();
    if ((code.size() != 12 && code.size() != 13) || !embeddedBarcodeAllDigits(code))
        return refused("the code must be 12 or 13 digits");

    const std::int64_t pluStart = settings.pluStartPosition();
    const std::int64_t pluLength = settings.pluLength();
    const std::int64_t valueStart = settings.valueStartPosition();
    const std::int64_t valueLength = settings.valueLength();
    const std::int64_t places = settings.valueDecimalPlaces();
    if (pluStart < 0 || pluLength <= 0 || valueStart < 0 || valueLength <= 0 || places < 0 ||
        places > 6)
        return refused("the structure needs lengths of at least 1 and 0 to 6 decimal places");

    std::optional<EmbeddedDataType> kind;
    const QString &mainPrefix = settings.embeddedBarcodePrefix();
    if (!mainPrefix.isEmpty() && code.startsWith(mainPrefix)) {
        // A type of none still decodes the main prefix, as a price.
        kind = settings.embeddedBarcodeType() == EmbeddedBarcodeType::weight
                   ? EmbeddedDataType::weight
                   : EmbeddedDataType::price;
    }
    const auto matchAny = [&code](const QStringList &prefixes) {
        for (const QString &prefix : prefixes) {
            if (!prefix.isEmpty() && code.startsWith(prefix))
                return true;
        }
        return false;
    };
    if (!kind && matchAny(settings.additionalPricePrefixes()))
        kind = EmbeddedDataType::price;
    if (!kind && matchAny(settings.additionalWeightPrefixes()))
        kind = EmbeddedDataType::weight;
    if (!kind)
        return refused("the code does not start with a configured prefix");

    // With validation the last digit is the check digit, which no field may use.
    const std::int64_t dataLength = code.size() - (settings.validateCheckDigit() ? 1 : 0);
    // Compared without adding first, so outsized settings cannot overflow.
    const bool itemFits = pluStart <= dataLength && pluLength <= dataLength - pluStart;
    const bool valueFits = itemFits && valueStart >= pluStart + pluLength &&
                           valueStart <= dataLength && valueLength <= dataLength - valueStart;
    if (!valueFits) {
        qCDebug(lcEmbeddedBarcodeParser)
            << "EmbeddedBarcodeParser: Barcode fields are outside the configured data range";
        return refused(settings.validateCheckDigit()
                           ? "the item number and the value must fit before the check digit, "
                             "the value after the item number"
                           : "the item number and the value must fit in the code, the value "
                             "after the item number");
    }

    const QString itemCode = code.mid(pluStart, pluLength);
    const std::int64_t value = code.mid(valueStart, valueLength).toLongLong();

    if (settings.validateCheckDigit()) {
        const bool valid =
            code.size() == 13 ? validateEan13CheckDigit(code) : validateUpcACheckDigit(code);
        if (!valid) {
            qCDebug(lcEmbeddedBarcodeParser).noquote()
                << QStringLiteral("EmbeddedBarcodeParser: Invalid check digit: ") + code;
            return refused("the check digit is not valid");
        }
    }

    const double amount = static_cast<double>(value) / embeddedBarcodePow10(places);
    EmbeddedBarcodeResult result;
    result.itemCode = itemCode;
    result.dataType = *kind;
    if (*kind == EmbeddedDataType::price) {
        result.price = amount;
    } else {
        result.weight = amount;
        result.unit = settings.weightUnit();
    }
    return EmbeddedBarcodeAttempt{result, QString()};
}

} // namespace kelvra
