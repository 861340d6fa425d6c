// The raster job: bytes of the raster command and the framing, the fit to the roll, the
// density threshold, and a PDF page coming back out of the job as the page it was.

#include "services/printing/receipt_raster_renderer.h"

#include "support/async_test.h"

#include <QtCore/QBuffer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

QByteArray rasterHex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper();
}

QImage rasterWhite(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A one-page PDF of the given size in points, drawn by `paint` in points.
QByteArray rasterTestPdf(QSizeF points, const std::function<void(QPainter &)> &paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        paint(painter);
    }
    return buffer.data();
}

QImage rasterOverWhite(const QImage &page)
{
    QImage paper = rasterWhite(page.width(), page.height());
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}

struct DecodedRaster {
    int bytesPerRow = 0;
    int rows = 0;
    QImage image; // white paper, black dots
};

// Reads back every GS v 0 block of a job, stacked.
QList<DecodedRaster> decodeRasterBlocks(const QByteArray &job)
{
    QList<DecodedRaster> blocks;
    qsizetype at = 0;
    while ((at = job.indexOf(QByteArray("\x1d\x76\x30\x00", 4), at)) >= 0) {
        const auto byte = [&job](qsizetype i) { return static_cast<uchar>(job.at(i)); };
        DecodedRaster block;
        block.bytesPerRow = byte(at + 4) | (byte(at + 5) << 8);
        block.rows = byte(at + 6) | (byte(at + 7) << 8);
        block.image = rasterWhite(block.bytesPerRow * 8, block.rows);
        const qsizetype data = at + 8;
        for (int y = 0; y < block.rows; ++y) {
            for (int x = 0; x < block.bytesPerRow * 8; ++x) {
                if (byte(data + qsizetype(y) * block.bytesPerRow + x / 8) & (0x80 >> (x % 8)))
                    block.image.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        at = data + qsizetype(block.rows) * block.bytesPerRow;
        blocks.append(block);
    }
    return blocks;
}

} // namespace

TEST(ReceiptRasterRenderer, ARasterBlockCarriesTheLeftmostDotInTheHighBit)
{
    QImage page = rasterWhite(576, 10);
    page.setPixel(0, 0, qRgb(0, 0, 0));
    const QByteArray block = ReceiptRasterRenderer::encodePage(page, 576, 0.55);
    ASSERT_EQ(block.size(), 8 + 72); // trimmed to its one dark row
    EXPECT_EQ(rasterHex(block.left(8)), QByteArray("1D 76 30 00 48 00 01 00"));
    EXPECT_EQ(static_cast<uchar>(block.at(8)), 0x80);
    EXPECT_EQ(block.mid(9), QByteArray(71, '\0'));

    // 385 dots need 49 bytes a row; the dots past the width stay clear.
    QImage odd = rasterWhite(385, 2);
    odd.setPixel(384, 1, qRgb(0, 0, 0));
    const QByteArray oddBlock = ReceiptRasterRenderer::encodePage(odd, 385, 0.55);
    EXPECT_EQ(rasterHex(oddBlock.left(8)), QByteArray("1D 76 30 00 31 00 02 00"));
    EXPECT_EQ(static_cast<uchar>(oddBlock.at(8 + 49 + 48)), 0x80);

    // A blank page is one blank row, never nothing.
    const QByteArray blank = ReceiptRasterRenderer::encodePage(rasterWhite(576, 300), 576, 0.55);
    EXPECT_EQ(rasterHex(blank.left(8)), QByteArray("1D 76 30 00 48 00 01 00"));
    EXPECT_EQ(blank.mid(8), QByteArray(72, '\0'));
}

TEST(ReceiptRasterRenderer, APageTallerThanOneBlockIsSentAsSeveral)
{
    QImage page = rasterWhite(8, 70000);
    page.setPixel(0, 0, qRgb(0, 0, 0));
    page.setPixel(7, 69999, qRgb(0, 0, 0));
    const QList<DecodedRaster> blocks =
        decodeRasterBlocks(ReceiptRasterRenderer::encodePage(page, 8, 0.55));
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].rows, 65535);
    EXPECT_EQ(blocks[1].rows, 70000 - 65535);
    EXPECT_EQ(blocks[0].image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(blocks[1].image.pixel(7, 70000 - 65535 - 1), qRgb(0, 0, 0));
}

TEST(ReceiptRasterRenderer, DensityChoosesTheGreyThatPrintsBlack)
{
    // Grey 120 of 255 (0.47): dark and normal print it, light leaves it white.
    QImage grey = rasterWhite(8, 1);
    grey.setPixel(0, 0, qRgb(120, 120, 120));
    const struct {
        const char *density;
        uchar firstByte;
    } cases[] = {{"light", 0x00}, {"normal", 0x80}, {"dark", 0x80}};
    for (const auto &c : cases) {
        const double threshold =
            ReceiptRasterRenderer::densityThreshold(QString::fromLatin1(c.density));
        EXPECT_EQ(static_cast<uchar>(ReceiptRasterRenderer::encodePage(grey, 8, threshold).at(8)),
                  c.firstByte)
            << c.density;
    }
    try {
        ReceiptRasterRenderer::densityThreshold(QStringLiteral("Dark"));
        FAIL() << "Dark was accepted";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Unsupported receipt print density: Dark");
    }
}

