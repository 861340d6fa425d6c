#pragma once
// The device's receipt printer holder: its configuration and status, the transport of each
// job (the network printer's kept-open connection, a spooler queue or raw port, Bluetooth;
// the drivers are in services/printing), receipts as raster jobs and the drawer kick. No
// operation throws: a false result leaves the reason in the state's error. No printer may
// hold the till up: every wait has a limit on the clock and the heavy work runs off the event
// loop.

#include "data/models/invoice/invoice_settings_model.h"
#include "data/models/receipt/receipt_settings_model.h"
#include "foundation/platform/raw_print_spooler.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "services/printing/bluetooth_printer_service.h"
#include "services/printing/esc_pos_generator.h"
#include "services/printing/receipt_data.h"
#include "services/printing/system_printing.h"
#include "services/printing/thermal_printer_config.h"
#include "services/printing/thermal_printer_transport.h"

#include <QtCore/QByteArray>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ProviderContainer;

class ThermalPrinterNotifier final : public Notifier<ThermalPrinterState> {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kNetworkWriteTimeout{10000};
    static constexpr std::chrono::milliseconds kSpoolerTimeout{15000};

    explicit ThermalPrinterNotifier(Clock &clock,
                                    spooler::Spooler &spooler = spooler::systemSpooler());
    ~ThermalPrinterNotifier() override;

    void configure(ThermalPrinterConfig config);
    bool isConfigured() const { return m_generator.has_value(); }
    // The spooler its `usb` jobs go through, for listing and checking queues the same way.
    spooler::Spooler &spooler() const { return m_spooler; }

    QCoro::Task<bool> connect();
    QCoro::Task<> disconnect();
    QCoro::Task<bool> printReceipt(ReceiptData data, ReceiptResolvedBranding branding,
                                   ReceiptSettingsModel settings);
    QCoro::Task<bool> openCashDrawer();
    QCoro::Task<bool> printRaw(QByteArray bytes);
    QCoro::Task<bool> printTestPage();
    // Forgets the printer in memory; the stored configuration is the settings screen's.
    QCoro::Task<> clearConfig();

private:
    void update(const ThermalPrinterState::Changes &changes);
    void setError(const QString &error);
    void closeBluetoothDetached();
    QCoro::Task<bool> connectNetwork();
    QCoro::Task<bool> sendBytes(QByteArray bytes);
    QCoro::Task<bool> sendToNetwork(QByteArray bytes);
    QCoro::Task<bool> sendToUsb(QByteArray bytes);

    Clock &m_clock;
    spooler::Spooler &m_spooler;
    BluetoothPrinterService m_bluetooth;
    std::optional<EscPosGenerator> m_generator;
    ThermalPrinterSocket m_socket;
};

// App-lifetime; made on first use with no configuration.
extern const NotifierProvider<ThermalPrinterNotifier> thermalPrinterProvider;

class AutoPrintEnabledNotifier final : public Notifier<bool> {
public:
    AutoPrintEnabledNotifier()
        : Notifier<bool>(false)
    {}
    void set(bool enabled) { setState(enabled); }
};

// Whether a finished sale prints its receipt by itself.
extern const NotifierProvider<AutoPrintEnabledNotifier> autoPrintEnabledProvider;

// Once at start-up: the stored printer configuration and the automatic-print switch.
extern const FutureProvider<bool> printerSettingsInitProvider;

// This device's stored printer settings, read and written for the settings screen so that no
// screen touches the cache: the receipt printer with the automatic-print switch, which the
// entries above run, and the invoice printer the print service uses. A read answers the
// stored text, none when nothing is stored; failures of the cache are raised.
QCoro::Task<std::optional<QString>> storedReceiptPrinter(ProviderContainer &container);
// Whether the stored switch is "true".
QCoro::Task<bool> storedAutoPrint(ProviderContainer &container);
QCoro::Task<std::optional<QString>> storedInvoicePrinter(ProviderContainer &container);
// A stored text read back; throws on one that is no JSON or not such a record.
ThermalPrinterConfig receiptPrinterFromStored(const QString &text);
InvoicePrinterProfile invoicePrinterFromStored(const QString &text);
// Both keys or neither: the holder never runs a printer other than the stored one.
QCoro::Task<> storeReceiptPrinter(ProviderContainer &container, ThermalPrinterConfig config,
                                  bool autoPrint);
QCoro::Task<> forgetReceiptPrinter(ProviderContainer &container);
QCoro::Task<> storeInvoicePrinter(ProviderContainer &container, InvoicePrinterProfile profile);
QCoro::Task<> forgetInvoicePrinter(ProviderContainer &container);

// The print service's way to this device's receipt printer: waits for the stored
// configuration, then prints through the holder above. The program installs it over
// receiptPrinterPortProvider.
class ThermalReceiptPrinterPort final : public ReceiptPrinterPort {
public:
    explicit ThermalReceiptPrinterPort(ProviderContainer &container)
        : m_container(container)
    {}
    QCoro::Task<> ensureSettingsLoaded() override;
    bool isConfigured() const override;
    QCoro::Task<bool> printReceipt(ReceiptData data, ReceiptResolvedBranding branding,
                                   ReceiptSettingsModel settings) override;
    QString lastError() const override;

private:
    ProviderContainer &m_container;
};

} // namespace kelvra
