#include "features/settings/state/receipt_preview.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "services/printing/receipt_fonts.h"
#include "services/printing/receipt_logo_loader.h"
#include "services/printing/receipt_pdf_generator.h"
#include "services/printing/receipt_raster_renderer.h"

#include <QtGui/QPainter>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

ReceiptItem receiptPreviewItem(const QString &title, double quantity, qint64 unitCents)
{
    ReceiptItem::Fields fields;
    fields.title = title;
    fields.quantity = quantity;
    fields.unitPrice = Money::fromCents(unitCents);
    fields.lineTotal = Money::fromReal(quantity * double(unitCents) / 100.0);
    return ReceiptItem(fields);
}

QImage receiptPreviewOnPaper(const QImage &page)
{
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}

} // namespace

ReceiptData receiptPreviewSample(const QDateTime &date, const ReceiptResolvedBranding &branding)
{
    ReceiptData::Fields fields;
    fields.orderNumber = u"#1042"_s;
    fields.date = date;
    fields.storeName = branding.storeName().value_or(u"Your Store"_s);
    fields.storeAddress = u"12 Harbour Road"_s;
    fields.storePhone = u"+960 300 1234"_s;
    fields.storeEmail = u"hello@example.com"_s;

    ReceiptItem coffee = receiptPreviewItem(u"Iced Coffee"_s, 2, 4500);
    ReceiptItem::Fields coffeeFields = coffee.fields();
    coffeeFields.variantTitle = u"Large"_s;
    coffeeFields.sku = u"COF-L"_s;
    coffeeFields.modifiers = {u"Oat milk"_s};
    coffeeFields.note = u"Less ice"_s;
    ReceiptItem bananas = receiptPreviewItem(u"Bananas"_s, 1.25, 2400);
    ReceiptItem::Fields bananaFields = bananas.fields();
    bananaFields.priceUnit = u"kg"_s;
    ReceiptItem muffin = receiptPreviewItem(u"Blueberry Muffin"_s, 1, 3000);
    ReceiptItem::Fields muffinFields = muffin.fields();
    muffinFields.originalPrice = Money::fromCents(3500);
    muffinFields.discount = Money::fromCents(500);
    fields.items = {ReceiptItem(coffeeFields), ReceiptItem(bananaFields),
                    ReceiptItem(muffinFields)};

    fields.subtotal = Money::fromCents(15000);
    fields.discountAmount = Money::fromCents(1000);
    fields.discountCode = u"WELCOME10"_s;
    fields.taxRate = 8;
    fields.taxAmount = Money::fromCents(1120);
    fields.taxLabel = u"GST"_s;
    fields.total = Money::fromCents(15120);
    fields.paymentMethod = u"cash"_s;
    fields.amountPaid = Money::fromCents(16000);
    fields.changeAmount = Money::fromCents(880);
    fields.storeCreditAmount = Money::fromCents(2000);
    fields.creditBalance = Money::fromCents(12500);
    fields.creditLimit = Money::fromCents(50000);
    fields.availableCredit = Money::fromCents(37500);
    fields.customerName = u"Aminath Riza"_s;
    fields.customerPhone = u"+960 777 1234"_s;
    fields.staffName = u"Mina"_s;
    fields.currency = u"MVR"_s;
    return ReceiptData(fields);
}

QCoro::Task<ReceiptPreview> renderReceiptPreview(ReceiptSettingsModel settings,
                                                 ReceiptResolvedBranding branding, QDateTime date,
                                                 ReceiptLogoLoader &logos)
{
    try {
        // Refused values fail here, before any fetch; the faces are registered with the font
        // database on this thread before the pool lays out with them.
        ReceiptPdfGenerator::pageFormatFor(settings);
        ReceiptRasterRenderer::densityThreshold(settings.printDensity());
        receipt_fonts::familyFor(settings.fontFamily());
        QImage logo;
        const QString logoAddress = branding.logoUrl().value_or(QString()).trimmed();
        if (settings.showLogo() && !logoAddress.isEmpty()) {
            auto loading = logos.load(logoAddress);
            const ReceiptLogoLoader::Result loaded = co_await std::move(loading);
            if (loaded.ok())
                logo = loaded.image;
        }
        const ReceiptData data = receiptPreviewSample(date, branding);
        auto work = [data, settings, branding, logo] {
            const ReceiptPdfDocument pdf =
                ReceiptPdfGenerator::layout(data, settings, branding, logo);
            const QList<QImage> pages = ReceiptRasterRenderer::rasterisePages(pdf.bytes);
            return receiptPreviewOnPaper(pages.front());
        };
        auto rendering = runInThreadPool(std::move(work));
        QImage image = co_await std::move(rendering);
        co_return ReceiptPreview{std::move(image), QString()};
    } catch (...) {
        co_return ReceiptPreview{QImage(), userMessage(std::current_exception())};
    }
}

} // namespace kelvra
