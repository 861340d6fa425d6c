#pragma once
// This device's barcode scanner settings: how keyboard-wedge input is recognised and cleaned
// (mode, keystroke gap, shortest code, prefix and suffix) and how a scan is acknowledged. Kept
// as JSON text under "scanner_config"; they belong to the device, not to a store.

#include "data/models/change.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "foundation/utils/key_value_store.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

enum class ScannerConfigurationMode { automatic, camera, usb, bluetooth };

struct ScannerModeInfo {
    ScannerConfigurationMode mode;
    QString name; // the stored form
    QString label;
    QString description;
};

// In the order the settings screen lists them.
const QList<ScannerModeInfo> &scannerModes();
const ScannerModeInfo &scannerModeInfo(ScannerConfigurationMode mode);

class ScannerConfig {
public:
    struct Changes {
        Change<ScannerConfigurationMode> scannerMode{};
        Change<bool> soundEnabled{};
        Change<bool> vibrationEnabled{};
        Change<bool> autoAddToCart{};
        Change<int> keystrokeDelayMs{};
        Change<int> minBarcodeLength{};
        Change<QString> scannerPrefix{};
        Change<QString> scannerSuffix{};
    };

    ScannerConfigurationMode scannerMode() const { return m_scannerMode; }
    bool soundEnabled() const { return m_soundEnabled; }
    bool vibrationEnabled() const { return m_vibrationEnabled; }
    bool autoAddToCart() const { return m_autoAddToCart; }
    int keystrokeDelayMs() const { return m_keystrokeDelayMs; }
    int minBarcodeLength() const { return m_minBarcodeLength; }
    const QString &scannerPrefix() const { return m_scannerPrefix; }
    const QString &scannerSuffix() const { return m_scannerSuffix; }

    ScannerConfig copyWith(const Changes &changes) const;

    // The eight keys in their fixed order.
    Json toJson() const;
    // Null gives a field's default and an unknown mode reads as automatic; any other wrong
    // kind (a number as text, a real delay) fails the whole read with RecordFormatException.
    static ScannerConfig fromJson(const Json &json);

    bool operator==(const ScannerConfig &) const = default;

private:
    ScannerConfigurationMode m_scannerMode = ScannerConfigurationMode::automatic;
    bool m_soundEnabled = true;
    bool m_vibrationEnabled = true;
    bool m_autoAddToCart = true;
    int m_keystrokeDelayMs = 50;
    int m_minBarcodeLength = 3;
    QString m_scannerPrefix;
    QString m_scannerSuffix;
};

class ScannerConfigNotifier final : public Notifier<ScannerConfig> {
public:
    // Starts from the defaults and begins loading the stored settings at once.
    explicit ScannerConfigNotifier(std::shared_ptr<KeyValueStore> cache);

    // Ends when the first load has ended, with or without success; never fails. Scan readers
    // wait for it, so the saved settings, not the defaults, decide the first scan.
    QCoro::Task<> ready();
    bool isReady() const { return m_ready->isDone(); }

    // The state changes at once; a failed write reaches the caller.
    QCoro::Task<> updateConfig(ScannerConfig config);

private:
    QCoro::Task<> loadConfig();

    std::shared_ptr<KeyValueStore> m_cache;
    std::shared_ptr<SharedResult<void>> m_ready = std::make_shared<SharedResult<void>>();
    bool m_changedDuringLoad = false;
    TaskScope m_tasks;
};

extern const NotifierProvider<ScannerConfigNotifier> scannerConfigProvider;

} // namespace kelvra
