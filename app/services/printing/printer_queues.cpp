#include "services/printing/printer_queues.h"

#include "foundation/utils/async/first_within.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

namespace kelvra {

QCoro::Task<QList<PrinterQueueEntry>> listWindowsPrinters(Clock &clock, spooler::Spooler &spooler)
{
    spooler::Spooler *system = &spooler;
    auto listing = runInThreadPool([system] {
        QList<PrinterQueueEntry> entries;
        for (const spooler::PrinterQueue &queue : spooler::listWindowsPrinters(*system))
            entries.append(
                {QString::fromStdString(queue.name), QString::fromStdString(queue.port)});
        return entries;
    });
    auto limited = firstWithin(clock, kPrinterQueueListTimeout, std::move(listing),
                               QStringLiteral("listWindowsPrinters"));
    std::optional<QList<PrinterQueueEntry>> entries = co_await std::move(limited);
    co_return entries.value_or(QList<PrinterQueueEntry>{});
}

QCoro::Task<bool> usbPrinterTargetAvailable(Clock &clock, QString target, spooler::Spooler &spooler)
{
    spooler::Spooler *system = &spooler;
    auto probing = runInThreadPool([system, name = target.trimmed().toStdString()] {
        if (const std::optional<std::string> queue = spooler::resolvePrinterName(*system, name)) {
            if (spooler::Spooler::Handle printer = system->openPrinter(*queue)) {
                system->closePrinter(printer);
                return true;
            }
        }
        // A port with no queue on it: the device must exist; nothing is written to it.
        const std::optional<std::string> device = spooler::rawDevicePathFor(name);
        std::string error;
        return device && system->writeExistingDevice(*device, std::string(), error);
    });
    auto limited = firstWithin(clock, kPrinterQueueListTimeout, std::move(probing),
                               QStringLiteral("usbPrinterTargetAvailable"));
    std::optional<bool> available = co_await std::move(limited);
    co_return available.value_or(false);
}

} // namespace kelvra
