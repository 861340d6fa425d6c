#pragma once
// Decodes price- and weight-embedded barcodes (a prefix, the item number, a value and, when
// validated, a check digit) under the effective barcode settings. A code it does not decode
// goes on to the ordinary product lookup, so every rejection is a plain "nothing".

#include "data/models/barcode_settings_model.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class EmbeddedDataType { none, price, weight };

struct EmbeddedBarcodeResult {
    QString itemCode; // leading zeros kept
    EmbeddedDataType dataType = EmbeddedDataType::none;
    std::optional<double> price;  // for price codes
    std::optional<double> weight; // for weight codes
    std::optional<QString> unit;  // for weight codes

    // "EmbeddedBarcode(item: 12345, price: 12.34)", "... weight: 1.5 kg)" or "... type: none)".
    QString toString() const;
    bool operator==(const EmbeddedBarcodeResult &) const = default;
};

// A decoding with the reason it gave nothing, for a screen that tries codes out.
struct EmbeddedBarcodeAttempt {
    std::optional<EmbeddedBarcodeResult> result;
    QString refusal; // empty when decoded, else e.g. "the check digit is not valid"
};

class EmbeddedBarcodeParser {
public:
    // Never fails; nothing when the code is not an embedded code under these settings.
    static std::optional<EmbeddedBarcodeResult>
    parseWithSettings(const QString &code, const EffectiveBarcodeSettings &settings);
    // The same decoding, telling why a code gives nothing.
    static EmbeddedBarcodeAttempt attempt(const QString &code,
                                          const EffectiveBarcodeSettings &settings);

    // 13 (resp. 12) digits whose last is the GS1 modulo-10 check digit of the others.
    static bool validateEan13CheckDigit(const QString &code);
    static bool validateUpcACheckDigit(const QString &code);
};

} // namespace kelvra
