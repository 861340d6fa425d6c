#pragma once
// Delivers a kitchen ticket's bytes to its station's printer: one TCP connection per ticket
// for a network printer, one raw spooler job for a Windows queue, the Bluetooth service for a
// paired printer. Nothing is retried here; a ticket is repeated only as a new job.

#include "data/models/restaurant/preparation_print_models.h"
#include "foundation/platform/raw_print_spooler.h"
#include "foundation/state/provider.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kelvra {

class Clock;

// The printer or its connection failed; what() is the socket layer's reason.
class PreparationPrinterTransferError : public std::runtime_error {
public:
    explicit PreparationPrinterTransferError(const QString &reason);
};

// A Windows queue that is missing or did not take the ticket.
class PreparationPrinterStateError : public std::logic_error {
public:
    explicit PreparationPrinterStateError(const QString &message);
};

class RestaurantPreparationPrintTransport {
public:
    virtual ~RestaurantPreparationPrintTransport() = default;

    // Completes once every byte was handed over. `onWriteStarted` runs once, before the
    // failure is passed on, when output may already have reached the printer: a failure
    // without it left nothing on paper. The destination is validated first
    // (PreparationPrinterArgumentError), so a broken one writes nothing.
    virtual QCoro::Task<void> send(PreparationPrinterDestination destination, QByteArray bytes,
                                   std::function<void()> onWriteStarted) = 0;
    // Whether the printer can be reached, without printing: fails with the reason it cannot.
    virtual QCoro::Task<void> probe(PreparationPrinterDestination destination) = 0;
};

// Stateless; the clock bounds every wait, the spooler serves the Windows queues.
class NetworkRestaurantPreparationPrintTransport final
    : public RestaurantPreparationPrintTransport {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kFlushTimeout{5000};
    // A spooler may block for as long as it likes; past this the job's outcome is unknown.
    static constexpr std::chrono::milliseconds kSpoolerTimeout{15000};

    explicit NetworkRestaurantPreparationPrintTransport(
        Clock &clock, spooler::Spooler &spooler = spooler::systemSpooler());

    // network: connect to the trimmed address (5 s), write and flush (5 s), then abort the
    // connection; windows: one raw job on the queue named by the address, "Windows printer
    // queue did not accept the full ticket." when it took less; bluetooth: the Bluetooth
    // printer service.
    QCoro::Task<void> send(PreparationPrinterDestination destination, QByteArray bytes,
                           std::function<void()> onWriteStarted) override;
    // network: connect (5 s) and close at once; windows: "The selected Windows printer queue
    // is unavailable." unless a queue has exactly that name; bluetooth: the service's
    // connection test.
    QCoro::Task<void> probe(PreparationPrinterDestination destination) override;

private:
    Clock &m_clock;
    spooler::Spooler &m_spooler;
};

// How a ticket's send ended, as the print activity shows it: submitted on success; after a
// failure, uncertain once writing had begun (the ticket may be on paper), else failed.
struct PreparationTransferOutcome {
    PreparationPrintStatus status = PreparationPrintStatus::submitted;
    QString message;
    bool operator==(const PreparationTransferOutcome &) const = default;
};
PreparationTransferOutcome preparationTransferSucceeded();
PreparationTransferOutcome preparationTransferFailed(bool writeBegun, const QString &failure);

// The program's one transport, on the system clock and spooler.
extern const Provider<std::shared_ptr<RestaurantPreparationPrintTransport>>
    restaurantPreparationPrintTransportProvider;

} // namespace kelvra
