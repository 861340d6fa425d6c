#pragma once
// Receipts on demand and invoices: the thermal printer when it can, else the system print
// dialog, so a receipt always reaches paper. Stateless between calls: each call reads the
// printer and the settings afresh. Nothing here throws; failures are false and one log line.

#include "foundation/state/provider.h"
#include "services/printing/system_printing.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ProviderContainer;

class PrintService {
public:
    explicit PrintService(ProviderContainer &container);

    QCoro::Task<bool> printReceiptAuto(ReceiptData data);
    // Every copy through the dialog; false at the first cancelled one.
    QCoro::Task<bool> printReceiptPdf(ReceiptData data, ReceiptResolvedBranding branding,
                                      ReceiptSettingsModel settings);
    // An empty list when the platform fails.
    QCoro::Task<QList<SystemPrinterInfo>> getAvailablePrinters();
    // On this device's invoice printer, else through the dialog. `invoiceNumber` names the job.
    QCoro::Task<bool> printInvoicePdf(QByteArray pdf, QString invoiceNumber);

    // Letter when paper_size is exactly "letter", else A4.
    static ReceiptPageFormat invoicePageFormatFor(const QString &paperSize);
    static constexpr int kMaxCopies = 5;

private:
    ProviderContainer &m_container;
};

extern const Provider<std::shared_ptr<PrintService>> printServiceProvider;

} // namespace kelvra
