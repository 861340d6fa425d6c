#pragma once
// Turns a receipt PDF into one ESC/POS job of black-and-white raster images, so a thermal
// printer prints exactly what the system print dialog would, fonts, logo and codes included.
// Rasterising runs on the thread pool; the calling thread only awaits the bytes.

#include "services/printing/paper_width.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

namespace kelvra {

struct ReceiptPdfDocument;

class ReceiptRasterRenderer {
public:
    static constexpr int kDotsPerInch = 203;
    static constexpr int kDots58mm = 384;
    static constexpr int kDots80mm = 576;
    // The row count of one raster command is a 16-bit field.
    static constexpr int kMaxRowsPerBlock = 65535;

    struct JobOptions {
        int dotWidth = kDots80mm;
        double threshold = 0.55;
        bool cut = true;
        bool openDrawer = false;
        bool beep = false;
    };

    // One print as the printer's settings ask for it: the roll, the density ("light",
    // "normal" or "dark") and what the printer does after the receipt. An aggregate: build it
    // as a named value, never inside a co_await (GCC 12 destroys such temporaries twice).
    struct PrintRequest {
        PaperWidth paperWidth = PaperWidth::mm80;
        QString printDensity = QStringLiteral("normal");
        bool cut = true;
        bool openDrawer = false;
        bool beep = false;
    };

    // The job for a laid-out receipt: its PDF bytes through renderPdfToEscPos.
    static QCoro::Task<QByteArray> renderToEscPos(const ReceiptPdfDocument &pdf,
                                                  PrintRequest request);
    // Throws std::invalid_argument for an unsupported density before anything is rendered;
    // std::runtime_error when the bytes are no PDF or it has no page.
    static QCoro::Task<QByteArray> renderPdfToEscPos(QByteArray pdf, PrintRequest request);

    // 384 dots for the 58 mm roll, 576 for the 80 mm one.
    static constexpr int dotWidthFor(PaperWidth paperWidth)
    {
        return paperWidth == PaperWidth::mm58 ? kDots58mm : kDots80mm;
    }

    // The grey level below which a dot prints black; throws std::invalid_argument for
    // anything but "light", "normal" or "dark".
    static double densityThreshold(const QString &printDensity);

    // The whole job for the given PDF bytes, synchronously (the awaitable forms run this on
    // the thread pool). Throws std::runtime_error when the PDF cannot be read or has no page.
    static QByteArray buildJob(const QByteArray &pdf, const JobOptions &options);
    static QCoro::Task<QByteArray> buildJobInPool(QByteArray pdf, JobOptions options);

    // The pages at 203 dpi, as the rasteriser gives them (transparent where nothing is drawn).
    static QList<QImage> rasterisePages(const QByteArray &pdf);
    // One page's raster command (several for a page taller than one command can carry): over
    // white paper, fitted to `dotWidth` (shrunk by area average, or padded with paper on the
    // right), grey, thresholded, trailing paper trimmed, the leftmost dot in the high bit.
    static QByteArray encodePage(const QImage &page, int dotWidth, double threshold);
    static QByteArray frame(const QList<QByteArray> &blocks, bool cut, bool openDrawer, bool beep);
};

} // namespace kelvra
