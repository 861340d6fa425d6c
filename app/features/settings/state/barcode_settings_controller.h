#pragma once
// The barcode settings screen's rules without widgets: trying a typed code out with the
// device's effective settings (through the till's own decoder, so the answer is what a scan
// would give), the age of the last sync and the structure picture's parts.

#include "data/models/barcode_settings_model.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class BarcodeSettingsController {
public:
    // Each structure number stays between these.
    static constexpr int kStructureMinimum = 0;
    static constexpr int kStructureMaximum = 15;
    // Typed codes and prefixes are digits, at most this long.
    static constexpr int kTestCodeMaxLength = 13;
    static constexpr int kPrefixLength = 2;

    // The result text of a test; none for an empty code. A decoded code gives
    // "✓ Valid embedded barcode\n• PLU/Item Code: 12345\n• PRICE Value: 6.99\n".
    static std::optional<QString> testBarcode(const QString &code,
                                              const EffectiveBarcodeSettings &settings);

    // "Just now", "5 min ago", "3 hours ago", "2 days ago".
    static QString sinceLastSync(qint64 elapsedSeconds);

    // The prefix padded with "X" to two characters.
    static QString paddedPrefix(const QString &prefix);
    // "Total: 13 digits": the padded prefix, item number, value and check digit.
    static QString structureTotal(const EffectiveBarcodeSettings &settings);

    // The store's values shown beside each setting: its copy, or the defaults without one.
    static BarcodeSettingsModel storeValues(const std::optional<BarcodeSettingsModel> &api);
};

} // namespace kelvra
