// The receipt PDF: page formats, the rows each setting and amount brings, the codes read back
// by a scanner's decoder, and the logo that never holds up a print.

#include "services/printing/receipt_pdf_generator.h"

#include "services/printing/receipt_logo_loader.h"
#include "services/printing/receipt_raster_renderer.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/raw_tcp_fake.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

ReceiptItem receiptPdfItem(const QString &title, double quantity, double price)
{
    ReceiptItem::Fields fields;
    fields.title = title;
    fields.quantity = quantity;
    fields.unitPrice = Money::fromReal(price);
    fields.lineTotal = Money::fromReal(quantity * price);
    return ReceiptItem(fields);
}

ReceiptData receiptPdfSample(int lines = 3)
{
    ReceiptData::Fields fields;
    fields.orderNumber = QStringLiteral("#1042");
    fields.date = QDateTime(QDate(2025, 1, 1), QTime(0, 5));
    fields.storeName = QStringLiteral("Kelvra Corner Shop");
    fields.storeAddress = QStringLiteral("12 Harbour Road");
    fields.storePhone = QStringLiteral("+960 300 1234");
    for (int i = 0; i < lines; ++i)
        fields.items.append(receiptPdfItem(QStringLiteral("Item %1").arg(i + 1), 1, 10));
    fields.subtotal = Money::fromReal(10.0 * lines);
    fields.taxRate = 15.4;
    fields.taxAmount = Money::fromReal(4.5);
    fields.total = Money::fromReal(10.0 * lines + 4.5 - 5);
    fields.discountAmount = Money::fromReal(5);
    fields.discountCode = QStringLiteral("SAVE5");
    fields.paymentMethod = QStringLiteral("cash");
    fields.amountPaid = fields.total;
    fields.currency = QStringLiteral("MVR");
    return ReceiptData(fields);
}

QPdfDocument *openReceiptPdf(QPdfDocument &document, QBuffer &buffer, const QByteArray &pdf)
{
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
    return &document;
}

QString receiptPdfText(const ReceiptPdfDocument &pdf)
{
    QBuffer buffer;
    QPdfDocument document;
    openReceiptPdf(document, buffer, pdf.bytes);
    EXPECT_EQ(document.pageCount(), 1);
    return document.getAllText(0).text();
}

QSizeF receiptPdfPageSize(const ReceiptPdfDocument &pdf)
{
    QBuffer buffer;
    QPdfDocument document;
    openReceiptPdf(document, buffer, pdf.bytes);
    return document.pagePointSize(0);
}

// What a scanner's decoder reads on the page rendered at 4 dots a point.
QString receiptPdfCode(const ReceiptPdfDocument &pdf, ZXing::BarcodeFormat format)
{
    QBuffer buffer;
    QPdfDocument document;
    openReceiptPdf(document, buffer, pdf.bytes);
    const QSizeF points = document.pagePointSize(0);
    QImage page((points * 4).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(0, 0, document.render(0, page.size()));
    }
    page = page.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(),
                                ZXing::ImageFormat::Lum, int(page.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format));
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

ReceiptPdfDocument receiptPdfLayout(const ReceiptData &data,
                                    const ReceiptSettingsModel &settings = ReceiptSettingsModel(),
                                    const ReceiptResolvedBranding &branding = {})
{
    return ReceiptPdfGenerator::layout(data, settings, branding, QImage());
}

QString receiptPdfFailure(const ReceiptSettingsModel &settings)
{
    try {
        receiptPdfLayout(receiptPdfSample(), settings);
    } catch (const std::invalid_argument &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("accepted");
}

} // namespace

