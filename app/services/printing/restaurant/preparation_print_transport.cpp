#include "services/printing/restaurant/preparation_print_transport.h"

#include "foundation/state/ref.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/bluetooth_printer_service.h"
#include "services/printing/printer_queues.h"
#include "services/printing/thermal_printer_transport.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

namespace kelvra {

PreparationPrinterTransferError::PreparationPrinterTransferError(const QString &reason)
    : std::runtime_error(reason.toStdString())
{}

PreparationPrinterStateError::PreparationPrinterStateError(const QString &message)
    : std::logic_error(message.toStdString())
{}

NetworkRestaurantPreparationPrintTransport::NetworkRestaurantPreparationPrintTransport(
    Clock &clock, spooler::Spooler &spooler)
    : m_clock(clock)
    , m_spooler(spooler)
{}

QCoro::Task<void>
NetworkRestaurantPreparationPrintTransport::send(PreparationPrinterDestination destination,
                                                 QByteArray bytes,
                                                 std::function<void()> onWriteStarted)
{
    destination.validate();
    // The transport may go while a ticket is on its way; the clock and spooler outlive it.
    Clock &clock = m_clock;
    spooler::Spooler *queues = &m_spooler;
    const auto writeStarted = [&onWriteStarted] {
        if (onWriteStarted)
            std::exchange(onWriteStarted, nullptr)();
    };

    switch (destination.connection) {
    case PreparationPrinterConnection::network: {
        // Destroying the socket aborts the connection: no graceful close on any path.
        auto socket = std::make_unique<ThermalPrinterSocket>(clock);
        socket->open(destination.address.trimmed(), quint16(destination.port), [] {});
        const QString notConnected = co_await socket->connected(kConnectTimeout);
        if (!notConnected.isEmpty())
            throw PreparationPrinterTransferError(notConnected);
        writeStarted();
        const QString notFlushed = co_await socket->write(bytes, kFlushTimeout);
        socket.reset();
        if (!notFlushed.isEmpty())
            throw PreparationPrinterTransferError(notFlushed);
        co_return;
    }
    case PreparationPrinterConnection::windows: {
        // The spooler runs on the pool; whether it reached the write is told back here, so
        // the callback runs on this thread before the outcome is reported.
        auto reachedWrite = std::make_shared<std::atomic_bool>(false);
        auto job = runInThreadPool([queues, name = destination.address.toStdString(),
                                    raw = bytes.toStdString(), reachedWrite]() -> bool {
            return spooler::sendRawBytesToWindowsPrinter(
                *queues, name, raw, [reachedWrite] { reachedWrite->store(true); });
        });
        std::optional<bool> accepted;
        try {
            accepted = co_await firstWithin(clock, kSpoolerTimeout, std::move(job),
                                            QStringLiteral("kitchen ticket spooler job"));
        } catch (...) {
            if (reachedWrite->load())
                writeStarted();
            throw;
        }
        // A spooler that has not answered may still print the job.
        if (!accepted || reachedWrite->load())
            writeStarted();
        if (!accepted)
            throw PreparationPrinterStateError(
                QStringLiteral("Windows printer queue did not answer in time."));
        if (!*accepted)
            throw PreparationPrinterStateError(
                QStringLiteral("Windows printer queue did not accept the full ticket."));
        co_return;
    }
    case PreparationPrinterConnection::bluetooth: {
        auto service = std::make_unique<BluetoothPrinterService>();
        auto printing = service->printBytes(destination.address, bytes, std::move(onWriteStarted));
        co_await std::move(printing);
        co_return;
    }
    }
}

QCoro::Task<void>
NetworkRestaurantPreparationPrintTransport::probe(PreparationPrinterDestination destination)
{
    destination.validate();
    Clock &clock = m_clock;
    spooler::Spooler &queues = m_spooler;

    switch (destination.connection) {
    case PreparationPrinterConnection::network: {
        auto socket = std::make_unique<ThermalPrinterSocket>(clock);
        socket->open(destination.address.trimmed(), quint16(destination.port), [] {});
        const QString notConnected = co_await socket->connected(kConnectTimeout);
        if (!notConnected.isEmpty())
            throw PreparationPrinterTransferError(notConnected);
        co_return;
    }
    case PreparationPrinterConnection::windows: {
        auto listing = listWindowsPrinters(clock, queues);
        const QList<PrinterQueueEntry> installed = co_await std::move(listing);
        const bool found =
            std::any_of(installed.cbegin(), installed.cend(), [&](const PrinterQueueEntry &queue) {
                return queue.name == destination.address;
            });
        if (!found)
            throw PreparationPrinterStateError(
                QStringLiteral("The selected Windows printer queue is unavailable."));
        co_return;
    }
    case PreparationPrinterConnection::bluetooth: {
        auto service = std::make_unique<BluetoothPrinterService>();
        auto testing = service->testConnection(destination.address);
        co_await std::move(testing);
        co_return;
    }
    }
}

PreparationTransferOutcome preparationTransferSucceeded()
{
    return {
        PreparationPrintStatus::submitted,
        QStringLiteral("Data transferred to the printer. Physical paper output is not confirmed.")};
}

PreparationTransferOutcome preparationTransferFailed(bool writeBegun, const QString &failure)
{
    if (writeBegun)
        return {PreparationPrintStatus::uncertain,
                QStringLiteral("Printer transfer outcome is uncertain: ") + failure +
                    QStringLiteral(". Check physical output before reprinting.")};
    return {PreparationPrintStatus::failed,
            QStringLiteral("Printer transfer failed before bytes were sent: ") + failure +
                QStringLiteral(".")};
}

const Provider<std::shared_ptr<RestaurantPreparationPrintTransport>>
    restaurantPreparationPrintTransportProvider(
        [](Ref &ref) -> std::shared_ptr<RestaurantPreparationPrintTransport> {
            return std::make_shared<NetworkRestaurantPreparationPrintTransport>(
                *ref.read(clockProvider));
        },
        ProviderOptions{QStringLiteral("restaurantPreparationPrintTransportProvider")});

} // namespace kelvra
