// PDF bytes reach a QPrinter page by page (here a PDF file printer, as no real one exists).

#include "ui_common/printing/qt_system_printing.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QByteArray qtPrintingTwoPagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Invoice 1042"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Page two"));
    }
    return buffer.data();
}

} // namespace

TEST(QtSystemPrintingTest, PaintsEveryPageOntoThePrinterAndRefusesNonPdf)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    ASSERT_TRUE(QtSystemPrinting::paintPdf(printer, qtPrintingTwoPagePdf()));

    QPdfDocument printed;
    printed.load(out);
    EXPECT_EQ(printed.pageCount(), 2);

    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
    EXPECT_FALSE(QtSystemPrinting::paintPdf(other, QByteArrayLiteral("not a pdf")));
}