TEST(ReceiptPdfGenerator, PageFormatsFollowThePaperSize)
{
    const auto format = [](const char *size) {
        return ReceiptPdfGenerator::pageFormatFor(
            ReceiptSettingsModel().copyWith({.paperSize = QString::fromLatin1(size)}));
    };
    EXPECT_NEAR(format("58mm").width, 164.41, 0.01);
    EXPECT_NEAR(format("80mm").width, 226.77, 0.01);
    EXPECT_TRUE(format("80mm").isRoll());
    EXPECT_EQ(format("a4").height, 841.89);
    EXPECT_EQ(format("letter").width, 612.0);
    EXPECT_NEAR(format("letter").margin, 22.68, 0.01);

    const struct {
        ReceiptSettingsModel settings;
        const char *message;
    } refusals[] = {
        {ReceiptSettingsModel().copyWith({.paperSize = QStringLiteral("A4")}),
         "Unsupported receipt paper size: A4"},
        {ReceiptSettingsModel().copyWith({.fontFamily = QStringLiteral("cursive")}),
         "Unsupported receipt font family: cursive"},
        {ReceiptSettingsModel().copyWith({.fontSize = QStringLiteral("huge")}),
         "Unsupported receipt font size: huge"},
    };
    for (const auto &refusal : refusals)
        EXPECT_EQ(receiptPdfFailure(refusal.settings), QString::fromLatin1(refusal.message));
}

TEST(ReceiptPdfGenerator, ARollPageIsAsTallAsItsContent)
{
    const ReceiptPdfDocument shortOne = receiptPdfLayout(receiptPdfSample(3));
    const ReceiptPdfDocument longOne = receiptPdfLayout(receiptPdfSample(30));
    const QSizeF shortPage = receiptPdfPageSize(shortOne);
    const QSizeF longPage = receiptPdfPageSize(longOne);
    EXPECT_NEAR(shortPage.width(), 226.77, 0.01);
    EXPECT_NEAR(longPage.width(), 226.77, 0.01);
    EXPECT_GT(longPage.height(), shortPage.height() + 27 * 10);
    EXPECT_EQ(shortOne.pageSize.height(), shortPage.height());

    const ReceiptPdfDocument a4 = receiptPdfLayout(
        receiptPdfSample(3), ReceiptSettingsModel().copyWith({.paperSize = QStringLiteral("a4")}));
    EXPECT_NEAR(receiptPdfPageSize(a4).width(), 595.28, 0.01);
    EXPECT_NEAR(receiptPdfPageSize(a4).height(), 841.89, 0.01);
}

