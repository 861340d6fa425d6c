#pragma once
// The receipt settings screen's preview: a made-up sale laid out by the receipt layout the
// printers use, with the settings and branding as they stand, on the chosen paper, and
// rasterised the way the thermal printer's job is. So the preview is the print.

#include "data/models/receipt/receipt_settings_model.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

namespace kelvra {

class ReceiptLogoLoader;

// A sale that shows every block the settings switch: discounts, an original price, a note,
// modifiers, a customer on account with a credit balance, a cashier.
ReceiptData receiptPreviewSample(const QDateTime &date, const ReceiptResolvedBranding &branding);

struct ReceiptPreview {
    // The page at the printer's 203 dots per inch over white paper; null when it failed.
    QImage image;
    // Why there is no image (an unsupported paper size, font or density).
    QString error;
};

// Never throws. The logo comes through `logos` (https only), the layout and the rasterising
// run on the thread pool.
QCoro::Task<ReceiptPreview> renderReceiptPreview(ReceiptSettingsModel settings,
                                                 ReceiptResolvedBranding branding, QDateTime date,
                                                 ReceiptLogoLoader &logos);

} // namespace kelvra
