#include "core/services/printing/printer_queues.h"

#include "core/utils/async/first_within.h"
#include "core/utils/async/thread_pool_run.h"
#include "core/utils/clock.h"

namespace kelvra {

QCoro::Task<QList<PrinterQueueEntry>> listWindowsPrinters(Clock &clock, spooler::Spooler &spooler)
{
    spooler::Spooler *system = &spooler;
    auto listing = runInThreadPool([system] {
        QList<PrinterQueueEntry> entries;
        for (const spooler::PrinterQueue &queue : spooler::listWindowsPrinters(*system))
            entries.append({QString::fromStdString(queue.name), QString::fromStdString(queue.port)});
        return entries;
    });
    auto limited = firstWithin(clock, kPrinterQueueListTimeout, std::move(listing),
                               QStringLiteral("listWindowsPrinters"));
    std::optional<QList<PrinterQueueEntry>> entries = co_await std::move(limited);
    co_return entries.value_or(QList<PrinterQueueEntry>{});
}

} // namespace kelvra