TEST(ReceiptPdfGenerator, TotalsShowDiscountTaxAndTheMaskedGiftCard)
{
    const ReceiptData data = receiptPdfSample().copyWith({
        .giftCardCode = QStringLiteral("GC-1234-5678"),
        .giftCardAmount = Money::fromReal(2.0),
        .tipAmount = Money::fromReal(1.0),
        .tipPercent = 10,
    });
    const QString text = receiptPdfText(receiptPdfLayout(data));
    EXPECT_TRUE(text.contains(QStringLiteral("Discount (SAVE5)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MVR -5.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("You saved")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tax (15%)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tip (10%)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gift Card (****5678)")));
    EXPECT_FALSE(text.contains(QStringLiteral("GC-1234")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(text.contains(QStringLiteral("Payment Method:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cash")));
    EXPECT_TRUE(text.contains(QStringLiteral("2025-01-01 00:05")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tel: +960 300 1234")));
    // 80 mm at medium size has the four columns.
    EXPECT_TRUE(text.contains(QStringLiteral("Qty")));

    // Amount after the code's position setting; no tax row for no tax.
    const QString after = receiptPdfText(receiptPdfLayout(
        receiptPdfSample().copyWith({.taxAmount = Money::fromReal(0.0)}),
        ReceiptSettingsModel().copyWith({.currencyPosition = QStringLiteral("after")})));
    EXPECT_TRUE(after.contains(QStringLiteral("-5.00 MVR")));
    EXPECT_FALSE(after.contains(QStringLiteral("Tax (")));
}

TEST(ReceiptPdfGenerator, EverySwitchOffStillPrintsTheBareReceipt)
{
    Json off = ReceiptSettingsModel().toJson();
    for (auto &[key, value] : off.items()) {
        if (value.is_boolean())
            value = false;
    }
    const ReceiptSettingsModel settings = ReceiptSettingsModel::fromJson(off);
    const ReceiptData data = receiptPdfSample().copyWith(
        {.creditBalance = Money::fromReal(12.0), .customerName = QStringLiteral("Aisha")});
    const QString text = receiptPdfText(receiptPdfLayout(data, settings));
    for (const char *shown :
         {"Kelvra Corner Shop", "Item 1", "TOTAL", "Thank you for your business!"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    for (const char *hidden : {"Order:", "Subtotal", "Discount", "Tax",
                               "Payment Method:", "Account / Credit Summary", "Customer:", "Tel:"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(hidden))) << hidden;

    // With the defaults the customer block and the credit section appear.
    const QString shown = receiptPdfText(receiptPdfLayout(data));
    EXPECT_TRUE(shown.contains(QStringLiteral("Customer:")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Account / Credit Summary")));
    // No credit values, no section: not even its title.
    EXPECT_FALSE(receiptPdfText(receiptPdfLayout(receiptPdfSample()))
                     .contains(QStringLiteral("Account / Credit Summary")));
}

TEST(ReceiptPdfGenerator, TheCompactFormServesNarrowPaperAndLargeText)
{
    const QString narrow = receiptPdfText(
        receiptPdfLayout(receiptPdfSample(),
                         ReceiptSettingsModel().copyWith({.paperSize = QStringLiteral("58mm")})));
    EXPECT_TRUE(narrow.contains(QStringLiteral("Items")));
    EXPECT_TRUE(narrow.contains(QStringLiteral("1 x MVR 10.00")));
    EXPECT_FALSE(narrow.contains(QStringLiteral("Qty")));
    const QString large = receiptPdfText(
        receiptPdfLayout(receiptPdfSample(),
                         ReceiptSettingsModel().copyWith({.fontSize = QStringLiteral("large")})));
    EXPECT_FALSE(large.contains(QStringLiteral("Qty")));
}

TEST(ReceiptPdfGenerator, TheBarcodeAndQrCodeScanBack)
{
    const ReceiptSettingsModel settings =
        ReceiptSettingsModel().copyWith({.showQrCode = true, .showBarcode = true});
    const ReceiptPdfDocument pdf = receiptPdfLayout(receiptPdfSample(), settings);
    EXPECT_EQ(receiptPdfCode(pdf, ZXing::BarcodeFormat::Code128), QStringLiteral("1042"));
    EXPECT_EQ(receiptPdfCode(pdf, ZXing::BarcodeFormat::QRCode), QStringLiteral("order:#1042"));

    const ReceiptPdfDocument loyalty = receiptPdfLayout(
        receiptPdfSample(), settings.copyWith({.qrCodeContent = QStringLiteral("loyalty")}));
    EXPECT_EQ(receiptPdfCode(loyalty, ZXing::BarcodeFormat::QRCode),
              QStringLiteral("loyalty:#1042"));
}

TEST(ReceiptPdfGenerator, ALogoThatCannotBeHadPrintsNoLogoAndIsNotAskedAgain)
{
    FakeClock clock;
    RawTcpFake silent;
    silent.hang();
    ReceiptLogoLoader::Options options;
    options.httpsOnly = false; // the loopback server speaks plain http
    ReceiptLogoLoader logos(clock, options);
    ReceiptPdfGenerator generator(logos);
    const ReceiptData data = receiptPdfSample();
    const ReceiptSettingsModel settings;
    const ReceiptResolvedBranding branding = ReceiptResolvedBranding().copyWith(
        {.logoUrl = silent.baseUrl().toString() + QStringLiteral("/logo.png")});
    const double plainHeight = receiptPdfLayout(data).pageSize.height();

    LogCapture log("kelvra.ReceiptPdf");
    auto printing = generator.generate(data, settings, branding);
    ASSERT_TRUE(silent.waitForBytes(1));
    drainEvents();
    clock.advance(5s);
    const ReceiptPdfDocument first = await(std::move(printing));
    EXPECT_EQ(first.pageSize.height(), plainHeight);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().first(),
              QStringLiteral("ReceiptPdfGenerator: failed to load logo: no answer within 5000 ms"));

    // The second print goes on at once, without asking.
    const ReceiptPdfDocument second = await(generator.generate(data, settings, branding), 2s);
    EXPECT_EQ(second.pageSize.height(), plainHeight);
    EXPECT_EQ(silent.connectionCount(), 1);

    // An http address is not even asked when https is the rule.
    ReceiptLogoLoader strict(clock);
    ReceiptPdfGenerator strictGenerator(strict);
    await(strictGenerator.generate(data, settings, branding));
    EXPECT_EQ(strict.fetchCount(), 0);
    EXPECT_EQ(silent.connectionCount(), 1);
}

TEST(ReceiptPdfGenerator, ALoadedLogoSitsAboveTheTitle)
{
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const ReceiptPdfDocument plain = receiptPdfLayout(receiptPdfSample());
    const ReceiptPdfDocument withLogo = ReceiptPdfGenerator::layout(
        receiptPdfSample(), ReceiptSettingsModel(), ReceiptResolvedBranding(), logo);
    EXPECT_EQ(withLogo.pageSize.height(), plain.pageSize.height() + 66);
}

TEST(ReceiptPdfGenerator, TheRasterJobOfAReceiptFitsTheRoll)
{
    const ReceiptPdfDocument pdf = receiptPdfLayout(receiptPdfSample());
    const QByteArray job = await(ReceiptRasterRenderer::renderToEscPos(
        pdf, {.paperWidth = PaperWidth::mm80, .cut = true, .openDrawer = true, .beep = false}));
    EXPECT_TRUE(job.startsWith(QByteArray("\x1b\x40\x1b\x61\x01\x1d\x76\x30\x00\x48\x00", 11)));
    const QByteArray narrow = await(ReceiptRasterRenderer::renderPdfToEscPos(
        pdf.bytes, {.paperWidth = PaperWidth::mm58, .cut = true, .openDrawer = false}));
    EXPECT_TRUE(narrow.startsWith(QByteArray("\x1b\x40\x1b\x61\x01\x1d\x76\x30\x00\x30\x00", 11)));
    try {
        await(ReceiptRasterRenderer::renderPdfToEscPos(
            pdf.bytes, {.paperWidth = PaperWidth::mm80, .printDensity = QStringLiteral("Dark")}));
        FAIL() << "Dark was accepted";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Unsupported receipt print density: Dark");
    }
}

TEST(ReceiptPdfGenerator, ALongCheckOnSheetPaperRunsOverPagesAndEndsWithItsTotals)
{
    const ReceiptData check = receiptPdfSample(100).copyWith({
        .serviceCharge = Money::fromReal(100.0),
        .tipAmount = Money::fromReal(25.0),
    });
    for (const char *size : {"a4", "letter"}) {
        SCOPED_TRACE(size);
        const ReceiptPdfDocument pdf = receiptPdfLayout(
            check, ReceiptSettingsModel().copyWith({.paperSize = QString::fromLatin1(size)}));
        QBuffer buffer;
        QPdfDocument document;
        openReceiptPdf(document, buffer, pdf.bytes);
        const int pages = document.pageCount();
        ASSERT_GT(pages, 1);
        // Read without its spacing: a page may give its glyphs one by one.
        const auto textOf = [&document](int page) {
            return document.getAllText(page).text().remove(
                QRegularExpression(QStringLiteral("\\s")));
        };
        QString all;
        for (int page = 0; page < pages; ++page) {
            EXPECT_NEAR(document.pagePointSize(page).width(), pdf.pageSize.width(), 0.01);
            EXPECT_NEAR(document.pagePointSize(page).height(), pdf.pageSize.height(), 0.01) << page;
            all += textOf(page);
        }
        // Every line once: none lost at a page's foot, none printed twice.
        for (int line = 1; line <= 100; ++line)
            EXPECT_EQ(all.count(QStringLiteral("Item") + QString::number(line) +
                                QStringLiteral("1MVR10.00MVR10.00")),
                      1)
                << line;
        const QString last = textOf(pages - 1);
        for (const char *total : {"Subtotal", "Service", "Tax(15%)", "Tip", "TOTALMVR999.50"})
            EXPECT_TRUE(last.contains(QString::fromLatin1(total))) << total;
    }
}
