#pragma once
// The system print facilities over QPrinter. Qt prints no PDF bytes, so each page is rendered
// with QPdfDocument and painted onto the printer.

#include "services/printing/system_printing.h"

class QPrinter;

namespace kelvra {

class QtSystemPrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override;
    QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName,
                                      ReceiptPageFormat format) override;
    QCoro::Task<bool> printDirect(QString printerName, QByteArray pdf, QString jobName,
                                  ReceiptPageFormat format) override;

    // Paints every page of `pdf` onto `printer`; false when the document cannot be read or
    // the printer refuses to start.
    static bool paintPdf(QPrinter &printer, const QByteArray &pdf);
};

} // namespace kelvra
