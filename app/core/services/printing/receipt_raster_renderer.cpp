#include "core/services/printing/receipt_raster_renderer.h"

#include "core/services/printing/receipt_pdf_generator.h"
#include "core/utils/async/thread_pool_run.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelvra {

namespace {

// Integer luminance 0..255 with the printer's weights.
inline int rasterLuminance(QRgb pixel)
{
    return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel) + 500) / 1000;
}

void appendRasterBlock(QByteArray &out, const std::vector<uchar> &bits, int bytesPerRow,
                       int firstRow, int rows)
{
    out.append('\x1d');
    out.append('\x76');
    out.append('\x30');
    out.append('\x00');
    out.append(static_cast<char>(bytesPerRow & 0xff));
    out.append(static_cast<char>((bytesPerRow >> 8) & 0xff));
    out.append(static_cast<char>(rows & 0xff));
    out.append(static_cast<char>((rows >> 8) & 0xff));
    out.append(reinterpret_cast<const char *>(bits.data())
                   + static_cast<qsizetype>(firstRow) * bytesPerRow,
               static_cast<qsizetype>(rows) * bytesPerRow);
}

} // namespace

double ReceiptRasterRenderer::densityThreshold(const QString &printDensity)
{
    if (printDensity == QLatin1String("light"))
        return 0.40;
    if (printDensity == QLatin1String("normal"))
        return 0.55;
    if (printDensity == QLatin1String("dark"))
        return 0.70;
    throw std::invalid_argument(
        QStringLiteral("Unsupported receipt print density: %1").arg(printDensity).toStdString());
}

QList<QImage> ReceiptRasterRenderer::rasterisePages(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() == QPdfDocument::Status::Error) {
        throw std::runtime_error(
            QStringLiteral("Could not read receipt PDF (error %1)")
                .arg(static_cast<int>(document.error()))
                .toStdString());
    }
    QList<QImage> pages;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        const QSize dots(qMax(1, qRound(points.width() * kDotsPerInch / 72.0)),
                         qMax(1, qRound(points.height() * kDotsPerInch / 72.0)));
        // Grey is all the printer keeps; the rasteriser's own grey pass is cheaper than colour.
        QPdfDocumentRenderOptions renderOptions;
        renderOptions.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Grayscale);
        QImage raster = document.render(page, dots, renderOptions);
        if (raster.isNull())
            throw std::runtime_error("Could not rasterize receipt PDF");
        pages.append(std::move(raster));
    }
    if (pages.isEmpty())
        throw std::runtime_error("Could not rasterize receipt PDF");
    return pages;
}

QImage ReceiptRasterRenderer::rasterToImage(QImage page)
{
    // Each channel blended by alpha over white paper, in place: a receipt's raster is
    // megapixels, and a second copy of it costs more than the blending.
    if (page.format() != QImage::Format_ARGB32)
        page = page.convertToFormat(QImage::Format_ARGB32);
    const int width = page.width();
    for (int y = 0; y < page.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(page.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            const unsigned alpha = qAlpha(pixel);
            if (alpha == 255)
                continue;
            const unsigned white = 255 * (255 - alpha) + 127;
            line[x] = qRgb(int((qRed(pixel) * alpha + white) / 255),
                           int((qGreen(pixel) * alpha + white) / 255),
                           int((qBlue(pixel) * alpha + white) / 255));
        }
    }
    page.reinterpretAsFormat(QImage::Format_RGB32);
    return page;
}

