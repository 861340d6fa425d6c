#pragma once
// The device's one receipt printer: how it is reached and what the holder knows of it. The
// configuration is device-local and stored with camelCase keys.

#include "foundation/utils/json.h"
#include "services/printing/paper_width.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// `usb` is a Windows queue, a raw device port (USB001, LPT1, COM3) or a "\\.\" device path.
enum class PrinterConnectionType { usb, network, bluetooth };
enum class PrinterStatus { disconnected, connecting, connected, printing, error };

QString printerConnectionTypeName(PrinterConnectionType type);

struct ThermalPrinterConfig {
    QString name;
    PrinterConnectionType connectionType = PrinterConnectionType::network;
    std::optional<QString> address;
    int port = 9100;
    PaperWidth paperWidth = PaperWidth::mm80;
    bool autoCut = true;
    bool openDrawerOnPrint = false;

    // Throws std::invalid_argument for a missing or non-text name, or a present key of the
    // wrong kind; unknown enum names fall back to the defaults.
    static ThermalPrinterConfig fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ThermalPrinterConfig &) const = default;
};

struct ThermalPrinterState {
    std::optional<ThermalPrinterConfig> config;
    PrinterStatus status = PrinterStatus::disconnected;
    std::optional<QString> error;
    std::optional<QDateTime> lastPrintTime;

    struct Changes {
        std::optional<ThermalPrinterConfig> config{};
        std::optional<PrinterStatus> status{};
        std::optional<QString> error{};
        std::optional<QDateTime> lastPrintTime{};
        bool clearError = false;
    };
    // Unset fields keep their value; clearError wins over a given error.
    ThermalPrinterState copyWith(const Changes &changes) const;

    bool operator==(const ThermalPrinterState &) const = default;
};

} // namespace kelvra
