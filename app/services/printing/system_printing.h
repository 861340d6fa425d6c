#pragma once
// The operating system's print facilities as the till uses them: the printer list, the print
// dialog and a direct print to a named printer, each given finished PDF bytes. The widgets
// side supplies the real one (QPrinter); the default here has no printers and prints nothing.

#include "foundation/state/provider.h"
#include "services/printing/receipt_pdf_generator.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

struct SystemPrinterInfo {
    QString name;
    bool isDefault = false;
    bool operator==(const SystemPrinterInfo &) const = default;
};

class SystemPrinting {
public:
    virtual ~SystemPrinting() = default;
    virtual QCoro::Task<QList<SystemPrinterInfo>> listPrinters() = 0;
    // True when the user printed, false when the dialog was cancelled. `format` is used rather
    // than the printer's default paper; a roll format takes the document's page height.
    virtual QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName,
                                              ReceiptPageFormat format) = 0;
    // One job on `printerName`, no dialog; true when the platform took it.
    virtual QCoro::Task<bool> printDirect(QString printerName, QByteArray pdf, QString jobName,
                                          ReceiptPageFormat format) = 0;
};

class NoSystemPrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
};

extern const Provider<std::shared_ptr<SystemPrinting>> systemPrintingProvider;

// The thermal receipt printer as the print service needs it. The receipt printer's holder
// supplies it; the default has no printer configured.
class ReceiptPrinterPort {
public:
    virtual ~ReceiptPrinterPort() = default;
    // Completes when the device's printer settings are restored; throws when that failed.
    virtual QCoro::Task<> ensureSettingsLoaded() = 0;
    virtual bool isConfigured() const = 0;
    virtual QCoro::Task<bool> printReceipt(ReceiptData data, ReceiptResolvedBranding branding,
                                           ReceiptSettingsModel settings) = 0;
    // The last failure's text, empty when none.
    virtual QString lastError() const = 0;
};

class NoReceiptPrinter final : public ReceiptPrinterPort {
public:
    QCoro::Task<> ensureSettingsLoaded() override { co_return; }
    bool isConfigured() const override { return false; }
    QCoro::Task<bool> printReceipt(ReceiptData, ReceiptResolvedBranding,
                                   ReceiptSettingsModel) override
    {
        co_return false;
    }
    QString lastError() const override { return {}; }
};

extern const Provider<std::shared_ptr<ReceiptPrinterPort>> receiptPrinterPortProvider;

} // namespace kelvra
