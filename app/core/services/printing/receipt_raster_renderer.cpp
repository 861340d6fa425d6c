#include "core/services/printing/receipt_raster_renderer.h"

#include "core/services/printing/receipt_pdf_generator.h"
#include "core/utils/async/thread_pool_run.h"

#include <QtCore/QBuffer>
#include <QtPdf/QPdfDocument>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelvra {

namespace {

// For an area-average shrink of `source` pixels to `target`: the source pixels each target
// pixel covers, with their shares of it (summing to 1). Without a shrink, each target pixel is
// its own source pixel, and those past the source's end are paper.
struct RasterAreaMap {
    std::vector<int> begin; // target + 1 offsets into index and weight
    std::vector<int> index;
    std::vector<float> weight;
};

RasterAreaMap rasterAreaMap(int source, int target)
{
    RasterAreaMap map;
    map.begin.reserve(static_cast<size_t>(target) + 1);
    const double scale = source > target ? double(source) / target : 1.0;
    for (int t = 0; t < target; ++t) {
        map.begin.push_back(static_cast<int>(map.index.size()));
        const double from = t * scale;
        const double to = std::min(double(source), (t + 1) * scale);
        for (int i = static_cast<int>(from); i < source && i < to; ++i) {
            const double overlap = std::min(to, i + 1.0) - std::max(from, double(i));
            if (overlap > 1e-9) {
                map.index.push_back(i);
                map.weight.push_back(static_cast<float>(overlap / scale));
            }
        }
    }
    map.begin.push_back(static_cast<int>(map.index.size()));
    return map;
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

QByteArray ReceiptRasterRenderer::encodePage(const QImage &page, int dotWidth, double threshold)
{
    // The rasteriser hands back premultiplied pixels: read them as they are rather than pay
    // for a converted copy of the whole page.
    const bool premultiplied = page.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = page.format() == QImage::Format_ARGB32 || premultiplied
                              ? page
                              : page.convertToFormat(QImage::Format_ARGB32);
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    // Wider than the roll: scaled to its width, the height in proportion. Narrower: as it is,
    // with paper to its right.
    const bool shrink = sourceWidth > dotWidth;
    const int height = shrink ? qMax(1, static_cast<int>(std::lround(double(dotWidth) * sourceHeight
                                                                     / sourceWidth)))
                              : sourceHeight;
    const RasterAreaMap across = rasterAreaMap(sourceWidth, dotWidth);
    const RasterAreaMap down = rasterAreaMap(sourceHeight, height);

    // The grey of one source row over white paper, already averaged across to the roll's
    // width. Grey and averaging are both linear, so taking the grey first changes nothing but
    // the work: one channel instead of three.
    std::vector<float> greyRow(static_cast<size_t>(sourceWidth));
    std::vector<float> acrossRow(static_cast<size_t>(dotWidth));
    int rowInAcross = -1;
    const auto sourceRow = [&](int y) -> const std::vector<float> & {
        if (y == rowInAcross)
            return acrossRow;
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        if (premultiplied) {
            // Colour already carries its alpha: over white adds the paper left uncovered.
            for (int x = 0; x < sourceWidth; ++x) {
                const QRgb pixel = line[x];
                greyRow[static_cast<size_t>(x)] =
                    0.299f * qRed(pixel) + 0.587f * qGreen(pixel) + 0.114f * qBlue(pixel)
                    + (255.0f - float(qAlpha(pixel)));
            }
        } else {
            for (int x = 0; x < sourceWidth; ++x) {
                const QRgb pixel = line[x];
                const float alpha = float(qAlpha(pixel));
                greyRow[static_cast<size_t>(x)] =
                    (0.299f * qRed(pixel) + 0.587f * qGreen(pixel) + 0.114f * qBlue(pixel))
                        * alpha / 255.0f
                    + (255.0f - alpha);
            }
        }
        for (int t = 0; t < dotWidth; ++t) {
            const int from = across.begin[static_cast<size_t>(t)];
            const int to = across.begin[static_cast<size_t>(t) + 1];
            float value = from == to ? 255.0f : 0.0f;
            for (int k = from; k < to; ++k)
                value += across.weight[static_cast<size_t>(k)]
                         * greyRow[static_cast<size_t>(across.index[static_cast<size_t>(k)])];
            acrossRow[static_cast<size_t>(t)] = value;
        }
        rowInAcross = y;
        return acrossRow;
    };

    const int bytesPerRow = (dotWidth + 7) / 8;
    std::vector<uchar> bits(static_cast<size_t>(bytesPerRow) * qMax(1, height), 0);
    std::vector<float> grey(static_cast<size_t>(dotWidth));
    // A grey level g (0..255) prints black when g / 255 is below the threshold.
    const float blackBelow = static_cast<float>(threshold * 255.0);
    int lastDarkRow = -1;
    for (int y = 0; y < height; ++y) {
        std::fill(grey.begin(), grey.end(), 0.0f);
        for (int k = down.begin[static_cast<size_t>(y)]; k < down.begin[static_cast<size_t>(y) + 1];
             ++k) {
            const float weight = down.weight[static_cast<size_t>(k)];
            const std::vector<float> &row = sourceRow(down.index[static_cast<size_t>(k)]);
            for (int x = 0; x < dotWidth; ++x)
                grey[static_cast<size_t>(x)] += weight * row[static_cast<size_t>(x)];
        }
        uchar *out = bits.data() + static_cast<size_t>(y) * bytesPerRow;
        bool dark = false;
        for (int x = 0; x < dotWidth; ++x) {
            if (grey[static_cast<size_t>(x)] < blackBelow) {
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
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
    const QList<QImage> pages = rasterisePages(pdf);
    QList<QByteArray> blocks;
    blocks.reserve(pages.size());
    for (const QImage &page : pages)
        blocks.append(encodePage(page, options.dotWidth, options.threshold));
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
