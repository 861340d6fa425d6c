// Speed of one receipt on the thermal road: the PDF layout of a 40-line receipt with every
// section shown, and the whole way from ReceiptData to the printer's job bytes (layout, then
// rasterising on the thread pool and encoding), as a sale pays it. `gui_cpu_ms` is what the
// whole way costs the calling thread, the window's at a till.

#include "bench_gui_thread.h"
#include "services/printing/receipt_pdf_generator.h"
#include "services/printing/receipt_raster_renderer.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace kelvra;

namespace {

ReceiptData benchReceiptData()
{
    ReceiptData::Fields fields;
    fields.orderNumber = QStringLiteral("#1042");
    fields.date = QDateTime(QDate(2025, 1, 1), QTime(12, 30));
    fields.storeName = QStringLiteral("Kelvra Corner Shop");
    fields.storeAddress = QStringLiteral("12 Harbour Road, Male");
    fields.storePhone = QStringLiteral("+960 300 1234");
    fields.storeEmail = QStringLiteral("shop@example.com");
    const auto money = [](double amount) { return Money::fromReal(amount); };
    Money subtotal;
    for (int i = 0; i < 40; ++i) {
        ReceiptItem::Fields item;
        item.title = QStringLiteral("Product number %1").arg(i + 1);
        item.variantTitle = i % 3 == 0 ? QStringLiteral("Large") : QString();
        item.quantity = i % 4 == 0 ? 1.25 : 2;
        item.unitPrice = money(10.5 + i);
        item.lineTotal = money(item.quantity * (10.5 + i));
        item.sku = QStringLiteral("SKU-%1").arg(1000 + i);
        if (i % 5 == 0)
            item.discount = money(1.0);
        if (i % 7 == 0)
            item.originalPrice = money(10.5 + i + 2);
        subtotal += item.lineTotal;
        fields.items.append(ReceiptItem(item));
    }
    fields.subtotal = subtotal;
    fields.taxRate = 8;
    fields.taxAmount = money(subtotal.toReal() * 0.08);
    fields.taxLabel = QStringLiteral("GST (8%)");
    fields.discountAmount = money(5);
    fields.discountCode = QStringLiteral("SAVE5");
    fields.serviceCharge = money(10);
    fields.tipAmount = money(5);
    fields.tipPercent = 10;
    fields.giftCardCode = QStringLiteral("GC-1234-5678");
    fields.giftCardAmount = money(20);
    fields.storeCreditAmount = money(5);
    fields.creditAmount = money(15);
    fields.creditBalance = money(150);
    fields.creditLimit = money(500);
    fields.availableCredit = money(350);
    fields.pricesIncludeTax = true;
    fields.total = subtotal + fields.taxAmount + money(-5 + 10 + 5 - 20 - 5);
    fields.paymentMethod = QStringLiteral("cash");
    fields.amountPaid = fields.total + money(10);
    fields.changeAmount = money(10);
    fields.customerName = QStringLiteral("Aisha Ibrahim");
    fields.customerEmail = QStringLiteral("aisha@example.com");
    fields.customerPhone = QStringLiteral("+960 777 1234");
    fields.staffName = QStringLiteral("Ali");
    fields.note = QStringLiteral("Deliver to the back door");
    fields.currency = QStringLiteral("MVR");
    return ReceiptData(fields);
}

ReceiptSettingsModel benchReceiptSettings()
{
    Json json = ReceiptSettingsModel().toJson();
    for (auto &[key, value] : json.items()) {
        if (value.is_boolean())
            value = true;
    }
    json["beep_after_print"] = false;
    json["paper_size"] = "80mm";
    json["font_size"] = "medium";
    json["header_subtext"] = "Fresh every day";
    json["custom_header_lines"] = {"Open 8 to 22"};
    json["custom_footer_lines"] = {"See you soon"};
    json["return_policy_text"] = "Returns within 14 days with this receipt.";
    json["survey_url"] = "https://example.com/survey";
    json["social_handles"] = {{"facebook", "kelvra"}, {"instagram", "kelvra.shop"}};
    return ReceiptSettingsModel::fromJson(json);
}

ReceiptResolvedBranding benchReceiptBranding()
{
    return ReceiptResolvedBranding().copyWith(
        {.address = QStringList{QStringLiteral("12 Harbour Road"), QStringLiteral("Male")},
         .website = QStringLiteral("kelvra.example.com"),
         .taxId = QStringLiteral("1002003")});
}

void BM_ReceiptPdfAndRaster40Lines(benchmark::State &state)
{
    const ReceiptData data = benchReceiptData();
    const ReceiptSettingsModel settings = benchReceiptSettings();
    const ReceiptResolvedBranding branding = benchReceiptBranding();
    ReceiptPdfGenerator generator;
    const QByteArray expectedStart("\x1b\x40\x1b\x61\x01\x1d\x76\x30\x00\x48\x00", 11);
    QByteArray job;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        meter.start();
        const ReceiptPdfDocument pdf = QCoro::waitFor(generator.generate(data, settings, branding));
        const ReceiptRasterRenderer::PrintRequest print{
            .paperWidth = PaperWidth::mm80,
            .printDensity = settings.printDensity(),
            .cut = settings.cutPaperAfterPrint(),
            .openDrawer = settings.openCashDrawer(),
            .beep = settings.beepAfterPrint(),
        };
        job = QCoro::waitFor(ReceiptRasterRenderer::renderToEscPos(pdf, print));
        meter.stop();
        benchmark::DoNotOptimize(job.data());
    }
    meter.report(state);
    if (!job.startsWith(expectedStart)) {
        state.SkipWithError("the job does not start with initialise, centre and a 576-dot block");
        return;
    }
    const auto rows = static_cast<uchar>(job.at(11)) | (static_cast<uchar>(job.at(12)) << 8);
    state.counters["rows"] = rows;
    state.counters["job_bytes"] = static_cast<double>(job.size());
}
BENCHMARK(BM_ReceiptPdfAndRaster40Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReceiptPdfLayout40Lines(benchmark::State &state)
{
    const ReceiptData data = benchReceiptData();
    const ReceiptSettingsModel settings = benchReceiptSettings();
    const ReceiptResolvedBranding branding = benchReceiptBranding();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const ReceiptPdfDocument pdf =
            ReceiptPdfGenerator::layout(data, settings, branding, QImage());
        bytes = pdf.bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReceiptPdfLayout40Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
