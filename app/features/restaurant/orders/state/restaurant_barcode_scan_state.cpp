#include "features/restaurant/orders/state/restaurant_barcode_scan_state.h"

#include "features/settings/state/scanner_config_provider.h"
#include "foundation/utils/clock.h"
#include "services/scanner_input.h"

namespace kelvra {

RestaurantBarcodeScanState::RestaurantBarcodeScanState(
    std::shared_ptr<ScannerConfigNotifier> scannerConfig, Clock &clock)
    : m_scannerConfig(std::move(scannerConfig))
    , m_clock(clock)
{}

qint64 RestaurantBarcodeScanState::nowMicroseconds() const
{
    return m_clock.now().toMSecsSinceEpoch() * 1000;
}

void RestaurantBarcodeScanState::textChanged(const QString &text)
{
    const qint64 now = nowMicroseconds();
    if (text.isEmpty()) {
        m_keystrokeTimes.clear();
    } else if (text.size() == m_previousText.size() + 1 && text.startsWith(m_previousText)) {
        m_keystrokeTimes.append(now);
    } else if (text.size() == 1) {
        m_keystrokeTimes = {now};
    } else {
        m_keystrokeTimes.clear();
    }
    m_previousText = text;
}

QCoro::Task<std::optional<QString>>
RestaurantBarcodeScanState::submit(bool explicitManualEntry,
                                   std::function<std::optional<QString>()> fieldText)
{
    if (m_busy)
        co_return std::nullopt;
    const auto scannerConfig = m_scannerConfig;
    {
        auto waiting = scannerConfig->ready();
        co_await std::move(waiting);
    }
    const std::optional<QString> field = fieldText();
    if (!field)
        co_return std::nullopt;
    const ScannerConfig config = scannerConfig->state();

    const QString text = field->trimmed();
    const QString &prefix = config.scannerPrefix();
    const QString &suffix = config.scannerSuffix();
    const bool marker = (!prefix.isEmpty() && text.startsWith(prefix)) ||
                        (!suffix.isEmpty() && text.endsWith(suffix));
    const bool rapid = m_keystrokeTimes.size() == text.size() &&
                       ScannerInput::isRapidSequence(
                           m_keystrokeTimes, std::chrono::milliseconds(config.keystrokeDelayMs()));
    const ScannerConfigurationMode mode = config.scannerMode();
    const bool accepted = explicitManualEntry || mode == ScannerConfigurationMode::usb ||
                          (mode == ScannerConfigurationMode::automatic && (rapid || marker));
    if (!accepted) {
        m_errorText = QStringLiteral(
            "Use the Find item button for manual entry, or enable USB/Auto scanner mode.");
        co_return std::nullopt;
    }
    const std::optional<QString> code =
        ScannerInput::normalize(text, config.minBarcodeLength(), prefix, suffix);
    if (!code) {
        m_errorText = QStringLiteral("Enter a barcode with at least %1 characters.")
                          .arg(config.minBarcodeLength());
        co_return std::nullopt;
    }
    const qint64 now = nowMicroseconds();
    if (m_lastCode == code && m_lastAcceptedAt &&
        now - *m_lastAcceptedAt < kRepeatWindowMs * 1000) {
        m_errorText = QStringLiteral("Duplicate scan ignored.");
        co_return std::nullopt;
    }
    m_busy = true;
    m_errorText.reset();
    m_lastCode = code;
    m_lastAcceptedAt = now;
    co_return code;
}

} // namespace kelvra
