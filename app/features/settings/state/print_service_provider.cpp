#include "features/settings/state/print_service_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/models/invoice/invoice_settings_model.h"
#include "data/models/record_format_exception.h"
#include "features/settings/state/invoice_settings_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcPrintService, "kelvra.PrintService")

namespace {

int printServiceCopies(int requested)
{
    return std::clamp(requested, 1, PrintService::kMaxCopies);
}

Json invoicePrintDecoded(const QString &text)
{
    Json decoded = json::parse(text);
    if (decoded.is_discarded())
        throw RecordFormatException(u"Saved invoice print settings are not JSON"_s);
    return decoded;
}

bool isReceiptRoll(const QString &paperSize)
{
    return paperSize == u"58mm" || paperSize == u"80mm";
}

} // namespace

PrintService::PrintService(ProviderContainer &container)
    : m_container(container)
{}

QCoro::Task<bool> PrintService::printReceiptAuto(ReceiptData data)
{
    ProviderContainer &container = m_container;
    const auto printer = container.read(receiptPrinterPortProvider);
    try {
        co_await printer->ensureSettingsLoaded();
    } catch (...) {
        qCWarning(lcPrintService).noquote() << "Could not initialize receipt printer settings:"
                                            << describe(std::current_exception());
        co_return false;
    }

    const auto holder = container.notifier(receiptSettingsProvider);
    co_await holder->fetchFromApi();
    if (container.notifier(receiptSettingsProvider) != holder) {
        qCInfo(lcPrintService) << "Receipt printing cancelled because the selected store changed.";
        co_return false;
    }
    // Settings and branding from the same state.
    const ReceiptSettingsModel settings = holder->state().receipt;
    const ReceiptResolvedBranding branding = holder->state().resolved;

    if (printer->isConfigured() && isReceiptRoll(settings.paperSize())) {
        if (co_await printer->printReceipt(data, branding, settings))
            co_return true;
        qCWarning(lcPrintService).noquote()
            << "Thermal receipt failed; opening system print dialog:" << printer->lastError();
    }
    co_return co_await printReceiptPdf(std::move(data), branding, settings);
}

QCoro::Task<bool> PrintService::printReceiptPdf(ReceiptData data, ReceiptResolvedBranding branding,
                                                ReceiptSettingsModel settings)
{
    const auto system = m_container.read(systemPrintingProvider);
    try {
        const ReceiptPageFormat format = ReceiptPdfGenerator::pageFormatFor(settings);
        ReceiptPdfGenerator generator;
        auto generating = generator.generate(data, settings, branding);
        const QByteArray pdf = (co_await std::move(generating)).bytes;
        const QString job = u"Receipt_"_s + data.orderNumber();
        const int copies = printServiceCopies(settings.numberOfCopies());
        bool printed = false;
        for (int copy = 0; copy < copies; ++copy) {
            printed = co_await system->printWithDialog(pdf, job, format);
            if (!printed)
                break;
        }
        co_return printed;
    } catch (...) {
        qCWarning(lcPrintService).noquote() << "Print error:" << describe(std::current_exception());
        co_return false;
    }
}

QCoro::Task<QList<SystemPrinterInfo>> PrintService::getAvailablePrinters()
{
    const auto system = m_container.read(systemPrintingProvider);
    try {
        co_return co_await system->listPrinters();
    } catch (...) {
        qCWarning(lcPrintService).noquote()
            << "Error listing printers:" << describe(std::current_exception());
        co_return QList<SystemPrinterInfo>{};
    }
}

ReceiptPageFormat PrintService::invoicePageFormatFor(const QString &paperSize)
{
    if (paperSize == u"letter")
        return ReceiptPageFormat{612.0, 792.0, 72.0};
    return ReceiptPageFormat{595.28, 841.89, 20.0 * 72.0 / 25.4};
}

QCoro::Task<bool> PrintService::printInvoicePdf(QByteArray pdf, QString invoiceNumber)
{
    ProviderContainer &container = m_container;
    const auto system = container.read(systemPrintingProvider);
    const auto database = container.read(databaseProvider);
    try {
        co_await container.notifier(invoiceSettingsProvider)->fetch();
    } catch (...) {
        // fetch() keeps its failures in its state; nothing is expected here.
    }

    InvoicePrinterProfile profile = InvoicePrinterProfile::fromJson(Json::object());
    QString paper = u"a4"_s;
    try {
        auto readingProfile = database->cacheDao().get(cache_keys::invoicePrinterProfile);
        if (const auto stored = co_await std::move(readingProfile))
            profile = InvoicePrinterProfile::fromJson(invoicePrintDecoded(*stored));
        auto readingSettings = database->cacheDao().get(cache_keys::invoiceSettings);
        if (const auto stored = co_await std::move(readingSettings)) {
            const Json settings = invoicePrintDecoded(*stored);
            const Json &size = json::member(settings, "paper_size");
            paper = size.is_null() ? u"a4"_s : json::textOf(size);
        }
    } catch (...) {
        qCWarning(lcPrintService).noquote()
            << "Could not load invoice print profile:" << describe(std::current_exception());
        paper = u"a4"_s;
    }
    const ReceiptPageFormat format = invoicePageFormatFor(paper);
    const QString job = u"Invoice_"_s + invoiceNumber;

    std::optional<QString> chosen;
    if (profile.printerName()) {
        const QList<SystemPrinterInfo> printers = co_await getAvailablePrinters();
        for (const SystemPrinterInfo &printer : printers) {
            if (printer.name == *profile.printerName()) {
                chosen = printer.name;
                break;
            }
        }
    }
    if (chosen) {
        try {
            const int copies = printServiceCopies(profile.numberOfCopies());
            int printed = 0;
            while (printed < copies) {
                auto printing = system->printDirect(*chosen, pdf, job, format);
                const bool done = co_await std::move(printing);
                if (!done)
                    break;
                ++printed;
            }
            if (printed == copies)
                co_return true;
        } catch (...) {
            qCWarning(lcPrintService).noquote()
                << "Selected invoice printer failed; opening print dialog:"
                << describe(std::current_exception());
        }
    }
    try {
        co_return co_await system->printWithDialog(pdf, job, format);
    } catch (...) {
        qCWarning(lcPrintService).noquote()
            << "Invoice print failed:" << describe(std::current_exception());
        co_return false;
    }
}

const Provider<std::shared_ptr<PrintService>>
    printServiceProvider([](Ref &ref) { return std::make_shared<PrintService>(ref.container()); },
                         ProviderOptions{u"printServiceProvider"_s});

} // namespace kelvra
