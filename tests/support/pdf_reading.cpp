#include "support/pdf_reading.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <ZXing/ReadBarcode.h>

namespace kelvra::test {
namespace {

// The document keeps reading from the buffer: both live as long as the reader.
struct PdfReadingDocument {
    explicit PdfReadingDocument(const QByteArray &pdf)
    {
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    bool has(int page) const
    {
        return document.status() == QPdfDocument::Status::Ready && page >= 0 &&
               page < document.pageCount();
    }

    QBuffer buffer;
    QPdfDocument document;
};

} // namespace

int pdfPageCount(const QByteArray &pdf)
{
    PdfReadingDocument read(pdf);
    return read.document.status() == QPdfDocument::Status::Ready ? read.document.pageCount() : 0;
}

QSizeF pdfPageSize(const QByteArray &pdf, int page)
{
    PdfReadingDocument read(pdf);
    return read.has(page) ? read.document.pagePointSize(page) : QSizeF();
}

QString pdfPageText(const QByteArray &pdf, int page)
{
    PdfReadingDocument read(pdf);
    return read.has(page) ? read.document.getAllText(page).text() : QString();
}

QString pdfPageQrText(const QByteArray &pdf, int page)
{
    PdfReadingDocument read(pdf);
    if (!read.has(page))
        return {};
    const QSizeF points = read.document.pagePointSize(page);
    QImage image((points * 4).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, read.document.render(page, image.size()));
    }
    image = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

} // namespace kelvra::test
