#pragma once
// Lays one receipt out as a PDF. The same document goes to the system print dialog and,
// rasterised, to the thermal printer, so both roads print alike. A roll is one page as tall as
// its content; on A4 and Letter the receipt runs over as many pages of that size as it needs,
// its totals together on one.

#include "data/models/receipt/receipt_settings_model.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ReceiptLogoLoader;

// The page of a paper_size, in points. A roll has no height of its own.
struct ReceiptPageFormat {
    static constexpr double kMarginPoints = 8.0 * 72.0 / 25.4;

    double width = 0;
    std::optional<double> height;
    double margin = kMarginPoints;

    bool isRoll() const { return !height.has_value(); }
    bool operator==(const ReceiptPageFormat &) const = default;
};

// A laid-out receipt: the PDF file's bytes and the size of its pages in points.
struct ReceiptPdfDocument {
    QByteArray bytes;
    QSizeF pageSize;
};

class ReceiptPdfGenerator {
public:
    // Logos come through `logos`; the program's loader unless a test gives its own.
    ReceiptPdfGenerator();
    explicit ReceiptPdfGenerator(ReceiptLogoLoader &logos);

    // Throws std::invalid_argument for an unsupported paper size, font family or font size,
    // before anything is fetched or drawn. A logo that cannot be had prints no logo.
    QCoro::Task<ReceiptPdfDocument> generate(ReceiptData data, ReceiptSettingsModel settings,
                                             ReceiptResolvedBranding branding = {});

    // Throws std::invalid_argument with "Unsupported receipt paper size: <value>".
    static ReceiptPageFormat pageFormatFor(const ReceiptSettingsModel &settings);

    // The layout alone, with the logo already in hand (a null image for none).
    static ReceiptPdfDocument layout(const ReceiptData &data, const ReceiptSettingsModel &settings,
                                     const ReceiptResolvedBranding &branding, const QImage &logo);

private:
    ReceiptLogoLoader &m_logos;
};

} // namespace kelvra