TEST(ReceiptRasterRenderer, TheJobIsFramedByItsFlags)
{
    const QList<QByteArray> blocks = {QByteArray("\x1d\x76\x30\x00\x01\x00\x01\x00\x00", 9)};
    const QByteArray off = ReceiptRasterRenderer::frame(blocks, false, false, false);
    EXPECT_EQ(rasterHex(off), QByteArray("1B 40 1B 61 01 1D 76 30 00 01 00 01 00 00 1B 64 03"));
    const QByteArray on = ReceiptRasterRenderer::frame(blocks, true, true, true);
    EXPECT_TRUE(rasterHex(on).endsWith("1B 64 03 1B 70 00 19 FA 1D 56 00 1B 42 02 04"))
        << rasterHex(on).constData();
}

TEST(ReceiptRasterRenderer, ThePageIsFittedToTheRollWidth)
{
    // 639 dots shrink to 576 and 100 rows to 90 (576 * 100 / 639 = 90.1); a dark bottom row
    // keeps them all.
    QImage wide = rasterWhite(639, 100);
    for (int x = 0; x < 639; ++x)
        wide.setPixel(x, 99, qRgb(0, 0, 0));
    const QList<DecodedRaster> shrunk =
        decodeRasterBlocks(ReceiptRasterRenderer::encodePage(wide, 576, 0.55));
    ASSERT_EQ(shrunk.size(), 1);
    EXPECT_EQ(shrunk[0].bytesPerRow, 72);
    EXPECT_EQ(shrunk[0].rows, 90);

    // A narrow page keeps its place at the left; the paper to its right is white.
    QImage narrow = rasterWhite(300, 5);
    narrow.setPixel(0, 0, qRgb(0, 0, 0));
    narrow.setPixel(299, 0, qRgb(0, 0, 0));
    const QList<DecodedRaster> padded =
        decodeRasterBlocks(ReceiptRasterRenderer::encodePage(narrow, 576, 0.55));
    ASSERT_EQ(padded.size(), 1);
    EXPECT_EQ(padded[0].bytesPerRow, 72);
    EXPECT_EQ(padded[0].image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(padded[0].image.pixel(299, 0), qRgb(0, 0, 0));
    EXPECT_EQ(padded[0].image.pixel(575, 0), qRgb(255, 255, 255));

    // Transparent page areas are paper; a faint black is a light grey.
    QImage clear(8, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 255));
    clear.setPixel(1, 0, qRgba(0, 0, 0, 100)); // grey 155 over white, 0.61
    const QByteArray block = ReceiptRasterRenderer::encodePage(clear, 8, 0.55);
    EXPECT_EQ(static_cast<uchar>(block.at(8)), 0x80);
    EXPECT_EQ(static_cast<uchar>(ReceiptRasterRenderer::encodePage(clear, 8, 0.70).at(8)), 0xC0);
}

TEST(ReceiptRasterRenderer, APdfPageComesBackOutOfTheJobAsRendered)
{
    // An 80 mm page with text, a bar and a diagonal line.
    const QSizeF page(226.77, 300);
    const QByteArray pdf = rasterTestPdf(page, [](QPainter &painter) {
        painter.fillRect(QRectF(30, 40, 120, 12), Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QPointF(30, 100), QStringLiteral("Receipt 1042"));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(20, 150), QPointF(200, 250));
    });
    ReceiptRasterRenderer::JobOptions options;
    options.cut = true;
    const QByteArray job = await(ReceiptRasterRenderer::buildJobInPool(pdf, options));
    EXPECT_TRUE(rasterHex(job).startsWith("1B 40 1B 61 01 1D 76 30 00 48 00"));
    const QList<DecodedRaster> blocks = decodeRasterBlocks(job);
    ASSERT_EQ(blocks.size(), 1);
    const DecodedRaster &raster = blocks.first();
    EXPECT_EQ(raster.bytesPerRow, 72);
    // Trimmed below the line's end (y 250 of 300 points).
    EXPECT_NEAR(raster.rows, 250.0 * 203 / 72 * 576 / 639, 6);

    // The same page rendered straight at the roll's width, thresholded the same way.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QImage reference =
        rasterOverWhite(document.render(0, QSize(576, qRound(576 * page.height() / page.width()))));
    // The two roads scale differently, so an edge may move by a dot: a dot matches when the
    // other image has one within a dot of it.
    const auto darkAt = [](const QImage &image, int x, int y, bool decoded) {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return false;
        return decoded ? image.pixel(x, y) == qRgb(0, 0, 0) : qGray(image.pixel(x, y)) < 0.55 * 255;
    };
    const auto near = [&darkAt](const QImage &image, int x, int y, bool decoded) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (darkAt(image, x + dx, y + dy, decoded))
                    return true;
            }
        }
        return false;
    };
    int unmatched = 0;
    int dark = 0;
    for (int y = 0; y < raster.rows; ++y) {
        for (int x = 0; x < 576; ++x) {
            const bool printed = darkAt(raster.image, x, y, true);
            const bool expected = darkAt(reference, x, y, false);
            dark += expected ? 1 : 0;
            if ((printed && !near(reference, x, y, false)) ||
                (expected && !near(raster.image, x, y, true)))
                ++unmatched;
        }
    }
    EXPECT_GT(dark, 2000);
    EXPECT_LT(unmatched, dark / 100) << unmatched << " of " << dark << " dots unmatched";

    // The 58 mm roll gets 48-byte rows from the same 80 mm page.
    options.dotWidth = ReceiptRasterRenderer::kDots58mm;
    EXPECT_EQ(decodeRasterBlocks(ReceiptRasterRenderer::buildJob(pdf, options)).first().bytesPerRow,
              48);
}

TEST(ReceiptRasterRenderer, BytesThatAreNoPdfFail)
{
    EXPECT_THROW(ReceiptRasterRenderer::buildJob(QByteArray("not a pdf"), {}), std::runtime_error);
}
