#pragma once
// The installed print queues for the printer settings screens, asked of the spooler off the
// event loop; a spooler that does not answer in time gives an empty list.

#include "foundation/platform/raw_print_spooler.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>

namespace kelvra {

class Clock;

struct PrinterQueueEntry {
    QString name;
    QString port;
    bool operator==(const PrinterQueueEntry &) const = default;
};

inline constexpr std::chrono::milliseconds kPrinterQueueListTimeout{15000};

QCoro::Task<QList<PrinterQueueEntry>>
listWindowsPrinters(Clock &clock, spooler::Spooler &spooler = spooler::systemSpooler());

// Whether a `usb` target is there, without printing: the queue by that name, the queue on that
// port, or else the existing raw device port. False when the spooler does not answer in time.
QCoro::Task<bool> usbPrinterTargetAvailable(Clock &clock, QString target,
                                            spooler::Spooler &spooler = spooler::systemSpooler());

} // namespace kelvra