QImage ReceiptRasterRenderer::fitToWidth(const QImage &image, int dotWidth)
{
    if (image.width() == dotWidth)
        return image;
    if (image.width() > dotWidth) {
        const int height = qMax(
            1, static_cast<int>(std::lround(double(dotWidth) * image.height() / image.width())));
        // Qt's smooth scaling averages the covered area when it shrinks.
        return image.scaled(dotWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage padded(dotWidth, image.height(), QImage::Format_RGB32);
    padded.fill(Qt::white);
    QPainter painter(&padded);
    painter.drawImage(0, 0, image);
    painter.end();
    return padded;
}

QByteArray ReceiptRasterRenderer::encodePage(const QImage &fitted, double threshold)
{
    const QImage image = fitted.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const int bytesPerRow = (width + 7) / 8;
    std::vector<uchar> bits(static_cast<size_t>(bytesPerRow) * qMax(1, height), 0);
    // A grey level g (0..255) prints black when g / 255 is below the threshold.
    const double blackBelow = threshold * 255.0;
    int lastDarkRow = -1;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *row = bits.data() + static_cast<size_t>(y) * bytesPerRow;
        bool dark = false;
        for (int x = 0; x < width; ++x) {
            if (rasterLuminance(line[x]) < blackBelow) {
                row[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
                dark = true;
            }
        }
        if (dark)
            lastDarkRow = y;
    }
    // Blank paper after the last dot is not fed; a blank page keeps one row.
    const int rows = qMax(1, lastDarkRow + 1);
    QByteArray out;
    out.reserve(rows * bytesPerRow + 8 * (rows / kMaxRowsPerBlock + 1));
    for (int first = 0; first < rows; first += kMaxRowsPerBlock)
        appendRasterBlock(out, bits, bytesPerRow, first, qMin(kMaxRowsPerBlock, rows - first));
    return out;
}

QByteArray ReceiptRasterRenderer::frame(const QList<QByteArray> &blocks, bool cut,
                                        bool openDrawer, bool beep)
{
    QByteArray job("\x1b\x40\x1b\x61\x01", 5);
    for (const QByteArray &block : blocks)
        job += block;
    job += QByteArray("\x1b\x64\x03", 3);
    if (openDrawer)
        job += QByteArray("\x1b\x70\x00\x19\xfa", 5);
    if (cut)
        job += QByteArray("\x1d\x56\x00", 3);
    if (beep)
        job += QByteArray("\x1b\x42\x02\x04", 4);
    return job;
}

QByteArray ReceiptRasterRenderer::buildJob(const QByteArray &pdf, const JobOptions &options)
{
    QList<QImage> pages = rasterisePages(pdf);
    QList<QByteArray> blocks;
    blocks.reserve(pages.size());
    for (QImage &page : pages) {
        blocks.append(encodePage(fitToWidth(rasterToImage(std::move(page)), options.dotWidth),
                                 options.threshold));
    }
    return frame(blocks, options.cut, options.openDrawer, options.beep);
}

QCoro::Task<QByteArray> ReceiptRasterRenderer::renderToEscPos(const ReceiptPdfDocument &pdf,
                                                               bool cut, bool beep,
                                                               bool openDrawer,
                                                               PaperWidth paperWidth,
                                                               const QString &printDensity)
{
    return renderPdfToEscPos(pdf.bytes, cut, openDrawer, paperWidth, beep, printDensity);
}

QCoro::Task<QByteArray> ReceiptRasterRenderer::renderPdfToEscPos(QByteArray pdf, bool cut,
                                                                  bool openDrawer,
                                                                  PaperWidth paperWidth, bool beep,
                                                                  QString printDensity)
{
    JobOptions options;
    options.dotWidth = dotWidthFor(paperWidth);
    options.threshold = densityThreshold(printDensity);
    options.cut = cut;
    options.openDrawer = openDrawer;
    options.beep = beep;
    co_return co_await buildJobInPool(std::move(pdf), options);
}

QCoro::Task<QByteArray> ReceiptRasterRenderer::buildJobInPool(QByteArray pdf, JobOptions options)
{
    // Named, not a temporary inside co_await: GCC 12 destroys such temporaries twice.
    auto render = [pdf = std::move(pdf), options] { return buildJob(pdf, options); };
    auto rendering = runInThreadPool(std::move(render));
    co_return co_await std::move(rendering);
}

} // namespace kelvra
