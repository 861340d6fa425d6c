#include "ui_common/printing/qt_system_printing.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace kelvra {

namespace {

// A roll has no height of its own: it takes the document's first page height.
QSizeF qtPrintPageSize(const ReceiptPageFormat &format, const QByteArray &pdf)
{
    if (format.height)
        return QSizeF(format.width, *format.height);
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const double height = document.pageCount() > 0 ? document.pagePointSize(0).height() : 0;
    return QSizeF(format.width, height > 0 ? height : format.width * 3);
}

void qtPrintApplyFormat(QPrinter &printer, const ReceiptPageFormat &format, const QByteArray &pdf,
                        const QString &jobName)
{
    const QSizeF size = qtPrintPageSize(format, pdf);
    const QPageSize pageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch);
    const QMarginsF margins(format.margin, format.margin, format.margin, format.margin);
    printer.setPageLayout(
        QPageLayout(pageSize, QPageLayout::Portrait, margins, QPageLayout::Point));
    printer.setDocName(jobName);
}

} // namespace

QCoro::Task<QList<SystemPrinterInfo>> QtSystemPrinting::listPrinters()
{
    QList<SystemPrinterInfo> out;
    const QString fallback = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        out << SystemPrinterInfo{info.printerName(), info.printerName() == fallback};
    co_return out;
}

bool QtSystemPrinting::paintPdf(QPrinter &printer, const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect target = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        const QSizeF points = document.pagePointSize(page);
        const double scale =
            std::min(target.width() / points.width(), target.height() / points.height());
        const QSize pixels = (points * scale).toSize();
        const QImage image = document.render(page, pixels);
        painter.drawImage(QRect(QPoint(0, 0), pixels), image);
    }
    return painter.end();
}

QCoro::Task<bool> QtSystemPrinting::printWithDialog(QByteArray pdf, QString jobName,
                                                    ReceiptPageFormat format)
{
    QPrinter printer(QPrinter::HighResolution);
    qtPrintApplyFormat(printer, format, pdf, jobName);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(jobName);
    if (dialog.exec() != QDialog::Accepted)
        co_return false;
    co_return paintPdf(printer, pdf);
}

QCoro::Task<bool> QtSystemPrinting::printDirect(QString printerName, QByteArray pdf,
                                                QString jobName, ReceiptPageFormat format)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (!printer.isValid())
        co_return false;
    qtPrintApplyFormat(printer, format, pdf, jobName);
    co_return paintPdf(printer, pdf);
}

} // namespace kelvra
