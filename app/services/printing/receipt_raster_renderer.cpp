#include "services/printing/receipt_raster_renderer.h"

#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/parallel_chunks.h"
#include "services/printing/receipt_pdf_generator.h"

#include <QtCore/QBuffer>
#include <QtPdf/QPdfDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelvra {

namespace {

// For an area-average shrink of `source` pixels to `target`: the source pixels each target
// pixel covers, with their shares of it in 1/1024ths (summing to exactly 1024). Without a
// shrink, each target pixel is its own source pixel, and those past the source's end are paper.
constexpr int kRasterWeightOne = 1024;

struct RasterAreaMap {
    std::vector<int> begin; // target + 1 offsets into index and weight
    std::vector<int> index;
    std::vector<int> weight;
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
        int given = 0;
        for (int i = static_cast<int>(from); i < source && i < to; ++i) {
            const double overlap = std::min(to, i + 1.0) - std::max(from, double(i));
            if (overlap > 1e-9) {
                const int weight =
                    static_cast<int>(std::lround(overlap / scale * kRasterWeightOne));
                map.index.push_back(i);
                map.weight.push_back(weight);
                given += weight;
            }
        }
        // Rounding leftovers go to the last share, so paper stays exactly paper.
        if (map.begin.back() != static_cast<int>(map.index.size()))
            map.weight.back() += kRasterWeightOne - given;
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
    out.append(reinterpret_cast<const char *>(bits.data()) +
                   static_cast<qsizetype>(firstRow) * bytesPerRow,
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
        throw std::runtime_error(QStringLiteral("Could not read receipt PDF (error %1)")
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
    // The rasteriser hands back straight (not premultiplied) ARGB: that and the premultiplied
    // form are read as they are; anything else is converted once.
    const bool premultiplied = page.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = page.format() == QImage::Format_ARGB32 || premultiplied
                              ? page
                              : page.convertToFormat(QImage::Format_ARGB32);
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    // Wider than the roll: scaled to its width, the height in proportion. Narrower: as it is,
    // with paper to its right.
    const bool shrink = sourceWidth > dotWidth;
    const int height =
        shrink
            ? qMax(1, static_cast<int>(std::lround(double(dotWidth) * sourceHeight / sourceWidth)))
            : sourceHeight;
    const RasterAreaMap across = rasterAreaMap(sourceWidth, dotWidth);
    const RasterAreaMap down = rasterAreaMap(sourceHeight, height);
    // Fitting a page to a roll of nearly its width gives every roll dot at most three
    // neighbouring source pixels: that common case (an 80 mm page on an 80 mm roll) gets a
    // loop of fixed shape. Missing taps read the paper kept past the row's end, with no weight.
    constexpr int kRasterFixedTaps = 3;
    bool fixedTaps = true;
    std::vector<int> firstTap(static_cast<size_t>(dotWidth));
    std::vector<std::array<int, kRasterFixedTaps>> tapWeights(static_cast<size_t>(dotWidth));
    for (int t = 0; t < dotWidth && fixedTaps; ++t) {
        const int from = across.begin[static_cast<size_t>(t)];
        const int taps = across.begin[static_cast<size_t>(t) + 1] - from;
        fixedTaps = taps >= 1 && taps <= kRasterFixedTaps;
        if (!fixedTaps)
            break;
        firstTap[static_cast<size_t>(t)] = across.index[static_cast<size_t>(from)];
        auto &weights = tapWeights[static_cast<size_t>(t)];
        weights.fill(0);
        for (int k = 0; k < taps; ++k)
            weights[static_cast<size_t>(k)] = across.weight[static_cast<size_t>(from + k)];
    }

    // Grey levels in 1/256ths of a step (0 black .. 65280 white), over white paper: a colour
    // covers its alpha's share, the paper shows through the rest. Grey and averaging are both
    // linear, so the grey is taken first: one channel instead of three.
    constexpr int paperGrey = 255 * 256;
    const int bytesPerRow = (dotWidth + 7) / 8;
    std::vector<uchar> bits(static_cast<size_t>(bytesPerRow) * qMax(1, height), 0);
    // A grey level g (0..255) prints black when g / 255 is below the threshold.
    const int limit = static_cast<int>(std::lround(threshold * paperGrey)) * kRasterWeightOne;

    // Rows are independent: bands of them are encoded on all cores at once, each band reading
    // the source rows it covers.
    forEachChunk(height, 1024, [&](qsizetype firstRow, qsizetype endRow) {
        std::vector<int> greyRow(static_cast<size_t>(sourceWidth) + kRasterFixedTaps, paperGrey);
        std::vector<int> acrossRow(static_cast<size_t>(dotWidth));
        std::vector<int> grey(static_cast<size_t>(dotWidth) + 8, paperGrey * kRasterWeightOne);
        int rowInAcross = -1;
        bool acrossIsPaper = false;
        // The source row averaged across to the roll's width; false when it is all paper.
        const auto sourceRow = [&](int y) -> bool {
            if (y == rowInAcross)
                return !acrossIsPaper;
            rowInAcross = y;
            const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            int *greys = greyRow.data();
            int darkest = paperGrey;
            for (int x = 0; x < sourceWidth; ++x) {
                // Most of a receipt is untouched page: runs of clear pixels are paper, four at
                // a time.
                if (x + 4 <= sourceWidth &&
                    (line[x] | line[x + 1] | line[x + 2] | line[x + 3]) == 0) {
                    greys[x] = greys[x + 1] = greys[x + 2] = greys[x + 3] = paperGrey;
                    x += 3;
                    continue;
                }
                const QRgb pixel = line[x];
                const unsigned alpha = qAlpha(pixel);
                const unsigned luminance =
                    77u * qRed(pixel) + 150u * qGreen(pixel) + 29u * qBlue(pixel);
                const unsigned covered = premultiplied ? luminance : luminance * alpha / 255u;
                const int value = static_cast<int>(covered + 256u * (255u - alpha));
                greys[x] = value;
                darkest = std::min(darkest, value);
            }
            acrossIsPaper = darkest >= paperGrey;
            if (acrossIsPaper)
                return false;
            if (fixedTaps) {
                const int *tap = firstTap.data();
                const auto *weights = tapWeights.data();
                for (int t = 0; t < dotWidth; ++t) {
                    const int *g = greys + tap[t];
                    const auto &w = weights[t];
                    acrossRow[static_cast<size_t>(t)] =
                        (w[0] * g[0] + w[1] * g[1] + w[2] * g[2] + kRasterWeightOne / 2) /
                        kRasterWeightOne;
                }
                return true;
            }
            const int *index = across.index.data();
            const int *weight = across.weight.data();
            for (int t = 0; t < dotWidth; ++t) {
                const int from = across.begin[static_cast<size_t>(t)];
                const int to = across.begin[static_cast<size_t>(t) + 1];
                int value = 0;
                for (int k = from; k < to; ++k)
                    value += weight[k] * greys[index[k]];
                acrossRow[static_cast<size_t>(t)] =
                    from == to ? paperGrey : (value + kRasterWeightOne / 2) / kRasterWeightOne;
            }
            return true;
        };
        for (int y = static_cast<int>(firstRow); y < static_cast<int>(endRow); ++y) {
            const int from = down.begin[static_cast<size_t>(y)];
            const int to = down.begin[static_cast<size_t>(y) + 1];
            // Rows of nothing but paper print nothing: their bits stay clear.
            bool anyInk = false;
            int paperWeight = 0;
            for (int k = from; k < to; ++k) {
                const int weight = down.weight[static_cast<size_t>(k)];
                if (!sourceRow(down.index[static_cast<size_t>(k)])) {
                    paperWeight += weight;
                    continue;
                }
                const int *row = acrossRow.data();
                int *sum = grey.data();
                if (!anyInk) {
                    for (int x = 0; x < dotWidth; ++x)
                        sum[x] = weight * row[x];
                    anyInk = true;
                } else {
                    for (int x = 0; x < dotWidth; ++x)
                        sum[x] += weight * row[x];
                }
            }
            if (!anyInk)
                continue;
            if (paperWeight > 0) {
                for (int x = 0; x < dotWidth; ++x)
                    grey[static_cast<size_t>(x)] += paperWeight * paperGrey;
            }
            uchar *out = bits.data() + static_cast<size_t>(y) * bytesPerRow;
            const int *g = grey.data();
            for (int byte = 0; byte < bytesPerRow; ++byte, g += 8) {
                out[byte] = static_cast<uchar>((int(g[0] < limit) << 7) | (int(g[1] < limit) << 6) |
                                               (int(g[2] < limit) << 5) | (int(g[3] < limit) << 4) |
                                               (int(g[4] < limit) << 3) | (int(g[5] < limit) << 2) |
                                               (int(g[6] < limit) << 1) | int(g[7] < limit));
            }
        }
    });

    // Blank paper after the last dot is not fed; a blank page keeps one row.
    int rows = height;
    while (rows > 1) {
        const uchar *row = bits.data() + static_cast<size_t>(rows - 1) * bytesPerRow;
        if (std::any_of(row, row + bytesPerRow, [](uchar byte) { return byte != 0; }))
            break;
        --rows;
    }
    QByteArray out;
    out.reserve(rows * bytesPerRow + 8 * (rows / kMaxRowsPerBlock + 1));
    for (int first = 0; first < rows; first += kMaxRowsPerBlock)
        appendRasterBlock(out, bits, bytesPerRow, first, qMin(kMaxRowsPerBlock, rows - first));
    return out;
}

QByteArray ReceiptRasterRenderer::frame(const QList<QByteArray> &blocks, bool cut, bool openDrawer,
                                        bool beep)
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
                                                              PrintRequest request)
{
    return renderPdfToEscPos(pdf.bytes, std::move(request));
}

QCoro::Task<QByteArray> ReceiptRasterRenderer::renderPdfToEscPos(QByteArray pdf,
                                                                 PrintRequest request)
{
    JobOptions options;
    options.dotWidth = dotWidthFor(request.paperWidth);
    options.threshold = densityThreshold(request.printDensity);
    options.cut = request.cut;
    options.openDrawer = request.openDrawer;
    options.beep = request.beep;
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
